# The slot machine's screen, its result triggers and their dialogs.
velmora_library(velmora_slots_kiln SOURCES SlotScreen.cpp SlotDialogs.cpp
  DEPS velmora_slots velmora_ads velmora_scene_kiln velmora_kiln qeth_kilnstudio qeth_kiln kiln_2d kiln_ui)
