# The info screen: the three information pages under one pager with its section switcher.
velmora_library(velmora_infoscene_kiln
  SOURCES LayerFactory.cpp
  DEPS velmora_kiln qeth_kilnstudio qeth_kiln kiln_ui kiln_2d)
