# The play-through's daily features over the daily bonus, the timed job challenge and the quiz campaign:
# the dialog's view of the bonus, the payment of a taken rung, the bonus's notification, the challenge's
# and the campaign's screens on the play-through's loader, and the installer.
velmora_library(velmora_dailybonus_kiln
  SOURCES DailyFeatures.cpp Install.cpp
  DEPS velmora_dailybonus velmora_dailybonusscene_kiln velmora_dailychallenge velmora_dailychallenge_kiln
    velmora_dailychallenge2 velmora_dailychallenge2_kiln velmora_fullversion velmora_scene_context
    velmora_scene_kiln velmora_application velmora_model velmora_storage velmora_kiln qeth_kiln
    qeth_kilnstudio kiln_2d kiln_ui)
