velmora_tests(velmora_fullversion_kiln_tests
  SOURCES GameLoopExecutorTests.cpp MusicComponentTests.cpp CurrentCharacterComponentTests.cpp
    ApplicationSoundContextTests.cpp TransferTests.cpp IdlePointerContextTests.cpp
  DEPS velmora_fullversion_kiln velmora_composition velmora_kiln velmora_text qeth_kilnstudio kiln_studio kiln_studio_timeline
    kiln_ui kiln_director kiln_backend_metal platform_filesystem velmora_gdpr_idfa velmora_character PNG::PNG)

# The scene context under the full game's objects loads the layouts of the bundle the build makes.
if(TARGET velmora_fullversion_kiln_tests)
  velmora_needs_bundle(velmora_fullversion_kiln_tests)
  target_compile_definitions(velmora_fullversion_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
