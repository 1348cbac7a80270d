# The rate-app rules: when to ask, what an answer saves in the "RateApp" record, which page it opens.
velmora_library(velmora_rateapp SOURCES RateApp.cpp DEPS velmora_model velmora_storage)
# Its dialog: the like, stars, contact and end panels on the shared frame.
velmora_library(velmora_rateapp_kiln SOURCES Dialog.cpp
  DEPS velmora_rateapp velmora_scene_kiln velmora_kiln qeth_kilnstudio qeth_kiln qeth_utils kiln_ui
    platform_foundation)
