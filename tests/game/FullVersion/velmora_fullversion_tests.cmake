velmora_tests(velmora_fullversion_tests SOURCES FullVersionTests.cpp GameStateTests.cpp CompositionRulesTests.cpp
  MusicTests.cpp SoundTests.cpp TransferRejectionTests.cpp PurchasePerformingTests.cpp AudioAdsPerformerTests.cpp
  PredicateTests.cpp NotificationsTests.cpp MailComponentTests.cpp
  DEPS velmora_fullversion platform_foundation)
