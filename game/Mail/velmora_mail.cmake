#The letters of a play - through from the game server, their rewards and the saved mail record.
velmora_library(velmora_mail SOURCES Context.cpp DEPS velmora_model velmora_storage velmora_remoteserver)
