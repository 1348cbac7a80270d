velmora_tests(kiln_ui_tests
  SOURCES
    RichTextMarkupTests.cpp
    ScrollMotionTests.cpp
    TextFieldExTests.cpp
    NativeViewWrapperTests.cpp
    RichTextWrapTests.cpp
    WidgetTests.cpp
    ListenerComponentTests.cpp
    RichTextTests.cpp
  DEPS kiln_ui kiln_director PNG::PNG)
