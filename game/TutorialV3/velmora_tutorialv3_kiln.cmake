# The main tutorial on the screens: steps and scripts with their commands, the stage rules and the script
# manager with its loop pause and saves, the layers' script component, the stage scripts, the item cells'
# and lists' components, the tutorial context of a play-through and the layer factory that puts the
# tutorial on a screen.
velmora_library(velmora_tutorialv3_kiln
  SOURCES Step.cpp Script.cpp ScriptManager.cpp ScriptManagerComponent.cpp TutorialScriptFactory.cpp
          StageSteps.cpp ItemStageScripts.cpp OtherStageScripts.cpp ItemTutorialComponents.cpp ListComponents.h
          Context.cpp LayerFactory.cpp
  DEPS velmora_tutorialv3 velmora_tutorialv3_layer velmora_tutorial_kiln velmora_base velmora_scene_kiln velmora_scene velmora_kiln velmora_model
       qeth_kiln qeth_utils kiln_ui kiln_2d)
