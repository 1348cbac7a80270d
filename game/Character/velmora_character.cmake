# The character's portrait: the character atlases and the component that draws the head, body and clothes.
velmora_library(velmora_character
  SOURCES CharacterAtlas.cpp CharacterComponent.cpp
  DEPS velmora_kiln qeth_kiln kiln_2d)
