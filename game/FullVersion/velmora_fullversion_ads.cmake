# The game's ad wiring without the engine: the reward performers of a play-through.
velmora_library(velmora_fullversion_ads SOURCES RewardPerformers.cpp
  DEPS velmora_ads velmora_model velmora_settings)
