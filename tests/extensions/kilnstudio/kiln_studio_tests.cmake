velmora_tests(kiln_studio_tests
  SOURCES
    LoaderTests.cpp
    LocalizationTests.cpp
    NodeReaderTests.cpp
    WidgetReaderTests.cpp
  DEPS kiln_studio kiln_director)
