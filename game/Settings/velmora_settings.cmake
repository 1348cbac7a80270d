# The content tables of the game, built from constants of the program (the towers' levels come
# from "Settings/Towers.csv", parsed here from its text).
velmora_library(velmora_settings
  SOURCES Library.cpp BalanceTables.cpp BusinessTables.cpp StoreTables.cpp TowerSettings.cpp Achievements.cpp
    Events.cpp Wishes.cpp StoryChain.cpp
  DEPS velmora_base velmora_quantities velmora_fccp)
