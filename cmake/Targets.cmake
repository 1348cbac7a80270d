# Declaring targets. Paths are relative to the fragment that calls these functions.
#
#   velmora_library(<name> [INTERFACE] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#   velmora_tests(<name> SOURCES ... [DEPS ...])        fixtures: VELMORA_FIXTURES_DIR = ./fixtures
#   velmora_bench(<name> SOURCES ... [DEPS ...])        built in Release, run by scripts/run.sh
#   velmora_fuzz_target(<name> SOURCES ... [DEPS ...])  corpus: ./corpus, replayed by the tests
#
# Every include is rooted at the repository: #include "engine/base/Value.h".

# Relative paths are taken from the calling fragment's folder; absolute ones (from a glob) stay.
macro(velmora_resolve_sources)
  set(_resolved)
  foreach(_source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
    list(APPEND _resolved ${_source})
  endforeach()
  set(ARG_SOURCES ${_resolved})
endmacro()

function(velmora_library name)
  cmake_parse_arguments(ARG "INTERFACE" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  velmora_resolve_sources()
  if(ARG_INTERFACE)
    add_library(${name} INTERFACE ${ARG_SOURCES})
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE velmora_flags ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC velmora_flags ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

function(velmora_tests name)
  if(NOT VELMORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  velmora_resolve_sources()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmora_flags ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VELMORA_FIXTURES_DIR="${CMAKE_CURRENT_LIST_DIR}/fixtures")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS unit ENVIRONMENT "TZ=UTC")
endfunction()

function(velmora_bench name)
  if(NOT VELMORA_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  velmora_resolve_sources()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmora_flags ${ARG_DEPS} benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

if(VELMORA_FUZZ AND NOT TARGET velmora_fuzzers)
  add_custom_target(velmora_fuzzers)
endif()

function(velmora_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  velmora_resolve_sources()
  set(corpus ${CMAKE_CURRENT_LIST_DIR}/corpus)
  if(VELMORA_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE velmora_flags ${ARG_DEPS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(velmora_fuzzers fuzz_${name})
  elseif(VELMORA_TESTS)
    add_executable(fuzz_${name}_replay ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay/ReplayMain.cpp)
    target_link_libraries(fuzz_${name}_replay PRIVATE velmora_flags ${ARG_DEPS})
    add_test(NAME fuzz_replay.${name} COMMAND fuzz_${name}_replay ${corpus})
    set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS fuzz-replay ENVIRONMENT "TZ=UTC")
  endif()
endfunction()
