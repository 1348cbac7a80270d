# The play-through services bound to the engine: the game loop executor on the engine scheduler with its
# pause and speed-up components, the music's layout component, the tester instruments, the current
# character's portrait on a layout, the full game's application-scope objects over the scene context, the
# start screen, the idle pointer's observer of days, dialogs, transfers and advertisements, the badge
# component, and the composition root of one play-through with its transfers, which installs the features
# of their folders in order.
velmora_library(velmora_fullversion_kiln
  SOURCES GameLoopExecutor.cpp GamePauseComponent.cpp SpeedUpComponent.cpp MusicComponent.cpp
    DevelopmentInstrumentsContext.cpp CurrentCharacterComponent.cpp ApplicationSoundContext.cpp
    PlayThroughBindings.cpp ApplicationContext.cpp DailyChallengeDecorator.h StratSceneOneCharFactory.cpp
    InGameDialogs.cpp IdlePointerContextImpl.cpp BadgeComponent.h GameContext.cpp ITransfer.h Transfer.cpp
    TransferGuard.cpp TransferBackActionHandler.cpp TransferContext.cpp TransitionSound.cpp
    TriggerTutorialComposition.cpp MainTutorialComposition.cpp TutorialNotification.cpp
  DEPS velmora_fullversion velmora_testersdialog velmora_testersdialog_kiln velmora_tutorialv3 velmora_tutorialv3_kiln velmora_kiln velmora_character qeth_kiln
    qeth_kilnstudio qeth_system qeth_utils velmora_model velmora_storage velmora_application_state
    velmora_scene_context velmora_settingsdialog velmora_ads velmora_gdpr_idfa velmora_loadgamescene
    velmora_garagedialog_kiln velmora_itemsscene velmora_itemsscene_kiln velmora_settings_context
    velmora_mainscene_kiln kiln_2d kiln_ui velmora_store velmora_store_kiln velmora_storescene velmora_storescene_kiln velmora_clothesscene velmora_fullversion_offers velmora_ppass
    velmora_scene_kiln velmora_dailybonus velmora_dailybonusscene_kiln velmora_dailychallenge_kiln velmora_dailychallenge2_kiln
    velmora_minigames_features velmora_slots_kiln
    velmora_businessscene_kiln velmora_depositscene_kiln velmora_deathyearsdialog_kiln
    velmora_balanceinfoscene_kiln velmora_wishesscene_kiln velmora_journalscene_kiln velmora_notifications_ios
    velmora_wingame_kiln velmora_notifications_kiln velmora_alertsystem_kiln
    velmora_stockmarketscene
    velmora_insurance_kiln
    velmora_messagescene_kiln velmora_mailscene_kiln velmora_questdialog_kiln velmora_useridentifier
    velmora_ads_ios
    velmora_triggertutorial_kiln
    velmora_ads_kiln velmora_dailybonus_kiln velmora_fullversion_ads platform_ads velmora_pausedialog_kiln velmora_infoscene_kiln
    velmora_statistics_reporters velmora_fullversion_statistics
    velmora_gameoverscene_kiln velmora_casinoscene_kiln velmora_spinweel velmora_minigameinfoscene_kiln)
