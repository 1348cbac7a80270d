# The daily challenge as the main screen reads it, and the timed job challenge: its windows on the device
# calendar, its levels, rewards and saved record, and the decorator that points at the open play-through's.
velmora_library(velmora_dailychallenge SOURCES Context.h DailyChallengeDecorator.h Scheduler.cpp State.cpp Challenge.cpp
  Install.cpp
  DEPS velmora_base velmora_storage velmora_utils velmora_model qeth_utils qeth_system)
# The challenge's main-screen buttons and its dialog.
velmora_library(velmora_dailychallenge_kiln SOURCES Screen.cpp
  DEPS velmora_dailychallenge velmora_scene_kiln velmora_animation_kiln velmora_kiln velmora_text qeth_kiln
    qeth_kilnstudio qeth_text kiln_ui)
