velmora_tests(platform_metal_tests SOURCES RecordingTests.cpp GLTests.cpp FrameSkipTests.cpp DEPS platform_metal)

# The windowed test runs under a display only: label `window` (the unit run leaves it out, each test on an X
# server of its own). SDL's video start-up leaves D-Bus connection data behind that the leak checker
# cannot attribute; the layer's own objects are leak-checked by the headless tests, which share its code.
if(VELMORA_TESTS)
  add_executable(platform_metal_window_tests ${CMAKE_CURRENT_LIST_DIR}/WindowTests.cpp)
  # X11: the test reads what the X server shows in the window.
  find_package(X11 REQUIRED)
  target_link_libraries(platform_metal_window_tests
    PRIVATE velmora_flags platform_metal GTest::gtest_main SDL2::SDL2 X11::X11)
  velmora_own_display(platform_metal_window_tests)
  gtest_discover_tests(platform_metal_window_tests ${VELMORA_TEST_DISCOVERY}
    PROPERTIES LABELS window
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" ENVIRONMENT_MODIFICATION "VELMORA_OWN_DISPLAY=set:1")
endif()
