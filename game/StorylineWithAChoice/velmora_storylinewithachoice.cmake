# The storyline with a choice: its storyline and node tables, constant data built at program start.
velmora_library(velmora_storylinewithachoice SOURCES Storylines.cpp)
