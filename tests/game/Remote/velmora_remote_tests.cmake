velmora_tests(velmora_remote_tests SOURCES RemoteCalendarTests.cpp RemoteTimerTaskTests.cpp
  DEPS velmora_remote qeth_scheduler_testing PkgConfig::HTTPLIB Threads::Threads)
