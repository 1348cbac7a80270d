# The game's ad wiring without the engine: the reward performers, the ad decorators of a play-through and
# the ad revenue's listener for the analytics.
velmora_library(velmora_fullversion_ads SOURCES RewardPerformers.cpp AdsDecorators.cpp StatisticsAdsReporter.cpp
  DEPS velmora_ads velmora_model velmora_settings qeth_sound velmora_statistics_reporters)
