# What the content tables and the game model count in: coins, the health and happiness parameters,
# levels and properties, the item categories with their names, step functions and values made of
# functions.
velmora_library(velmora_quantities SOURCES ItemCategory.cpp DEPS velmora_base qeth_utils)
