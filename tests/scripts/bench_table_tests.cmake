# The table of current figures: its own test over a small results folder.
if(VELMORA_TESTS)
  add_test(NAME bench_table.self_test
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/bench-table-tests.sh ${CMAKE_SOURCE_DIR}
            ${CMAKE_BINARY_DIR}/bench_table/self_test)
  set_tests_properties(bench_table.self_test PROPERTIES LABELS unit)
endif()
