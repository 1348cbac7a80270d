# The journal's rows: their texts, the row component and bindings, the list that follows the journal and
# the journal dialog.
velmora_library(velmora_journalscene_kiln
  SOURCES ApplicationContext.cpp LayerFactory.cpp
  DEPS velmora_journal velmora_scene_kiln velmora_kiln velmora_kilnstudio velmora_text qeth_kiln qeth_kilnstudio
    qeth_text qeth_utils kiln_ui kiln_2d)
