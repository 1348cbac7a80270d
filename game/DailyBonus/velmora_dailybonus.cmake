#The daily bonus of a game : its ladder, its day turns on a real - time timer and its saved record.
velmora_library(velmora_dailybonus SOURCES Bonus.cpp State.cpp Context.cpp DEPS velmora_base velmora_storage
                    velmora_utils velmora_application qeth_system)
