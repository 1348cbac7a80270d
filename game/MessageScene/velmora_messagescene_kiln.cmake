# The message screen: its messages, the layer with its message and control panels, the vocabulary of its
# layouts, and the alert and confirmation dialogs built on them; the alert dialog's model over a
# play-through.
velmora_library(velmora_messagescene_kiln
  SOURCES Message.cpp Layer.cpp AlertDialog.cpp MessageSceneContext.cpp
  DEPS velmora_fullversion velmora_model velmora_settings velmora_scene_kiln velmora_kiln velmora_character velmora_text qeth_kiln qeth_kilnstudio qeth_utils
    kiln_2d kiln_ui)
