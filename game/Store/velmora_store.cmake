#The store as the composition reads it : the billing vocabulary(transactions, the purchase processor and
#its handlers), the pending - purchase queue, the premium - items flags and the store's application context.
velmora_library(velmora_store SOURCES Queue.cpp Billing.h Store.h DEPS kiln_core)
