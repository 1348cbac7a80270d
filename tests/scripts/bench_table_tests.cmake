# The table of current figures: its own test over a small results folder, and the check that bench/README.md
# holds what it prints from bench/results/.
if(VELMORA_TESTS)
  add_test(NAME bench_table.self_test
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/bench-table-tests.sh ${CMAKE_SOURCE_DIR}
            ${CMAKE_BINARY_DIR}/bench_table/self_test)
  add_test(NAME bench_table_check
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/bench-table.sh --check ${CMAKE_SOURCE_DIR}/bench/README.md)
  set_tests_properties(bench_table.self_test bench_table_check PROPERTIES LABELS unit)
endif()
