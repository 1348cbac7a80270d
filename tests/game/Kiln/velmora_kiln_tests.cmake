velmora_tests(velmora_kiln_tests
  SOURCES
    ValueBinderTests.cpp
    AnimatedValueTests.cpp
    ConstraintsTests.cpp
    AutoLayoutTests.cpp
    LabelComponentsTests.cpp
    DrawingComponentsTests.cpp
    SelectionComponentsTests.cpp
    ListTests.cpp
    ListPixelTests.cpp
    NodeCacheTests.cpp
    StackLayerTests.cpp
    ScrollTouchDispatcherTests.cpp
    ScrollComponentTests.cpp
    SectionsTests.cpp
    MarkerTests.cpp
    SpriteAtlasesTests.cpp
    TextFieldTests.cpp
    TwoColorTextTests.cpp
  DEPS velmora_kiln velmora_utils velmora_base qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director
    kiln_backend_metal PNG::PNG)
