# The mail dialog: the first waiting letter's coins, paid when it closes.
velmora_library(velmora_mailscene_kiln
  SOURCES LayerFactory.cpp
  DEPS velmora_mail velmora_scene_kiln velmora_kiln velmora_text qeth_kiln qeth_kilnstudio kiln_ui)
