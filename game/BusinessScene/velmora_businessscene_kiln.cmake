# The business screen: its layer factory with the list's rows source and the total income, the row cell,
# and the manager and upgrade dialogs; the play-through's finance screens (the business screen, the bank,
# the balance information and the main screen's death-years panel) with the installer that registers them.
velmora_library(velmora_businessscene_kiln
  SOURCES LayerFactory.cpp ItemComponent.cpp DialogFactory.cpp FinanceScreens.cpp Install.cpp
  DEPS velmora_businessscene velmora_model velmora_ads velmora_fullversion velmora_remote velmora_kiln velmora_kilnstudio velmora_scene_kiln
    velmora_depositscene_kiln velmora_balanceinfoscene_kiln velmora_deathyearsdialog_kiln
    velmora_scene_context velmora_fullversion_kiln
    qeth_kiln qeth_kilnstudio qeth_text kiln_ui kiln_2d)
