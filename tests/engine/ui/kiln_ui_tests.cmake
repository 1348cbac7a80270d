velmora_tests(kiln_ui_tests
  SOURCES
    RichTextMarkupTests.cpp
    RichTextWrapTests.cpp
    WidgetTests.cpp
    WidgetTouchTests.cpp
    LayoutTests.cpp
    Scale9SpriteTests.cpp
    ButtonTests.cpp
    CheckBoxTests.cpp
    BarTests.cpp
    ListenerComponentTests.cpp
    RichTextTests.cpp
  DEPS kiln_ui kiln_director PNG::PNG)
