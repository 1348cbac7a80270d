# Local notifications of the game: the application's schedule over the daily bonus, the deposits and the
# businesses, and a play-through's permission with its question among the play-through's notifications,
# with the installer that builds it.
velmora_library(velmora_notifications_kiln
  SOURCES LocalNotifications.cpp NotificationsGameContext.cpp Install.cpp
  DEPS velmora_notifications velmora_notifications_ios velmora_fullversion velmora_application_state
    velmora_application velmora_scene_context velmora_dailybonus velmora_dailychallenge velmora_depositscene
    velmora_model velmora_settings velmora_text velmora_utils qeth_system platform_usernotifications)
