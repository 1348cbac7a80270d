# The application-scope service container, as the game model reads it.
velmora_library(velmora_application INTERFACE SOURCES ApplicationContext.h DEPS velmora_settings velmora_remote)
