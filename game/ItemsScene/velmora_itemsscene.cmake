# The items screen's engine-free half: the state of an item row and the values that give it for an item or
# a job, the requirement conditions, and the screen's window on a play-through with the defaults of its
# lists.
velmora_library(velmora_itemsscene
  SOURCES State.h IRequirementsFactory.h MappedValue.h GameContext.cpp IItemStateValue.h ItemStateValue.cpp
    JobStateValue.cpp
  DEPS velmora_base velmora_model velmora_utils qeth_utils)
