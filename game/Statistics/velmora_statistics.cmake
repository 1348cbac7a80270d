# What the composition asks of the analytics: the new-game reporter and the tracking
# reporter the analytics context provides.
velmora_library(velmora_statistics INTERFACE SOURCES GameReporter.h IAdsTrackingReporter.h IGameReporter.h DEPS velmora_base)
