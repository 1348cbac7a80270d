velmora_tests(kiln_ui_tests
  SOURCES
    RichTextMarkupTests.cpp
    RichTextWrapTests.cpp
    WidgetTests.cpp
    WidgetTouchTests.cpp
    LayoutTests.cpp
    ListenerComponentTests.cpp
    RichTextTests.cpp
  DEPS kiln_ui kiln_director PNG::PNG)
