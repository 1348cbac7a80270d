# The premium status as the play-through reads it; the store feature supplies it.
velmora_library(velmora_store INTERFACE SOURCES IPremium.h)
