# The play-through's core bound to the engine: the game loop executor on the engine scheduler with its
# pause and speed-up components, the music's layout component, the current character's portrait on a
# layout, the application's sound over the scene context, the badge component, the transfers between
# screens with their guard, back action and sound, the tutorial's notification, and the menu controller.
velmora_library(velmora_fullversion_kiln
  SOURCES GameLoopExecutor.cpp GamePauseComponent.cpp SpeedUpComponent.cpp MusicComponent.cpp
    CurrentCharacterComponent.cpp ApplicationSoundContext.cpp BadgeComponent.h ITransfer.h Transfer.cpp
    TransferGuard.cpp TransferBackActionHandler.cpp TransitionSound.cpp
    MenuControllerComponent.cpp ApplicationScreens.h
  DEPS velmora_fullversion velmora_tutorialv3 velmora_kiln velmora_character qeth_kiln qeth_kilnstudio qeth_system
    qeth_utils velmora_model velmora_storage velmora_scene velmora_scene_kiln velmora_scene_context kiln_2d kiln_ui
    kiln_director)
