# The game's layout vocabulary: node factories and handlers on the layout loader.
velmora_library(velmora_kiln_context
  SOURCES KilnContext.cpp
  DEPS velmora_kiln velmora_kilnstudio velmora_character qeth_kiln qeth_kilnstudio kiln_ui kiln_2d)
