# The balance information screen's engine-free half: the snapshot record, the summary rows, the texts and
# the balance information's side of a play-through.
velmora_library(
    velmora_balanceinfoscene SOURCES Statistics.cpp BalanceInfoSceneContext.cpp
    DEPS velmora_model velmora_text velmora_fullversion velmora_achievements velmora_store qeth_text qeth_utils)
