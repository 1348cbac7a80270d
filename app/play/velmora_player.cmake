# The scripted player: the program driven frame by frame, tapped and sent back through its view, its
# screens written as PNG files (tests/play and the program velmora_play use it).
velmora_library(velmora_player
  SOURCES Player.cpp Session.cpp
  DEPS velmora_app qeth_utils kiln_ui kiln_director platform_uikit platform_filesystem platform_http SDL2::SDL2)
