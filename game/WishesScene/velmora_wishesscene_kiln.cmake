# The wishes page: its texts and model interface, its rows and the factory that loads it.
velmora_library(velmora_wishesscene_kiln
  SOURCES ApplicationContext.cpp LayerFactory.cpp
  DEPS velmora_kiln velmora_kilnstudio velmora_character velmora_text qeth_kiln qeth_kilnstudio qeth_text
    qeth_utils kiln_ui kiln_2d)
