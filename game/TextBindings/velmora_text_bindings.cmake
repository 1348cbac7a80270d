# The bindings of layouts to the game's texts: the text readers that give labels and text fields the
# language's fonts, and the handlers that set label texts by localization key.
velmora_library(velmora_text_bindings
  SOURCES TextReaders.cpp TextBindings.cpp
  DEPS velmora_text velmora_kilnstudio qeth_kilnstudio qeth_text kiln_studio kiln_ui kiln_2d)
