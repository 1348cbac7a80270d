# Handler lists, handler registrations and the game date: the small layer below the framework.
velmora_library(velmora_base INTERFACE SOURCES HandlerList.h HandlerRegistration.h Date.h)
