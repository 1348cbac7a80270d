velmora_tests(velmora_alertsystem_kiln_tests
  SOURCES AlertsCompositionTests.cpp MailComponentTests.cpp QuestBadgeTests.cpp AlertPerformerTests.cpp
  DEPS velmora_alertsystem_kiln velmora_application velmora_statistics_reporters velmora_fullversion_kiln
    velmora_scene_context velmora_kiln velmora_text qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui
    kiln_director kiln_backend_metal platform_foundation platform_filesystem PNG::PNG)

# The alert dialog loads the layouts of the bundle the build makes.
if(TARGET velmora_alertsystem_kiln_tests)
  velmora_needs_bundle(velmora_alertsystem_kiln_tests)
  target_compile_definitions(velmora_alertsystem_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
