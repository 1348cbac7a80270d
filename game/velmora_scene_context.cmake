# The scene context: the root layers, the application's layout loader and the scene framework on them.
velmora_library(velmora_scene_context
  SOURCES SceneContext.cpp
  DEPS velmora_animation_kiln velmora_scene_kiln velmora_text_bindings velmora_kiln_context velmora_application velmora_kiln
    qeth_kiln qeth_kilnstudio kiln_2d kiln_platform)
