# Handler lists, handler registrations, the game date, name tables, and the installers' vocabulary (the
# required services and their refusal, the typed registry, the registrar, the watch over released
# compositions): the small layer below the framework.
velmora_library(velmora_base INTERFACE
  SOURCES HandlerList.h HandlerRegistration.h Date.h NameTable.h Required.h Registry.h Install.h ReleaseWatch.h
  DEPS kiln_core)
