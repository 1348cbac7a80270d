velmora_tests(
    velmora_events_tests SOURCES ValuesTests.cpp EventsTests.cpp DEPS velmora_events velmora_application)
