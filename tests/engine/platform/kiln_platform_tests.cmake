velmora_tests(kiln_platform_tests
  SOURCES
    FileStreamTests.cpp
    SAXParserTests.cpp
    FileUtilsTests.cpp
    FileUtilsBaseTests.cpp
    PlistTests.cpp
    AsyncFileTests.cpp
    DataPathTests.cpp
  DEPS kiln_platform)
