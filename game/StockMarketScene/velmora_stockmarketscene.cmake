# The stock-market screen's application-scope context: the services, the history rows' pool and the
# texts (coins, signed coins, decimals and times of day).
velmora_library(velmora_stockmarketscene SOURCES ApplicationContext.cpp
  DEPS velmora_application velmora_model velmora_text velmora_kiln qeth_text kiln_2d)
