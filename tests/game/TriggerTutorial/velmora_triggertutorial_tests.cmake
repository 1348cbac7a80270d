velmora_tests(velmora_triggertutorial_tests SOURCES StateTests.cpp DEPS velmora_triggertutorial velmora_storage qeth_system)
velmora_tests(velmora_triggertutorial_kiln_tests
  SOURCES ScriptTests.cpp ScriptManagerTests.cpp LayerTests.cpp
  DEPS velmora_triggertutorial_kiln velmora_application qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui
    kiln_director kiln_backend_metal PNG::PNG)
