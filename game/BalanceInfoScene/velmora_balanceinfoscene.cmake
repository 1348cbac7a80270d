#The balance information screen's engine-free half: the snapshot record, the summary rows and the texts.
velmora_library(
    velmora_balanceinfoscene SOURCES Statistics.cpp DEPS velmora_model velmora_text qeth_text qeth_utils)
