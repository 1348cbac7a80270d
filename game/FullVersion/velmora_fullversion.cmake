# The per-game records of the composition that the game model's saved record needs, and the music's
# pause for advertisements with sound.
velmora_library(velmora_fullversion SOURCES GameState.cpp ModelContexts.cpp AudioAdsPerformer.cpp Music.h DEPS velmora_model)
