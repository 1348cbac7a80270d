# The priority pass's cooldown record "PPassGameKey" and the dispatcher that refreshes reward buttons.
velmora_library(velmora_ppass SOURCES State.cpp DEPS kiln_core velmora_base velmora_storage)
