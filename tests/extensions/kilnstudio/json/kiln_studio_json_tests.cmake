velmora_tests(kiln_studio_json_tests
  SOURCES
    BinaryJsonDocumentTests.cpp
    JsonReadHelperTests.cpp
  DEPS kiln_studio_json)
