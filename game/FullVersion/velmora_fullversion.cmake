# The per-game record with its character and its factory, and the composition's engine-free rules:
# previews of saved games, the bequest, the choice of the game to keep, the expenses analyzer, the music's
# playlists and its pause for advertisements with sound, the sounds of game events, the transfers'
# mini-game guard, purchase performing and the end-of-game report.
velmora_library(velmora_fullversion
  SOURCES GameState.cpp GameFactory.cpp ModelContexts.cpp BequestCounter.cpp BestGameCheker.cpp
    GamePreviewComposer.cpp ExpensesAnalyzer.cpp PortraitValue.cpp MusicTheme.cpp Music.cpp TurnSound.cpp
    EducationSound.cpp GameSoundContext.cpp TransferRejection.cpp PurchasePerforming.cpp LoopGameover.cpp
    SoundSettings.cpp AudioAdsPerformer.cpp
    Predicate.cpp Notifications.cpp AppMailComponent.cpp MailNotification.cpp AlertsComposition.cpp
  DEPS velmora_model velmora_statistics velmora_gameoverscene velmora_loadgamescene velmora_settings
    velmora_settings_context velmora_text qeth_system qeth_sound qeth_utils
    velmora_mail velmora_remoteserver velmora_alertsystem velmora_journal velmora_questdialog)
