# The bank's four deposits of a play-through and their saved record.
velmora_library(velmora_depositscene
  SOURCES Deposits.cpp
  DEPS velmora_model velmora_storage velmora_remote qeth_system)
