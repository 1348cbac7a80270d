velmora_tests(kiln_ui_tests
  SOURCES
    RichTextMarkupTests.cpp
    RichTextWrapTests.cpp
    WidgetTests.cpp
    ListenerComponentTests.cpp
  DEPS kiln_ui kiln_director)
