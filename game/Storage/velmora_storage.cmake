# Saved records, the save document and the readers and writers of stored values; the saver and the
# file serializer of the save document.
velmora_library(velmora_storage SOURCES Conversions.cpp Storage.cpp FileSerializer.cpp Saver.cpp
  DEPS velmora_base kiln_core qeth_system qeth_scheduler PRIVATE_DEPS kiln_platform)
