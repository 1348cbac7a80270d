# The analytics record of the installation, saved under "Statistics".
velmora_library(velmora_statistics_state SOURCES State.cpp
  DEPS velmora_storage velmora_useridentifier qeth_system kiln_core)
