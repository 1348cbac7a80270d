# The composition root: the application-scope objects and the root node that owns them (the scene factory
# of the application's own screens and the navigation between them, the start screen's delegate, the game
# launcher, the purchase handler), and the composition of one play-through with its transfers, which
# installs the features of their folders in order, with the tester instruments, the bindings of a
# play-through to its screens, and the idle pointer's observer of days, dialogs, transfers and
# advertisements. It also links every library declared FEATURE
# (velmora_link_features), so a new feature adds no name here.
velmora_library(velmora_composition
  SOURCES MultiApplicationContext.cpp ApplicationContext.cpp GameContext.cpp TransferContext.cpp
    DevelopmentInstrumentsContext.cpp PlayThroughBindings.cpp
    IdlePointerContextImpl.cpp
  DEPS velmora_composition_model velmora_fullversion_kiln velmora_fullversion_statistics velmora_startscene_kiln
    velmora_loadgamescene_kiln velmora_newgamescene_kiln velmora_gameoverscene_kiln velmora_scene_context
    velmora_scene_kiln velmora_store velmora_store_kiln velmora_storescene velmora_storescene_kiln
    velmora_settingsdialog velmora_settingsdialog_kiln velmora_application_state qeth_kilnstudio kiln_ui
    kiln_director
    velmora_fullversion velmora_gamepreview velmora_testersdialog velmora_testersdialog_kiln velmora_tutorialv3 velmora_tutorialv3_kiln
    velmora_kiln velmora_character qeth_kiln qeth_system qeth_utils velmora_model velmora_storage velmora_ads
    velmora_gdpr_idfa velmora_loadgamescene velmora_garagedialog_kiln velmora_itemsscene velmora_itemsscene_kiln
    velmora_settings_context velmora_mainscene_kiln kiln_2d velmora_clothesscene velmora_fullversion_offers
    velmora_ppass velmora_dailybonus velmora_dailybonusscene_kiln velmora_dailychallenge velmora_dailychallenge_kiln
    velmora_dailychallenge2_kiln velmora_minigames_features velmora_slots_kiln velmora_businessscene_kiln
    velmora_depositscene_kiln velmora_deathyearsdialog_kiln velmora_balanceinfoscene_kiln velmora_wishesscene_kiln
    velmora_journalscene_kiln velmora_notifications_ios velmora_wingame_kiln velmora_notifications_kiln
    velmora_alertsystem_kiln velmora_stockmarketscene velmora_insurance_kiln velmora_messagescene_kiln
    velmora_mailscene_kiln velmora_questdialog_kiln velmora_useridentifier velmora_ads_ios
    velmora_triggertutorial_kiln velmora_ads_kiln velmora_dailybonus_kiln velmora_fullversion_ads platform_ads
    velmora_statistics_reporters velmora_casinoscene_kiln
    velmora_spinweel velmora_minigameinfoscene_kiln)
velmora_link_features(velmora_composition)
