# The quiz campaign: five stages of ten questions on server time, its purses, results and rewards, the
# rewarded-video bonuses and wait skips, and the game's "DC2StateKey" record.
velmora_library(velmora_dailychallenge2 SOURCES Catalogue.cpp State.cpp Context.cpp
  DEPS velmora_base velmora_storage velmora_utils velmora_model velmora_remote qeth_utils qeth_system)
