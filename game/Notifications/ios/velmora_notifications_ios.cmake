# Local notifications and the player's permission over the platform's notification centre, with the game
# dialog asked before the platform's prompt.
velmora_library(velmora_notifications_ios
  SOURCES Scheduler.cpp Authorization.cpp
  DEPS velmora_notifications velmora_scene_kiln qeth_system platform_usernotifications)
