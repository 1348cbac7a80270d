# The daily challenge as the main screen reads it.
velmora_library(velmora_dailychallenge INTERFACE SOURCES Context.h DEPS qeth_utils)
