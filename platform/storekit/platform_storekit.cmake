# The store service's stand-in: products from the bundle configuration, payments, restores and the
# unfinished transactions, kept in the writable folder. No payment is taken.
find_library(VELMORA_UUID_LIBRARY uuid REQUIRED)
velmora_library(platform_storekit SOURCES PaymentQueue.cpp PRIVATE_DEPS platform_filesystem ${VELMORA_UUID_LIBRARY})
