velmora_tests(velmora_triggertutorial_tests SOURCES StateTests.cpp DEPS velmora_triggertutorial velmora_storage qeth_system)
velmora_tests(velmora_triggertutorial_kiln_tests
  SOURCES ScriptTests.cpp ScriptManagerTests.cpp LayerTests.cpp
  DEPS velmora_triggertutorial_kiln velmora_application qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui
    kiln_director kiln_backend_metal PNG::PNG)

# The installer over the scene context of a running scene and the game's record.
velmora_tests(velmora_triggertutorial_install_tests
  SOURCES InstallTests.cpp
  DEPS velmora_triggertutorial_kiln velmora_fullversion velmora_scene_context velmora_kiln velmora_text velmora_model
    qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem
    PNG::PNG)
velmora_reads_bundle(velmora_triggertutorial_install_tests)
