# The info screen: the three information pages under one pager with its section switcher, and its installer.
velmora_library(velmora_infoscene_kiln LAYER game_shell FEATURE
  SOURCES LayerFactory.cpp Install.cpp
  DEPS velmora_fullversion velmora_base velmora_scene velmora_kiln qeth_kilnstudio qeth_kiln kiln_ui kiln_2d)
