velmora_tests(velmora_settings_tests
  SOURCES BalanceTablesTests.cpp LibraryTests.cpp StoreAndBusinessTests.cpp FeatureTablesTests.cpp
    TowerSettingsTests.cpp SettingsContextTests.cpp
  DEPS velmora_settings velmora_settings_context)
