velmora_tests(velmora_composition_kiln_tests
  SOURCES GameContextTests.cpp ApplicationContextTests.cpp TutorialNotificationTests.cpp PlayThroughBindingsTests.cpp DevelopmentInstrumentsTests.cpp
    TriggerTutorialCompositionTests.cpp
  DEPS velmora_composition velmora_fullversion_kiln velmora_kiln velmora_text qeth_kilnstudio kiln_studio
    kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem velmora_gdpr_idfa
    velmora_character PNG::PNG)

# The play-through's composition under the full game's objects loads the layouts of the bundle the build makes.
if(TARGET velmora_composition_kiln_tests)
  velmora_needs_bundle(velmora_composition_kiln_tests)
  target_compile_definitions(velmora_composition_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
