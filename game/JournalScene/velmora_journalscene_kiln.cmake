# The journal's rows: their texts, the row component and bindings, the list that follows the journal and
# the journal dialog; the journal's model over a play-through.
velmora_library(velmora_journalscene_kiln
  SOURCES ApplicationContext.cpp LayerFactory.cpp JournalSceneContext.cpp
  DEPS velmora_journal velmora_scene_kiln velmora_kiln velmora_kilnstudio velmora_text qeth_kiln qeth_kilnstudio
    qeth_text qeth_utils kiln_ui kiln_2d)
