# The billing interfaces over the store service's stand-in, prices printed with ICU.
find_package(ICU REQUIRED COMPONENTS i18n uc)
velmora_library(qeth_billing_ios SOURCES Store.cpp DEPS qeth_billing platform_storekit kiln_core
  PRIVATE_DEPS ICU::i18n ICU::uc)
