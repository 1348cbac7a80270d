# The user-notification centre's stand-in: the pending schedule in memory and in a file of the writable
# folder, the badge, the settings and the authorisation request with scripted answers.
velmora_library(platform_usernotifications SOURCES UserNotifications.cpp DEPS platform_filesystem)
