# What the main and the triggered tutorials share on the screens: node handles that let go of a node that
# is gone, and the lists frozen while a stage runs.
velmora_library(velmora_tutorial_kiln SOURCES NodeHandle.h ListFreeze.cpp
  DEPS velmora_kiln qeth_kiln kiln_ui kiln_2d)
