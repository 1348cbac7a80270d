# The server clock the model reads, and the task that asks the time server.
velmora_library(velmora_remote
  SOURCES RemoteTimerTask.cpp RemoteCalendar.h
  DEPS velmora_base qeth_system qeth_scheduler platform_foundation platform_http)
