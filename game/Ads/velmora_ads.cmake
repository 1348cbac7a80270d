# The advertising context as the game model uses it.
velmora_library(velmora_ads INTERFACE)
