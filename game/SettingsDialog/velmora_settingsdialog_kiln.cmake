# The settings dialog with its support contact, its language dialog and its character menu, and the
# installer that puts the application's dialogs and their button in place.
velmora_library(velmora_settingsdialog_kiln
  SOURCES Context.cpp Support.cpp Dialogs.cpp Install.cpp
  DEPS velmora_settingsdialog velmora_loadgamescene_kiln velmora_fullversion
    velmora_fullversion_kiln velmora_application_state
    velmora_scene_kiln velmora_scene_context velmora_kiln velmora_text velmora_text_bindings velmora_vibration
    qeth_kilnstudio qeth_kiln qeth_text qeth_utils kiln_ui kiln_platform platform_foundation)
