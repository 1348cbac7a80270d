# A scheduler whose clock tests advance by hand.
velmora_library(qeth_scheduler_testing INTERFACE DEPS qeth_scheduler)
