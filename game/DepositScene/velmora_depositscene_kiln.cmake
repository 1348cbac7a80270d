# The bank's screen: the four deposit items with their status looks and timers, and the deposit dialog
# with its slider, its server-time switch and its spacer.
velmora_library(velmora_depositscene_kiln
  SOURCES Bindings.h LayerFactory.cpp DialogFactory.cpp
  DEPS velmora_depositscene velmora_fullversion velmora_model velmora_remote velmora_text velmora_kiln velmora_kilnstudio
    velmora_scene_kiln velmora_scene_context qeth_kiln qeth_kilnstudio qeth_text kiln_ui kiln_2d)
