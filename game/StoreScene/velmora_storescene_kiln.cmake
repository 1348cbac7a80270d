# The store screen: sections of product cells in one list, the tab bar, restore and the buy buttons.
velmora_library(velmora_storescene_kiln
  SOURCES StoreScreen.cpp PurchaseProcessor.h
  DEPS velmora_store velmora_text qeth_kiln qeth_kilnstudio kiln_ui kiln_2d)
