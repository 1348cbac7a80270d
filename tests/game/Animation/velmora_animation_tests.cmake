velmora_tests(velmora_animation_kiln_tests
  SOURCES AnimationContextTests.cpp
  DEPS velmora_animation_kiln velmora_utils qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director
    kiln_backend_metal platform_filesystem PNG::PNG)
