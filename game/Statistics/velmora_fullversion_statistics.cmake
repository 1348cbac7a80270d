# The game side of the analytics: the listeners of the model, the features, the screen, the ads and the
# purchases, and the application-scope and per-game contexts that own them, with the installer that puts
# a play-through's listeners in place.
velmora_library(velmora_fullversion_statistics
  SOURCES StatisticsGameListeners.cpp StatisticsAdsReporter.cpp StatisticsAppListeners.cpp StatisticsContexts.cpp Install.cpp
  DEPS velmora_statistics_reporters velmora_statistics velmora_model velmora_depositscene velmora_dailybonus
    velmora_dailychallenge velmora_tutorialv3 velmora_store velmora_scene velmora_scene_kiln qeth_billing
    qeth_system qeth_utils velmora_fullversion_ads velmora_fullversion velmora_wingame)
