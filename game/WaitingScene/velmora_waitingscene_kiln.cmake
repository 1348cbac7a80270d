# The waiting screen before the slot machine, with its VIP or plain greeting.
velmora_library(velmora_waitingscene_kiln SOURCES LayerFactory.cpp
  DEPS velmora_slots_kiln velmora_slots velmora_storescene velmora_kiln qeth_kilnstudio qeth_kiln kiln_2d)
