# The scripted player (label `play`): the real program headless on the build's bundle, stepped frame by
# frame, tapped and sent back through its view; every screen it visits is written to <build>/screens.
if(VELMORA_TESTS)
  add_library(velmora_play_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/Player.cpp)
  target_link_libraries(velmora_play_harness PUBLIC velmora_flags velmora_app kiln_ui SDL2::SDL2 GTest::gtest)
  target_compile_definitions(velmora_play_harness PUBLIC VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources"
    VELMORA_SCREENS_DIR="${CMAKE_BINARY_DIR}/screens")
  add_dependencies(velmora_play_harness velmora_resources)

  add_executable(velmora_play_tests ${CMAKE_CURRENT_LIST_DIR}/PlayerTests.cpp)
  target_link_libraries(velmora_play_tests PRIVATE velmora_flags velmora_play_harness GTest::gtest_main)
  gtest_discover_tests(velmora_play_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS play ENVIRONMENT "TZ=UTC" ENVIRONMENT_MODIFICATION "${VELMORA_TEST_SANITIZER_OPTIONS}")
  velmora_record_links(velmora_play_tests velmora_play_harness velmora_app kiln_ui)
endif()

# The same in an SDL window: label `window` (the test command runs it under Xvfb). SDL's video start-up
# leaves D-Bus connection data behind that the leak checker cannot attribute.
if(VELMORA_TESTS)
  add_executable(velmora_play_window_tests ${CMAKE_CURRENT_LIST_DIR}/PlayerTests.cpp)
  target_compile_definitions(velmora_play_window_tests PRIVATE VELMORA_PLAY_IN_WINDOW)
  target_link_libraries(velmora_play_window_tests PRIVATE velmora_flags velmora_play_harness GTest::gtest_main)
  gtest_discover_tests(velmora_play_window_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "window."
    PROPERTIES LABELS window ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  velmora_record_links(velmora_play_window_tests velmora_play_harness velmora_app kiln_ui)
endif()
