# What the main and the triggered tutorials share of their model: the stages' finished flags, the record's
# reading of them and the live progress with its handlers; and the main tutorial's stages, its saved record
# and the query interface through which the core and the features see it.
velmora_library(velmora_tutorial SOURCES StageFlags.h StageQueries.h StoredStages.cpp Progress.h
    MainTutorialStage.cpp MainTutorialState.cpp IMainTutorialContext.h
  DEPS velmora_base velmora_storage kiln_core)

# What the main and the triggered tutorials share on the screens: node handles that let go of a node that
# is gone, the lists frozen while a stage runs, the component that plays a layer's script and the blocker
# that lets touches through only to its target, the scripts' commands on the dialog over the scene, and
# what a layer does to the list and the back buttons of the screen under it.
velmora_library(velmora_tutorial_kiln SOURCES NodeHandle.h ScriptComponent.h DialogSceneCommands.h DialogSceneLayer.h DialogSceneLayerImpl.h OverlayParts.h ScriptSteps.h Step.h ScreenDecorator.h ListFreeze.cpp
  TouchBlocker.cpp ScreenControls.cpp
  DEPS velmora_kiln velmora_base qeth_kiln qeth_kilnstudio kiln_ui kiln_2d)
