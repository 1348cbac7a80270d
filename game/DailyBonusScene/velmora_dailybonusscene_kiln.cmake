# The daily-bonus dialog: its view of the ladder, the cells' states, the cell component and the layer
# factory with its launcher.
velmora_library(velmora_dailybonusscene_kiln
  SOURCES Context.cpp DayList.cpp DayComponent.cpp LayerFactory.cpp
  DEPS velmora_scene_kiln velmora_animation_kiln velmora_kiln velmora_text velmora_settings_context qeth_kiln
    qeth_kilnstudio qeth_text kiln_ui)
