# The balance section: its rows, panels, summary and the factory that fills a layer from a snapshot.
velmora_library(velmora_balanceinfoscene_kiln
  SOURCES LayerFactory.cpp
  DEPS velmora_balanceinfoscene velmora_model velmora_kiln velmora_kilnstudio qeth_kiln qeth_kilnstudio
    qeth_text kiln_ui kiln_2d)
