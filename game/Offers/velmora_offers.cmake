#The timed offers of a play - through : the offer table, the start times with their observers, the
#one - second ticker, the end of offers whose time is up, the record "OffersTimersKey" and the predicates
#that start them.
velmora_library(
    velmora_offers SOURCES Offers.cpp Predicate.cpp
    DEPS kiln_core qeth_billing qeth_system velmora_base velmora_storage velmora_utils)
