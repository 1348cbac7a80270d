# Saved records, the save document and the readers and writers of stored values.
velmora_library(velmora_storage SOURCES Conversions.cpp Storage.cpp DEPS velmora_base kiln_core)
