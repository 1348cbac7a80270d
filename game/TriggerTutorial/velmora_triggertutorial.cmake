# The tutorial's progress as the game model reads it.
velmora_library(velmora_triggertutorial INTERFACE)
