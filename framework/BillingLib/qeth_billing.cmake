# The billing vocabulary: configuration, products, prices, transaction reports, processors and lists.
velmora_library(qeth_billing SOURCES Billing.cpp DEPS qeth_text qeth_utils velmora_base)
