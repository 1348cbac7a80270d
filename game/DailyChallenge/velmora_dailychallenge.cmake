# The daily challenge as the main screen reads it, and the timed job challenge: its windows on the device
# calendar, its levels, rewards and saved record.
velmora_library(velmora_dailychallenge SOURCES Scheduler.cpp State.cpp Challenge.cpp
  DEPS velmora_base velmora_storage velmora_utils velmora_model qeth_utils qeth_system)
