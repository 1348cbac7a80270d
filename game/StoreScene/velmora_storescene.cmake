# The store screen's engine-free model: the product record, the screen's store over its purchase
# processor, its texts, the time-limited products with the record "StoreTimerItemsKey" and
# "StoreTimerDurationsKey", and the catalogue of products and sections.
velmora_library(velmora_storescene
  SOURCES Product.h Store.cpp TextContext.cpp TemporalyItemsManager.cpp Catalogue.cpp
  DEPS velmora_text velmora_settings velmora_settings_context velmora_storage velmora_remote velmora_base
    qeth_text qeth_utils kiln_core)
