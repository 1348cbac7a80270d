velmora_tests(velmora_tutorialv3_layer_tests
  SOURCES OverlayTests.cpp OverlayPixelTests.cpp
  DEPS velmora_tutorialv3_layer velmora_scene_context velmora_kiln velmora_text qeth_kilnstudio kiln_studio
    kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem PNG::PNG)

velmora_reads_bundle(velmora_tutorialv3_layer_tests)

velmora_tests(velmora_tutorialv3_kiln_tests LONG
  SOURCES ScriptTests.cpp ScriptManagerTests.cpp ContextTests.cpp StageScriptTests.cpp ItemComponentsTests.cpp
    NotificationTests.cpp
  DEPS velmora_tutorialv3_kiln velmora_scene_context velmora_kiln velmora_text velmora_model qeth_kilnstudio
    kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem PNG::PNG)
velmora_reads_bundle(velmora_tutorialv3_kiln_tests)

# The installer over the scene context of a running scene and the game's record.
velmora_tests(velmora_tutorialv3_install_tests
  SOURCES InstallTests.cpp
  DEPS velmora_tutorialv3_kiln velmora_fullversion velmora_scene_context velmora_kiln velmora_text velmora_model
    qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem
    PNG::PNG)
velmora_reads_bundle(velmora_tutorialv3_install_tests)
