# The mini-games' side of a play-through: the return reward's record, dialog and notification, the slot
# machine's objects over the mini-game record with their analytics and its waiting screen, the rate-app
# rules over their record, the money clicker's context and screen.
velmora_library(velmora_minigames_features
  SOURCES MiniGamesFeatures.cpp ReturnRewardNotification.cpp RateAppNotification.cpp MiniGameContexts.cpp
    Install.cpp
  DEPS velmora_returnreward velmora_returnreward_kiln velmora_slots_kiln velmora_waitingscene_kiln
    velmora_minigame_state velmora_rateapp velmora_rateapp_kiln velmora_fullversion velmora_rurirodescene_kiln
    velmora_findgirl_kiln velmora_minigameinfoscene_kiln velmora_balanceinfoscene velmora_achievements
    velmora_scene_kiln velmora_statistics qeth_system qeth_kiln platform_foundation)
