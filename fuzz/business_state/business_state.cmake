# Only the business sources, so that the target does not depend on the rest of the model.
velmora_fuzz_target(business_state
  SOURCES BusinessStateFuzz.cpp ../../game/Game/Balance.cpp ../../game/Game/Business.cpp
          ../../game/Game/IBusinessManager.cpp ../../game/Game/BusinessManager.cpp
          ../../game/Game/BusinessState.cpp ../../game/Game/BusinessIncomeComponent.cpp
  DEPS velmora_storage velmora_settings velmora_remote qeth_utils)
