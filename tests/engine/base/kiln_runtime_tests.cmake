velmora_tests(kiln_runtime_tests
  SOURCES
    RefTests.cpp
    SchedulerTests.cpp
    AsyncTaskPoolTests.cpp
    DelayTimerTests.cpp
    ConfigurationTests.cpp
    ColorTests.cpp
    BaseUtilsTests.cpp
    ObjectFactoryTests.cpp
    GeometryStringsTests.cpp
  DEPS kiln_runtime)
