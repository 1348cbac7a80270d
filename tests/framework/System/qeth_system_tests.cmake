velmora_tests(qeth_system_tests SOURCES CalendarTests.cpp TimeTests.cpp ApplicationTests.cpp DEPS qeth_system)
