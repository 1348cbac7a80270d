velmora_tests(kiln_view_tests
  SOURCES
    GLViewTests.cpp
    ApplicationTests.cpp
    GLViewImplTests.cpp
  DEPS kiln_view kiln_director platform_uikit platform_metal platform_uiscreen platform_foundation SDL2::SDL2)

# The engine's window: the application and its display link open it, a frame is drawn and read back.
# Label `window`: the unit run leaves it out, each test on an X server of its own. SDL's video start-up
# leaves D-Bus connection data behind that the leak checker cannot attribute.
if(VELMORA_TESTS)
  add_executable(kiln_view_window_tests ${CMAKE_CURRENT_LIST_DIR}/ViewWindowTests.cpp)
  target_link_libraries(kiln_view_window_tests PRIVATE velmora_flags kiln_startup kiln_view kiln_director platform_uikit
    platform_metal GTest::gtest_main)
  velmora_own_display(kiln_view_window_tests)
  gtest_discover_tests(kiln_view_window_tests ${VELMORA_TEST_DISCOVERY}
    PROPERTIES LABELS window
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" ENVIRONMENT_MODIFICATION "VELMORA_OWN_DISPLAY=set:1")
  velmora_record_links(kiln_view_window_tests kiln_startup kiln_view kiln_director platform_uikit platform_metal)
endif()
