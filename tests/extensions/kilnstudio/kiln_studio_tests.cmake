velmora_tests(kiln_studio_tests
  SOURCES
    LayoutPixelTests.cpp
    LoaderTests.cpp
    ContentReaderXmlTests.cpp
    LocalizationTests.cpp
    NodeReaderTests.cpp
    WidgetReaderTests.cpp
  DEPS kiln_studio kiln_director kiln_backend_metal PNG::PNG)

velmora_tests(kiln_studio_ui_reader_tests
  SOURCES
    GUIReaderTests.cpp
    WidgetReaderJsonTests.cpp
  DEPS kiln_studio kiln_director)
