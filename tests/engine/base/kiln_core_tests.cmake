velmora_tests(kiln_core_tests
  SOURCES
    DataTests.cpp
    HotHeapTests.cpp
    LogTests.cpp
    StringUtilsTests.cpp
    ValueTests.cpp
    ../platform/ConvertUTFTests.cpp
  DEPS kiln_core)
