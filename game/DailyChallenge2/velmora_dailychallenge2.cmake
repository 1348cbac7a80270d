# The quiz campaign: five stages of ten questions on server time, its purses, results and rewards, the
# rewarded-video bonuses and wait skips, and the game's "DC2StateKey" record.
velmora_library(velmora_dailychallenge2 SOURCES Catalogue.cpp State.cpp Context.cpp
  DEPS velmora_base velmora_storage velmora_utils velmora_model velmora_remote qeth_utils qeth_system)
# The campaign on screen: its texts, the stage layouts' components, the dialogs and the challenges entry.
velmora_library(velmora_dailychallenge2_kiln SOURCES TextContext.cpp Components.cpp Screen.cpp
  DEPS velmora_dailychallenge2 velmora_scene_kiln velmora_kiln velmora_text velmora_kilnstudio qeth_kiln
    qeth_kilnstudio qeth_text kiln_ui)
