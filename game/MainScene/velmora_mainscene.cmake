# The main screen's window on a play-through: its observable values (the deposits' sum among them), shared
# services and name formatters.
velmora_library(velmora_mainscene
  SOURCES Context.cpp DepositValue.cpp
  DEPS velmora_model velmora_depositscene velmora_remote velmora_utils velmora_application velmora_text velmora_dailychallenge qeth_text
    qeth_utils)
# The main screen's node classes and handlers, and their registration on a layout loader; the main
# screen's context over a play-through and its daily-bonus launcher, and the installer.
velmora_library(velmora_mainscene_kiln
  SOURCES BindNodeLoader.cpp Labels.cpp ProgressBars.cpp AnimationParametersController.cpp Panels.cpp Bindings.h
    MainSceneContext.cpp Install.cpp
  DEPS velmora_mainscene velmora_fullversion velmora_dailybonusscene_kiln
    velmora_balance_context velmora_animation_kiln velmora_kiln velmora_kilnstudio
    velmora_character qeth_kiln qeth_kilnstudio kiln_ui kiln_2d)
