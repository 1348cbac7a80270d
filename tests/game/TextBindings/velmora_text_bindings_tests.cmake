velmora_tests(velmora_text_bindings_tests
  SOURCES TextBindingsTests.cpp TextLayoutBindingsTests.cpp ButtonTitlesFitTests.cpp
  DEPS velmora_text_bindings velmora_settings_context kiln_director platform_filesystem pugixml::pugixml)
# The layouts' button titles, measured in every language.
if(TARGET velmora_text_bindings_tests)
  target_compile_definitions(velmora_text_bindings_tests PRIVATE VELMORA_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources"
    VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
