# The last-chance dialog: its presentable node with the countdown, the back key it holds, and its factory.
velmora_library(velmora_insurance_kiln
  SOURCES LastChanceDialog.cpp Install.cpp
  DEPS velmora_insurance velmora_model velmora_triggertutorial velmora_ads velmora_scene_kiln velmora_scene_context velmora_mainscene_kiln
    velmora_kiln qeth_kiln qeth_kilnstudio qeth_system kiln_2d kiln_ui)
