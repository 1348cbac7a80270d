# The items screen's engine-free half: the state of an item row, the requirement conditions, and the
# screen's window on a play-through with the defaults of its lists.
velmora_library(velmora_itemsscene
  SOURCES State.h IRequirementsFactory.h MappedValue.h GameContext.cpp
  DEPS velmora_base qeth_utils)
