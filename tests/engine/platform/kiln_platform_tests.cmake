velmora_tests(kiln_platform_tests
  SOURCES
    FileStreamTests.cpp
    SAXParserTests.cpp
    FileUtilsTests.cpp
    FileUtilsBaseTests.cpp
    PlistTests.cpp
    AsyncFileTests.cpp
    ApplicationTests.cpp
  DEPS kiln_platform)
