# The main tutorial's overlays: the shadow, the start panel and start layer, the message layer and its
# panels, the screen's tutorial layer with its highlighter, blocker and pointer, the dialog tutorial
# layer, and the vocabulary of the tutorial layouts.
velmora_library(velmora_tutorialv3_layer
  SOURCES OverlayContext.cpp Shadow.cpp MessageLayer.cpp Layer.cpp DialogLayer.cpp OverlayNodes.cpp WeakNode.h
  DEPS velmora_tutorial_kiln velmora_base velmora_scene_context velmora_scene_kiln velmora_kiln velmora_character velmora_text qeth_kiln
    qeth_kilnstudio qeth_utils kiln_2d kiln_ui)
