# The store model: the billing vocabulary as the game reads it, the pending-purchase queue, the store
# record, the premium entitlements and items catalogue, the product grants, the products loader and the
# queue decorators of the purchase chain.
velmora_library(velmora_store
  SOURCES Queue.cpp Catalog.cpp State.cpp Premium.cpp Grants.cpp Decorators.cpp ProductsLoader.cpp Billing.h
    Store.h
  DEPS kiln_core qeth_billing qeth_system qeth_scheduler velmora_base velmora_storage velmora_settings_context)

# The store's composition over the store service's stand-in, with the activity indicator.
velmora_library(velmora_store_kiln
  SOURCES ApplicationContext.cpp IndicatorDecorator.cpp
  DEPS velmora_store qeth_billing_ios platform_storekit platform_foundation velmora_scene_kiln
    velmora_scene_context velmora_application kiln_platform)
