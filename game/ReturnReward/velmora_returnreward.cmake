# The return reward's record and rule.
velmora_library(velmora_returnreward SOURCES Context.cpp
  DEPS velmora_model velmora_storage velmora_text qeth_system qeth_text)
# Its dialog.
velmora_library(velmora_returnreward_kiln SOURCES LayerFactory.cpp
  DEPS velmora_returnreward velmora_scene_kiln velmora_kiln qeth_kilnstudio qeth_kiln kiln_ui)
