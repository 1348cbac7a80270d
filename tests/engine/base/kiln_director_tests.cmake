velmora_tests(kiln_director_tests
  SOURCES
    DirectorTests.cpp
    ProjectionTests.cpp
    EventDispatcherTests.cpp
    TouchDispatchTests.cpp
    ConsoleTests.cpp
  DEPS kiln_director)
