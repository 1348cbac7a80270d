# The card game's screen.
velmora_library(velmora_findgirl_kiln SOURCES LayerFactory.cpp
  DEPS velmora_findgirl velmora_rurirodescene_kiln velmora_kiln qeth_kilnstudio qeth_kiln kiln_2d kiln_ui)
