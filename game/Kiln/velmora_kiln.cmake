# The game's UI toolkit on the engine-bound framework: value binders and animated values.
velmora_library(velmora_kiln
  SOURCES ValueBinder.cpp AnimatedValue.h
  DEPS qeth_kiln qeth_utils kiln_2d)
