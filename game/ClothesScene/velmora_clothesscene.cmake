# The clothes items a play-through has unlocked: the record "UnlockedClothesItems".
velmora_library(velmora_clothesscene SOURCES State.cpp DEPS velmora_storage velmora_base kiln_core)
