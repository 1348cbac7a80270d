#The victory of a play - through : its record and the once - only presentation of the win - game dialog.
velmora_library(velmora_wingame SOURCES Victory.cpp DEPS velmora_storage)
