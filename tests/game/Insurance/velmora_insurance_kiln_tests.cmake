velmora_tests(velmora_insurance_kiln_tests
  SOURCES LastChanceTests.cpp
  DEPS velmora_insurance_kiln velmora_scene_kiln velmora_kiln qeth_kilnstudio kiln_studio kiln_ui kiln_director
    kiln_backend_metal qeth_system)
