velmora_tests(velmora_rateapp_tests
  SOURCES RateAppTests.cpp RateAppFeaturesTests.cpp
  DEPS velmora_rateapp velmora_minigames_features velmora_fullversion velmora_settings_context velmora_storage
    platform_foundation)
