# The slot machine's screen: its session, the reels and their cells, the bet panel, the jackpot and
# double-win components, the boost panel and the VIP guest over the store, and the slot dialogs, over
# the slots' application context.
velmora_library(velmora_slots_kiln
  SOURCES ApplicationContext.cpp SlotAnimation.cpp SlotComponents.cpp SidePanels.cpp SlotScreen.cpp
  DEPS velmora_slots velmora_storescene velmora_ads velmora_fullversion velmora_scene_kiln velmora_scene_context
    velmora_animation_kiln
    velmora_kiln velmora_rurirodescene_kiln velmora_minigameinfoscene_kiln velmora_text qeth_kilnstudio qeth_kiln
    qeth_utils kiln_2d kiln_ui)
