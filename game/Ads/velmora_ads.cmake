# The advertising context as the game model uses it, and its trigger on returns to the application.
velmora_library(velmora_ads SOURCES InterstitialAppResumeTrigger.cpp DEPS velmora_base qeth_system)
