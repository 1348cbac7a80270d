# The application-scope service container, as the game model reads it.
velmora_library(velmora_application INTERFACE DEPS velmora_settings velmora_remote)
