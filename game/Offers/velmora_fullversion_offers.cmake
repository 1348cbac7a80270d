# The timed offers of a play-through as the game composes them: the launch conditions and the launcher,
# the performer over the purchase chain, the dialog context whose listeners end offers after a purchase
# or the end of advertising, the offer notification, and the composition with the record and the screens;
# the notification of the purchases granted after no game could take them, and the installer that puts
# them into a play-through.
velmora_library(velmora_fullversion_offers
  SOURCES OfferLauncher.cpp OfferDialogContext.cpp OfferNotification.cpp OfferFeatures.cpp
    PurchasePostponedNotification.cpp Install.cpp
  DEPS velmora_offers velmora_offerscene_kiln velmora_promoteddialog_kiln velmora_scene_kiln velmora_fullversion velmora_store velmora_storescene velmora_storescene_kiln
    velmora_dailybonusscene_kiln velmora_ads velmora_model velmora_application velmora_settings_context
    qeth_billing qeth_system qeth_kilnstudio kiln_core)
