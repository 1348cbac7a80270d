# The game's ad wiring without the engine: the reward performers, the ad decorators of a play-through and
# the music's pause for advertisements with sound.
velmora_library(velmora_fullversion_ads SOURCES RewardPerformers.cpp AdsDecorators.cpp AudioAdsPerformer.cpp
  DEPS velmora_ads velmora_model velmora_settings velmora_storage velmora_statistics velmora_fullversion qeth_sound
    velmora_statistics_reporters)
