# The game's layout-file helpers: the parsers of layout handler arguments, the side layout, and the node
# classes layouts name (extended layouts, text colours, backgrounds).
velmora_library(velmora_kilnstudio
  SOURCES HandlerArguments.cpp SideLayout.cpp LayoutNodes.cpp Backgrounds.cpp
  DEPS velmora_kiln qeth_kiln qeth_kilnstudio qeth_text kiln_ui kiln_2d)
