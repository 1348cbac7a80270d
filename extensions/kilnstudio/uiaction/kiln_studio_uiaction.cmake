# The key frames of the older UI actions: move, scale, rotation, tint and fade frames, each turned into
# an engine interval action wrapped in the easing its type names.
velmora_library(kiln_studio_uiaction
  SOURCES
    ActionFrame.cpp
  DEPS kiln_2d)
