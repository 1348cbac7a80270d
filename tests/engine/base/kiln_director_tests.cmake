velmora_tests(kiln_director_tests
  SOURCES
    DirectorTests.cpp
    ProjectionTests.cpp
    EventDispatcherTests.cpp
    TouchDispatchTests.cpp
    IMEDispatcherTests.cpp
    ConsoleTests.cpp
  DEPS kiln_director)
