#The death - years warning 's engine-free half: the remaining-life watcher, its texts and the video reward.
velmora_library(velmora_deathyearsdialog SOURCES MessageTrigger.cpp DEPS velmora_model velmora_text)
