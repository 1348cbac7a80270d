velmora_tests(velmora_ads_tests SOURCES InterstitialAppResumeTriggerTests.cpp StateTests.cpp CooldownTests.cpp
  ContextTests.cpp DEPS velmora_ads qeth_system)
