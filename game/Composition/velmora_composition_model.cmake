# The composition root's engine-free half: the finance and life features of a play-through over the game's
# record, the observer of in-app purchases, the settings dialog's sound switches over the music, the new
# games' numbers and analytics, and the previews of saved games.
velmora_library(velmora_composition_model
  SOURCES FinanceFeatures.cpp InapObserver.cpp SoundSettings.cpp GameFactoryStatisticsDecorator.cpp
  DEPS velmora_fullversion velmora_model velmora_settings velmora_settings_context velmora_storage velmora_text
    velmora_achievements velmora_events velmora_wishessystem velmora_depositscene velmora_businessscene
    velmora_balanceinfoscene velmora_deathyearsdialog velmora_wingame velmora_statistics velmora_statistics_state
    velmora_store velmora_settingsdialog velmora_loadgamescene velmora_gameoverscene qeth_system qeth_sound
    qeth_utils)
