# The scene context: the root layers, the application's layout loader and the scene framework on them;
# the application's root node with the start screen.
velmora_library(velmora_scene_context
  SOURCES SceneContext.cpp RootWidget.cpp
  DEPS velmora_animation_kiln velmora_scene_kiln velmora_text_bindings velmora_kiln_context
    velmora_application_kiln velmora_application velmora_kiln qeth_kiln qeth_kilnstudio kiln_2d kiln_platform)
