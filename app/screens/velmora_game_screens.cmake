# The game's screens for the program (Screens.cpp: the launch layer with its completion, and the
# application's root); the program "velmora" and its scripted session "velmora_play" start on them.
velmora_library(velmora_game_screens
  SOURCES Screens.cpp
  DEPS velmora_app velmora_launch_kiln velmora_scene_context velmora_vibration velmora_remote velmora_remoteserver
    velmora_application_kiln
    velmora_composition platform_ads kiln_director)

add_executable(velmora ${CMAKE_SOURCE_DIR}/app/linux/main.cpp)
target_link_libraries(velmora PRIVATE velmora_flags velmora_game_screens)
velmora_record_links(velmora velmora_game_screens)

add_executable(velmora_play ${CMAKE_SOURCE_DIR}/app/play/main.cpp)
target_link_libraries(velmora_play PRIVATE velmora_flags velmora_game_screens velmora_player)
velmora_record_links(velmora_play velmora_game_screens velmora_player)
