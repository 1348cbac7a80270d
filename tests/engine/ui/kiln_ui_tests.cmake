velmora_tests(kiln_ui_tests
  SOURCES
    RichTextMarkupTests.cpp
    RichTextWrapTests.cpp
  DEPS kiln_ui kiln_director)
