# The replace-game confirmation dialog and the summary of the saved game it names.
velmora_library(velmora_loadgamescene_kiln
  SOURCES GameStateImportFactory.cpp ConfirmDialogFactory.cpp
  DEPS velmora_loadgamescene velmora_fullversion velmora_scene_kiln velmora_text velmora_text_bindings
    qeth_kilnstudio qeth_utils kiln_ui)
