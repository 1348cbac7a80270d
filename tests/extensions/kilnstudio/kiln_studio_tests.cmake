velmora_tests(kiln_studio_tests
  SOURCES
    JsonLayoutTests.cpp
    LayoutPixelTests.cpp
    LoaderTests.cpp
    LocalizationTests.cpp
    NodeReaderTests.cpp
    SceneNodeReaderTests.cpp
    WidgetReaderTests.cpp
  DEPS kiln_studio kiln_director kiln_backend_metal PNG::PNG pugixml::pugixml)

velmora_tests(kiln_studio_ui_reader_tests
  SOURCES
    GUIReaderTests.cpp
    WidgetReaderJsonTests.cpp
  DEPS kiln_studio kiln_director)
