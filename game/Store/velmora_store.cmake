# The store as the composition reads it: the billing vocabulary (transactions, the purchase processor and
# its handlers), the pending-purchase queue, the premium-items flags and the premium status the play-through
# reads; the store feature supplies the rest.
velmora_library(velmora_store SOURCES Queue.cpp Billing.h Store.h IPremium.h DEPS kiln_core qeth_billing)
