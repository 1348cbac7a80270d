# What the composition asks of the analytics: the new-game reporter the analytics context provides.
velmora_library(velmora_statistics INTERFACE SOURCES GameReporter.h DEPS velmora_base)
