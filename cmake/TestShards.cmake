# Run after a test program is linked (cmake -P): lists its tests and writes the ctest file that runs them in
# shards, each shard one process running at most PER_SHARD of them through GoogleTest's sharding. A test
# process costs a tenth of a second or more to start and stop under the sanitizers (mapping, the leak check
# at exit, the driver's start); most tests take less, so one process per test spent three to four times
# the CPU of the tests themselves.
#
#   PROGRAM, NAME, OUT      the program, the ctest name's stem, the file to write
#   FILTER                  a gtest filter for the tests to shard (optional)
#   PER_SHARD, COST, LABELS how many tests a shard runs, the shards' cost and labels
#   SANITIZER_OPTIONS       added to ASAN_OPTIONS (path_list_append)
#   TMPDIR                  the tests' temporary folder (GoogleTest's TempDir), one per build
foreach(required PROGRAM NAME OUT PER_SHARD COST LABELS TMPDIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "TestShards: ${required} not given")
  endif()
endforeach()

set(list_args --gtest_list_tests)
if(FILTER)
  list(APPEND list_args "--gtest_filter=${FILTER}")
endif()
execute_process(COMMAND "${PROGRAM}" ${list_args}
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

# Test lines are indented below their suite's line; parameterized ones carry a "# GetParam()" comment.
string(REPLACE "\n" ";" lines "${listing}")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^  [^ ]")
    math(EXPR count "${count} + 1")
  endif()
endforeach()

set(body "# Written by cmake/TestShards.cmake after ${NAME} was linked: ${count} tests.\n")
if(count GREATER 0)
  math(EXPR shards "(${count} + ${PER_SHARD} - 1) / ${PER_SHARD}")
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test "${NAME}.${number}of${shards}")
    set(command "\"${PROGRAM}\"")
    if(FILTER)
      string(APPEND command " \"--gtest_filter=${FILTER}\"")
    endif()
    string(APPEND body "add_test(\"${test}\" ${command})\n")
    string(APPEND body "set_tests_properties(\"${test}\" PROPERTIES LABELS \"${LABELS}\" COST ${COST}"
      " ENVIRONMENT \"TZ=UTC;TEST_TMPDIR=${TMPDIR};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}\"")
    if(SANITIZER_OPTIONS)
      string(APPEND body " ENVIRONMENT_MODIFICATION \"${SANITIZER_OPTIONS}\"")
    endif()
    string(APPEND body ")\n")
  endforeach()
endif()
file(WRITE "${OUT}" "${body}")
