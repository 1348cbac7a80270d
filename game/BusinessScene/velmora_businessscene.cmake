#The business screen 's model adapter: the play-through' s businesses, their checked operations and texts.
velmora_library(
    velmora_businessscene SOURCES Context.cpp DEPS velmora_model velmora_remote velmora_text qeth_text)
