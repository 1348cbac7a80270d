# The triggered tutorials' stages, saved record and progress, as the game model reads them, and the save
# their finished stages ask for, one a frame; the hooks the business and garage lists call on them.
velmora_library(velmora_triggertutorial SOURCES Stage.cpp State.cpp Progress.cpp CoalescedSave.cpp Feature.h ListHooks.h
  DEPS velmora_tutorial velmora_base velmora_storage qeth_system kiln_core)

# The triggered tutorials on the screens: scripts and their commands, triggers, the script manager, the
# stage scripts and row inserters, the tutorial layers and their factory, the list and control components,
# the context of a play-through and its installer.
velmora_library(velmora_triggertutorial_kiln
  SOURCES Step.cpp Script.cpp ScriptCommands.cpp Values.cpp ScriptManager.cpp ScriptManagerComponent.cpp
          Components.cpp TutorialScriptFactory.cpp Context.cpp Highlighter.cpp Blocker.cpp PointerAndShadow.cpp
          MessageLayer.cpp Overlay.cpp Layer.cpp LayerFactory.cpp Install.cpp ITutorialContext.h LayerTypes.h NodeHandle.h
  DEPS velmora_triggertutorial velmora_tutorial_kiln velmora_scene_kiln velmora_scene velmora_kiln velmora_model velmora_text
       velmora_character velmora_fullversion velmora_scene_context velmora_storage velmora_application qeth_kiln qeth_kilnstudio qeth_utils kiln_ui kiln_2d)
