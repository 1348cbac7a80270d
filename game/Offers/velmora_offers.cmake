#The timed offers of a play - through : the offer table, the start times with their observers, the
#one - second ticker, the end of offers whose time is up and the record "OffersTimersKey".
velmora_library(
    velmora_offers SOURCES Offers.cpp DEPS kiln_core qeth_billing qeth_system velmora_base velmora_storage)
