# The advertising client's stand-in: its initialisation and its banner, interstitial and rewarded units
# answer after short delays on the main thread.
velmora_library(platform_ads SOURCES AppLovinHelper.cpp Units.cpp DEPS platform_foundation
  PRIVATE_DEPS velmora_rapidjson)
