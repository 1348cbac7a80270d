# The play-through's core, engine-free: the per-game record with its factory and the application's root
# record, the installer vocabulary and the interfaces the features share (the store, the notifications,
# the idle pointer, the finance features' and the application's objects), the bequest of saved games, the
# choice of the game to keep, the music's playlists, the sounds of game events, the transfers' rejections,
# purchase performing, the postponed purchases, the end-of-game report, the investments and family
# characters of a play-through, the buffs of income and welfare with the premium subscriptions behind
# them, the links of the features' records into the game's record, and the in-game notifications of a
# play-through with the order of its queue.
velmora_library(velmora_fullversion
  SOURCES Install.h ScreenRegistrar.h GameState.cpp GameFactory.cpp ApplicationState.h ApplicationContext.h InvestitionContext.cpp
    CharactersContext.cpp BequestCounter.cpp BestGameCheker.cpp PortraitValue.cpp MusicTheme.cpp
    Music.cpp TurnSound.cpp EducationSound.cpp GameSoundContext.cpp TransferRejection.cpp PurchasePerforming.cpp
    LoopGameover.cpp PurchasePostponer.cpp BuffManager.cpp BuffedBalance.cpp BuffedValueFormatter.cpp
    PremiumBuffSources.cpp IdlePointerContext.h IdlePointerContext.cpp StoreContext.h PremiumIsActiveValue.cpp
    FinanceFeatures.h RecordLink.cpp Notifications.cpp NotificationOrder.h TestNotification.h
  DEPS velmora_model velmora_settings velmora_settings_context velmora_text velmora_store velmora_storage
    velmora_utils velmora_base velmora_tutorialv3 velmora_scene velmora_loadgamescene velmora_gameoverscene qeth_system
    qeth_sound qeth_utils)
