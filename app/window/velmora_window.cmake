# The engine's window on an empty running scene (scripts/run.sh opens it after the benchmarks): the
# library holds the application delegate and the loop, the program only starts it.
velmora_library(velmora_window_app
  SOURCES EngineWindow.cpp
  DEPS kiln_director kiln_view kiln_2d platform_uikit platform_metal platform_uiscreen)

add_executable(velmora_window ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(velmora_window PRIVATE velmora_flags velmora_window_app)
