# The store screen's engine-free model: the product record, the screen's store over its purchase
# processor, its texts, the time-limited products with the record "StoreTimerItemsKey" and
# "StoreTimerDurationsKey", the catalogue of products and sections, and the trigger of the store's
# tutorial.
velmora_library(velmora_storescene
  SOURCES Product.h Store.cpp TextContext.cpp TemporalyItemsManager.cpp Catalogue.cpp StoreTutorialTrigger.cpp
  DEPS velmora_text velmora_settings velmora_settings_context velmora_storage velmora_remote velmora_base velmora_tutorialv3
    qeth_text qeth_utils kiln_core)
