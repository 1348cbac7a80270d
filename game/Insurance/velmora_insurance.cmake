# The last-chance dialog's factory as the game model uses it.
velmora_library(velmora_insurance INTERFACE SOURCES DialogFactory.h DEPS velmora_model)
