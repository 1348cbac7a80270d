# The game's UI toolkit on the engine-bound framework: value binders and animated values, and the
# layout components, canvas and mask below.
set(velmora_kiln_layout_sources
  Creation.h Constraints.cpp AutoLayout.cpp LabelComponents.cpp ShaderComponents.cpp
  ButtonsGroupComponent.cpp ItemComponents.cpp Canvas.cpp MaskComponent.cpp)
velmora_library(velmora_kiln
  SOURCES ValueBinder.cpp AnimatedValue.h ${velmora_kiln_layout_sources}
  DEPS qeth_kiln qeth_kilnstudio qeth_utils qeth_text velmora_text kiln_ui kiln_2d
       ICU::uc)
