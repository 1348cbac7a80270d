# The root record of the save document: saved games, free settings and the application's records.
velmora_library(velmora_application_state SOURCES ApplicationState.cpp DEPS velmora_fullversion velmora_storage)
