# The engine-free half of the scene framework: the back-action chain, the screens' locations and the row a
# screen about to open is asked to show.
velmora_library(velmora_scene
  SOURCES BackAction.cpp ItemFocus.cpp Location.cpp
  DEPS velmora_base qeth_system)

# The engine-bound half: presentable nodes, dialogs and their presenter, the scene stack, the scene-level
# back-action handlers, the activity indicator, the standard dialogs and the release of what a screen left.
velmora_library(velmora_scene_kiln
  SOURCES PresentableNode.cpp Presenter.cpp Stack.cpp BackActionHandlers.cpp ActivityIndicator.cpp Dialogs.cpp
    ScreenMemory.cpp
  DEPS velmora_scene velmora_kiln qeth_kiln qeth_kilnstudio qeth_utils kiln_ui kiln_2d kiln_director)
