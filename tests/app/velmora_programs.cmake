# The programs as a user runs them: the example writes its picture headless; the engine window takes a
# screenshot of its last frame (on an X server of its own); bad arguments are refused with status 2; the game asked
# for a window without a display ends with status 1.
if(VELMORA_TESTS)
  set(velmora_program_test bash ${CMAKE_CURRENT_LIST_DIR}/program-test.sh)
  add_test(NAME velmora_hello.picture
    COMMAND ${velmora_program_test} 0 828x1792 hello.png -- $<TARGET_FILE:velmora_hello> hello.png)
  add_test(NAME velmora_window.bad_arguments
    COMMAND ${velmora_program_test} 2 -- $<TARGET_FILE:velmora_window> --frames none)
  add_test(NAME velmora_window.screenshot
    COMMAND ${velmora_program_test} 0 1242x2688 window.png --
      $<TARGET_FILE:velmora_window> --frames 5 --screenshot window.png)
  add_test(NAME velmora.no_display COMMAND ${velmora_program_test} 1 -- $<TARGET_FILE:velmora> --frames 1)
  set_tests_properties(velmora_hello.picture velmora_window.bad_arguments PROPERTIES
    LABELS unit ENVIRONMENT "TZ=UTC" ENVIRONMENT_MODIFICATION "${VELMORA_TEST_SANITIZER_OPTIONS}")
  set_tests_properties(velmora.no_display PROPERTIES
    LABELS unit ENVIRONMENT "TZ=UTC" ENVIRONMENT_MODIFICATION
      "${VELMORA_TEST_SANITIZER_OPTIONS};DISPLAY=unset:;WAYLAND_DISPLAY=unset:"
    PASS_REGULAR_EXPRESSION "VELMORA: no display: neither DISPLAY nor WAYLAND_DISPLAY is set")
  # A windowed program that ends leaves the session bus's and the X driver's blocks behind, in libraries
  # unloaded by then (the leak report cannot name them): the leak check of our code is the headless tests'.
  set_tests_properties(velmora_window.screenshot PROPERTIES
    LABELS window ENVIRONMENT "TZ=UTC" ENVIRONMENT_MODIFICATION
      "${VELMORA_TEST_SANITIZER_OPTIONS};ASAN_OPTIONS=path_list_append:detect_leaks=0;VELMORA_OWN_DISPLAY=set:1")
endif()
