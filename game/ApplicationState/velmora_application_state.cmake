# The root record of the save document (saved games, free settings and the application's records) and
# the vibration switch kept in its free settings.
velmora_library(velmora_application_state SOURCES ApplicationState.cpp
  DEPS velmora_fullversion velmora_ads velmora_storage velmora_vibration qeth_system velmora_statistics_state)
