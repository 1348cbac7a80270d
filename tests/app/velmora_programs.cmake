# The programs as a user runs them: the example writes its picture headless; the engine window takes a
# screenshot of its last frame (under a display); bad arguments are refused with status 2.
if(VELMORA_TESTS)
  set(velmora_program_test bash ${CMAKE_CURRENT_LIST_DIR}/program-test.sh)
  add_test(NAME velmora_hello.picture
    COMMAND ${velmora_program_test} 0 828x1792 hello.png -- $<TARGET_FILE:velmora_hello> hello.png)
  add_test(NAME velmora_window.bad_arguments
    COMMAND ${velmora_program_test} 2 -- $<TARGET_FILE:velmora_window> --frames none)
  add_test(NAME velmora_window.screenshot
    COMMAND ${velmora_program_test} 0 1242x2688 window.png --
      $<TARGET_FILE:velmora_window> --frames 5 --screenshot window.png)
  set_tests_properties(velmora_hello.picture velmora_window.bad_arguments PROPERTIES
    LABELS unit ENVIRONMENT "TZ=UTC" ENVIRONMENT_MODIFICATION "${VELMORA_TEST_SANITIZER_OPTIONS}")
  set_tests_properties(velmora_window.screenshot PROPERTIES
    LABELS window ENVIRONMENT "TZ=UTC" ENVIRONMENT_MODIFICATION "${VELMORA_TEST_SANITIZER_OPTIONS}")
endif()
