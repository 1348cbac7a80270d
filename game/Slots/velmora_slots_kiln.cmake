# The slot machine's screen.
velmora_library(velmora_slots_kiln SOURCES SlotScreen.cpp
  DEPS velmora_slots velmora_kiln qeth_kilnstudio qeth_kiln kiln_2d kiln_ui)
