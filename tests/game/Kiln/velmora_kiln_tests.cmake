velmora_tests(velmora_kiln_tests
  SOURCES ValueBinderTests.cpp AnimatedValueTests.cpp ConstraintsTests.cpp AutoLayoutTests.cpp
    LabelComponentsTests.cpp DrawingComponentsTests.cpp
    SelectionComponentsTests.cpp
  DEPS velmora_kiln velmora_utils velmora_base kiln_director kiln_backend_metal)
