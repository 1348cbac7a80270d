# What the tester instruments ask of the testers dialog: its factory.
velmora_library(velmora_testersdialog INTERFACE SOURCES IDialogFactory.h)
# The testers dialog: time skips, coins, years, jobs, educations, cars, the ad switches, the purchase
# reports' switch, the daily challenges' shortcuts, the offers and a test push notification.
velmora_library(velmora_testersdialog_kiln SOURCES DialogFactory.cpp Install.cpp
  DEPS velmora_testersdialog velmora_fullversion velmora_ads velmora_dailychallenge velmora_dailychallenge2
    velmora_offers velmora_remote velmora_statistics_reporters
    velmora_scene_kiln velmora_scene_context velmora_kiln velmora_text qeth_kilnstudio qeth_kiln qeth_text
    qeth_system kiln_ui)
