# The reporters of game events to the analytics clients: the game events by name, the engine's values as
# the clients take them, the measurement client's reporter and the product-analytics client's country
# switch, the install-attribution client's ad revenue and the social platform's ad-revenue switch.
velmora_library(velmora_statistics_reporters
  SOURCES GameEventReporter.cpp ClientValues.cpp FirebaseReporter.cpp AmplitudeSwitcher.cpp AppsFlyerReporter.cpp
    FBRemoteAdsRewenue.cpp RemoteFlag.h
    IStatisticsReporter.h IRevenueReporter.h
  DEPS velmora_statistics velmora_model kiln_core platform_analytics platform_attribution platform_foundation
    platform_http
    velmora_rapidjson)
