#The stock - market screen's application-scope texts: coins, signed coins, decimals and times of day.
velmora_library(
    velmora_stockmarketscene SOURCES ApplicationContext.cpp DEPS velmora_model velmora_text qeth_text)
