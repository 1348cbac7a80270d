# The per-game record with its character and its factory, and the composition's engine-free rules:
# previews of saved games, the bequest, the choice of the game to keep and the expenses analyzer.
velmora_library(velmora_fullversion
  SOURCES GameState.cpp GameFactory.cpp ModelContexts.cpp BequestCounter.cpp BestGameCheker.cpp
    GamePreviewComposer.cpp ExpensesAnalyzer.cpp PortraitValue.cpp
  DEPS velmora_model velmora_statistics velmora_gameoverscene velmora_loadgamescene velmora_settings
    velmora_settings_context qeth_system)
