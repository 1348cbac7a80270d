velmora_tests(kiln_ui_tests
  SOURCES
    RichTextMarkupTests.cpp
    RichTextWrapTests.cpp
    WidgetTests.cpp
  DEPS kiln_ui kiln_director)
