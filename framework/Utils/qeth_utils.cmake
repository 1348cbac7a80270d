velmora_library(qeth_utils SOURCES Randomizer.cpp DEPS qeth_text)
