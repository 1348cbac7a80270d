velmora_tests(velmora_fullversion_tests SOURCES FullVersionTests.cpp GameStateTests.cpp CompositionRulesTests.cpp
  MusicTests.cpp SoundTests.cpp TransferRejectionTests.cpp PurchasePerformingTests.cpp
  InvestitionContextTests.cpp BuffTests.cpp CharactersContextTests.cpp
  NotificationsTests.cpp
  InstallTests.cpp
  DEPS velmora_fullversion velmora_itemsscene velmora_statistics_reporters platform_foundation)
