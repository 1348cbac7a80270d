# The rate-app rules: when to ask, what an answer saves in the "RateApp" record, which page it opens.
velmora_library(velmora_rateapp SOURCES RateApp.cpp DEPS velmora_model velmora_storage)
