# The money clicker's screen.
velmora_library(velmora_rurirodescene_kiln SOURCES LayerFactory.cpp
  DEPS velmora_rurirodescene velmora_scene_kiln velmora_kiln velmora_kilnstudio velmora_text qeth_kilnstudio
    qeth_kiln kiln_2d kiln_ui)
