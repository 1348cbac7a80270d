# The main tutorial on the screens: steps and scripts with their commands, the stage rules and the script
# manager with its loop pause and saves, the layers' script component, the stage scripts, the item cells'
# and lists' components, the tutorial context of a play-through, the layer factory that puts the
# tutorial on a screen, its notification first in the play-through's queue and its installer.
velmora_library(velmora_tutorialv3_kiln
  SOURCES Step.cpp Script.cpp ScriptManager.cpp ScriptManagerComponent.cpp TutorialScriptFactory.cpp
          StageSteps.cpp ItemStageScripts.cpp OtherStageScripts.cpp ItemTutorialComponents.cpp ListComponents.h
          Context.cpp LayerFactory.cpp Notification.cpp Install.cpp
  DEPS velmora_tutorialv3 velmora_tutorialv3_layer velmora_tutorial_kiln velmora_base velmora_scene_kiln velmora_scene velmora_kiln velmora_model
       velmora_fullversion velmora_fullversion_kiln velmora_dailybonusscene_kiln velmora_scene_context velmora_storage
       velmora_text qeth_kiln qeth_utils kiln_ui kiln_2d kiln_director)
