velmora_tests(kiln_image_utils_tests
  SOURCES
    ImageUtilsTests.cpp
    ConsoleFileUtilsReportTests.cpp
    NinePatchImageParserTests.cpp
  DEPS kiln_image_utils)
