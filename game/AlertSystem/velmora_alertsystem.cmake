#The alert queue of a play - through and the reporters that fill it from the game model.
velmora_library(velmora_alertsystem SOURCES Alert.h Queue.cpp Reporters.cpp Context.cpp DEPS velmora_model velmora_events)
