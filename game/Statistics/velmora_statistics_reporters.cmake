# The reporters of game events to the analytics clients: the game events by name, the engine's values as
# the clients take them, and the measurement client's reporter.
velmora_library(velmora_statistics_reporters
  SOURCES GameEventReporter.cpp ClientValues.cpp FirebaseReporter.cpp IStatisticsReporter.h
  DEPS velmora_statistics velmora_model kiln_core platform_analytics velmora_rapidjson)
