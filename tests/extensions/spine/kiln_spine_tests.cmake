velmora_tests(kiln_spine_tests
  SOURCES
    SpineNodeTests.cpp
    SpineAnimationNodeTests.cpp
    SpinePixelTests.cpp
  DEPS kiln_spine kiln_backend_metal PNG::PNG)
if(TARGET kiln_spine_tests)
  get_filename_component(spine_fixtures "${CMAKE_CURRENT_LIST_DIR}/../../platform/spine/fixtures" ABSOLUTE)
  target_compile_definitions(kiln_spine_tests PRIVATE VELMORA_SPINE_FIXTURES_DIR="${spine_fixtures}")
endif()
