# The quest dialog: its layer with the list of three sections, the sections' models and the components of
# their entries.
velmora_library(velmora_questdialog_kiln
  SOURCES ListSources.cpp ItemComponents.cpp LayerFactory.cpp
  DEPS velmora_questdialog velmora_scene_kiln velmora_scene_context velmora_kiln velmora_text qeth_kiln
    qeth_kilnstudio qeth_utils kiln_2d kiln_ui)
