# The game's interfaces of local notifications: scheduling and the player's permission.
velmora_library(velmora_notifications INTERFACE SOURCES Notifications.h)
