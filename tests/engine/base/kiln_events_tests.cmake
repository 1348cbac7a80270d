velmora_tests(kiln_events_tests
  SOURCES
    EventTests.cpp
    IMEDispatcherTests.cpp
  DEPS kiln_events)
