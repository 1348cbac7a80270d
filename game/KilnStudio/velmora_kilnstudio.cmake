# The game's layout-file helpers: the parsers of layout handler arguments.
velmora_library(velmora_kilnstudio SOURCES HandlerArguments.cpp)
