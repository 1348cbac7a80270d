# The binding of the coin balance to layout labels, above the engine-bound framework.
velmora_library(velmora_balance_context
  SOURCES BalanceContext.cpp
  DEPS velmora_model velmora_kiln qeth_kilnstudio qeth_text qeth_utils kiln_ui)
