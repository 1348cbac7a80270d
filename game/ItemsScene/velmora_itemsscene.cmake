# The items screen's engine-free half: the state of an item row and the values that give it for an item or
# a job, the career hints and the next job's detector, the expenses analyzer, an item's premium price, the
# requirement conditions, and the screen's window on a play-through with the defaults of its lists.
velmora_library(velmora_itemsscene
  SOURCES State.h IRequirementsFactory.h MappedValue.h GameContext.cpp IItemStateValue.h ItemStateValue.cpp
    JobStateValue.cpp CareerHint.cpp HintDetector.cpp NextJobDetector.cpp ExpensesAnalyzer.cpp PremiumPricingValue.cpp
  DEPS velmora_base velmora_model velmora_settings velmora_utils qeth_utils)
