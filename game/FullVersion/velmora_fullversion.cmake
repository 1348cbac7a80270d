# The per-game record with its character and its factory, and the composition's engine-free rules:
# previews of saved games, the bequest, the choice of the game to keep, the expenses analyzer, the music's
# playlists and its pause for advertisements with sound, the sounds of game events, the transfers'
# mini-game guard, purchase performing, the postponed purchases, the end-of-game report, the investments
# and family characters of a play-through, and the buffs of income and welfare with the premium
# subscriptions behind them; the items screen's row states and its two career-hint detectors; the idle
# pointer's day count; the premium price of an item; the finance
# features' records; the alerts, in-game notifications and mail of a play-through.
velmora_library(velmora_fullversion
  SOURCES Install.h GameState.cpp GameFactory.cpp InvestitionContext.cpp CharactersContext.cpp BequestCounter.cpp
    BestGameCheker.cpp GamePreviewComposer.cpp ExpensesAnalyzer.cpp PortraitValue.cpp MusicTheme.cpp Music.cpp TurnSound.cpp
    EducationSound.cpp GameSoundContext.cpp TransferRejection.cpp PurchasePerforming.cpp LoopGameover.cpp
    SoundSettings.cpp AudioAdsPerformer.cpp PurchasePostponer.cpp BuffManager.cpp BuffedBalance.cpp
    BuffedValueFormatter.cpp PremiumBuffSources.cpp IItemStateValue.h ItemStateValue.cpp JobStateValue.cpp
    CareerHint.cpp NextJobDetector.cpp HintDetector.cpp IdlePointerContext.h IdlePointerContext.cpp AdsContext.h
    StoreContext.h PremiumIsActiveValue.cpp PremiumPricingValue.cpp
    BalanceInfoSceneContext.cpp FinanceFeatures.cpp DepositValue.cpp
    Predicate.cpp Notifications.cpp AppMailComponent.cpp MailNotification.cpp
    AlertsComposition.cpp StoreTutorialTrigger.cpp InapObserver.cpp ScreenRegistrar.h
  DEPS velmora_model velmora_statistics velmora_statistics_state velmora_gameoverscene velmora_loadgamescene velmora_settings
    velmora_settings_context velmora_text velmora_store velmora_itemsscene velmora_mainscene
    velmora_balanceinfoscene velmora_achievements velmora_events velmora_depositscene velmora_businessscene
    velmora_deathyearsdialog velmora_wishessystem velmora_wingame qeth_system qeth_sound qeth_utils
    velmora_mail velmora_remoteserver velmora_alertsystem velmora_journal velmora_questdialog
    velmora_settingsdialog velmora_storescene velmora_tutorialv3)
