# The game's ad wiring without the engine: the reward performers and the ad decorators of a play-through.
velmora_library(velmora_fullversion_ads SOURCES RewardPerformers.cpp AdsDecorators.cpp
  DEPS velmora_ads velmora_model velmora_settings qeth_sound)
