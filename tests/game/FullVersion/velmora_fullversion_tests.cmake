velmora_tests(velmora_fullversion_tests SOURCES FullVersionTests.cpp GameStateTests.cpp CompositionRulesTests.cpp
  MusicTests.cpp SoundTests.cpp TransferRejectionTests.cpp PurchasePerformingTests.cpp AudioAdsPerformerTests.cpp
  InvestitionContextTests.cpp BuffTests.cpp CharactersContextTests.cpp ItemStateValueTests.cpp
  CareerHintTests.cpp
  FinanceFeaturesTests.cpp DepositValueTests.cpp
  PredicateTests.cpp NotificationsTests.cpp MailComponentTests.cpp AlertsCompositionTests.cpp
  StoreObserversTests.cpp InstallTests.cpp
  DEPS velmora_fullversion velmora_statistics_reporters platform_foundation)
