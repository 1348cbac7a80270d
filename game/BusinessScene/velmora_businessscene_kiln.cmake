# The business screen: its layer factory with the list's rows source and the total income, the row cell,
# and the manager and upgrade dialogs.
velmora_library(velmora_businessscene_kiln
  SOURCES LayerFactory.cpp ItemComponent.cpp DialogFactory.cpp
  DEPS velmora_businessscene velmora_model velmora_ads velmora_fullversion velmora_remote velmora_kiln velmora_kilnstudio velmora_scene_kiln
    qeth_kiln qeth_kilnstudio qeth_text kiln_ui kiln_2d)
