# The scheduler and timer interfaces, free of the engine.
velmora_library(qeth_scheduler INTERFACE SOURCES IScheduler.h ITimer.h)
