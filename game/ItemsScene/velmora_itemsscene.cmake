# The items screen's engine-free vocabulary: the state of an item row.
velmora_library(velmora_itemsscene INTERFACE SOURCES State.h)
