# The application-scope composition root over the play-through's: the scene factory of the application's
# own screens and the navigation between them, the start screen's delegate, the game launcher, the
# purchase handler, the menu controller, and the root node that owns them.
velmora_library(velmora_composition
  SOURCES MultiApplicationContext.cpp MenuControllerComponent.cpp
  DEPS velmora_fullversion_kiln velmora_fullversion_statistics velmora_fullversion_screens velmora_loadgamescene_kiln velmora_newgamescene_kiln
    velmora_gameoverscene_kiln velmora_scene_context velmora_scene_kiln velmora_store velmora_store_kiln velmora_storescene velmora_storescene_kiln
    velmora_settingsdialog velmora_settingsdialog_kiln
    velmora_application_state qeth_kilnstudio kiln_ui kiln_director)
