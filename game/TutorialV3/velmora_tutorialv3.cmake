# The tutorial's progress as the game model reads it, and the main tutorial as the tester instruments
# use it.
velmora_library(velmora_tutorialv3 INTERFACE SOURCES Progress.h Context.h ITutorialContext.h)
