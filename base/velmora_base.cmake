# Handler lists, handler registrations, the game date, name tables and required services: the small layer below the framework.
velmora_library(velmora_base INTERFACE SOURCES HandlerList.h HandlerRegistration.h Date.h NameTable.h Required.h)
