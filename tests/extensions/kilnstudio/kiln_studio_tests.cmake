velmora_tests(kiln_studio_tests ALONE
  SOURCES
    JsonLayoutTests.cpp
    LayoutPixelTests.cpp
    LoaderTests.cpp
    ContentReaderFormsTests.cpp
    ContentReaderXmlTests.cpp
    LocalizationTests.cpp
    NodeReaderTests.cpp
    SceneNodeReaderTests.cpp
    WidgetReaderTests.cpp
    XmlAnimationTests.cpp
    XmlConverterTests.cpp
  DEPS kiln_studio kiln_director kiln_backend_metal PNG::PNG pugixml::pugixml)

# The converter program is run by the tests.
if(TARGET kiln_studio_tests)
  add_dependencies(kiln_studio_tests kiln_studio_xml2ksb)
  target_compile_definitions(kiln_studio_tests PRIVATE VELMORA_XML2KSB="$<TARGET_FILE:kiln_studio_xml2ksb>")
endif()

velmora_tests(kiln_studio_ui_reader_tests
  SOURCES
    GUIReaderTests.cpp
    WidgetReaderJsonTests.cpp
  DEPS kiln_studio kiln_director)
