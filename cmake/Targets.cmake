# Declaring targets. Paths are relative to the fragment that calls these functions.
#
#   velmora_library(<name> [INTERFACE] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...] [UPWARD_DEPS ...])
#   velmora_tests(<name> SOURCES ... [DEPS ...] [SEPARATE <gtest filter>])  fixtures: VELMORA_FIXTURES_DIR
#   velmora_bench(<name> SOURCES ... [DEPS ...])        built in Release, run by scripts/run.sh
#   velmora_fuzz_target(<name> SOURCES ... [DEPS ...])  corpus: ./corpus, replayed by the tests
#
# Every include is rooted at the repository: #include "engine/base/Value.h". A library's SOURCES also
# list its headers that have no source of the same name, so the layer check knows their target.
# UPWARD_DEPS names the director's target for a lower engine layer that calls into its two service
# headers: it is linked (the static-library cycle resolves at link time) but is no layer dependency.
# Each library gets the aliases velmora::<name> and, for the engine's, kiln::<name without kiln_>.
# Every name under DEPS that is not an imported target must be declared somewhere (checked at the end
# of the configuration by velmora_finish_targets).

# Relative paths are taken from the calling fragment's folder; absolute ones (from a glob) stay.
macro(velmora_resolve_sources)
  set(_resolved)
  foreach(_source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY ${CMAKE_CURRENT_LIST_DIR} NORMALIZE)
    list(APPEND _resolved ${_source})
  endforeach()
  set(ARG_SOURCES ${_resolved})
endmacro()

# Arguments that no keyword took are a misspelt keyword or a missing one: fail instead of dropping them.
macro(velmora_refuse_unparsed kind name)
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${kind}(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS} "
                        "(in ${CMAKE_CURRENT_LIST_FILE})")
  endif()
endmacro()

# Remembers what a target links, so that names which never became targets are reported.
function(velmora_record_links name)
  set_property(GLOBAL APPEND PROPERTY VELMORA_LINKED_TARGETS ${name})
  set_property(GLOBAL PROPERTY VELMORA_LINKS_${name} ${ARGN})
  set_property(GLOBAL PROPERTY VELMORA_FRAGMENT_${name} ${CMAKE_CURRENT_LIST_FILE})
endfunction()

function(velmora_library name)
  cmake_parse_arguments(ARG "INTERFACE" "" "SOURCES;DEPS;PRIVATE_DEPS;UPWARD_DEPS" ${ARGN})
  velmora_refuse_unparsed(velmora_library ${name})
  velmora_resolve_sources()
  if(ARG_INTERFACE)
    if(ARG_PRIVATE_DEPS OR ARG_UPWARD_DEPS)
      message(FATAL_ERROR "velmora_library(${name}): an INTERFACE library has only DEPS")
    endif()
    add_library(${name} INTERFACE ${ARG_SOURCES})
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE velmora_flags ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC velmora_flags ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} ${ARG_UPWARD_DEPS})
  endif()
  add_library(velmora::${name} ALIAS ${name})
  if(name MATCHES "^kiln_(.+)$")
    add_library(kiln::${CMAKE_MATCH_1} ALIAS ${name})
  endif()
  velmora_record_links(${name} ${ARG_DEPS} ${ARG_PRIVATE_DEPS} ${ARG_UPWARD_DEPS})

  # What the layer check reads: the fragment's folder, the files and the three kinds of links.
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_LIST_DIR BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE folder)
  set(files)
  foreach(source IN LISTS ARG_SOURCES)
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
    list(APPEND files ${source})
  endforeach()
  set(entry "velmora_target(${name} FOLDER ${folder}\n  FILES ${files}\n  DEPS ${ARG_DEPS} ${ARG_PRIVATE_DEPS}\n")
  string(APPEND entry "  UPWARD_DEPS ${ARG_UPWARD_DEPS})\n")
  set_property(GLOBAL APPEND_STRING PROPERTY VELMORA_LAYER_MANIFEST "${entry}")
endfunction()

# Every test runs in UTC. The sanitizer runtime's interception of __tls_get_addr can record a garbage
# range for a dynamically loaded library's thread-local block (the graphics driver's, on this glibc), and
# the leak checker then crashes at exit scanning it. Without the interception such blocks are not scanned:
# a pointer kept only there would be reported as a leak, so no leak can hide behind the setting. The option
# is added to whatever ASAN_OPTIONS the caller has set.
set(VELMORA_TEST_SANITIZER_OPTIONS "ASAN_OPTIONS=path_list_append:intercept_tls_get_addr=0")

function(velmora_tests name)
  if(NOT VELMORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SEPARATE" "SOURCES;DEPS" ${ARGN})
  velmora_refuse_unparsed(velmora_tests ${name})
  velmora_resolve_sources()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmora_flags ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VELMORA_FIXTURES_DIR="${CMAKE_CURRENT_LIST_DIR}/fixtures")
  # Tests matching SEPARATE (a gtest filter) are left for the fragment to discover with its own properties.
  set(filter)
  if(ARG_SEPARATE)
    set(filter TEST_FILTER "-${ARG_SEPARATE}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST ${filter}
    PROPERTIES LABELS unit ENVIRONMENT "TZ=UTC" ENVIRONMENT_MODIFICATION "${VELMORA_TEST_SANITIZER_OPTIONS}")
  velmora_record_links(${name} ${ARG_DEPS})
endfunction()

function(velmora_bench name)
  if(NOT VELMORA_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  velmora_refuse_unparsed(velmora_bench ${name})
  velmora_resolve_sources()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmora_flags ${ARG_DEPS} benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  velmora_record_links(${name} ${ARG_DEPS})
endfunction()

if(VELMORA_FUZZ AND NOT TARGET velmora_fuzzers)
  add_custom_target(velmora_fuzzers)
endif()

function(velmora_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  velmora_refuse_unparsed(velmora_fuzz_target ${name})
  velmora_resolve_sources()
  set(corpus ${CMAKE_CURRENT_LIST_DIR}/corpus)
  if(VELMORA_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/support/SanitizerOptions.cpp)
    target_link_libraries(fuzz_${name} PRIVATE velmora_flags ${ARG_DEPS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(velmora_fuzzers fuzz_${name})
    velmora_record_links(fuzz_${name} ${ARG_DEPS})
  elseif(VELMORA_TESTS)
    add_executable(fuzz_${name}_replay ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay/ReplayMain.cpp)
    target_link_libraries(fuzz_${name}_replay PRIVATE velmora_flags ${ARG_DEPS})
    add_test(NAME fuzz_replay.${name} COMMAND fuzz_${name}_replay ${corpus})
    set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS fuzz-replay ENVIRONMENT "TZ=UTC"
      ENVIRONMENT_MODIFICATION "${VELMORA_TEST_SANITIZER_OPTIONS}")
    velmora_record_links(fuzz_${name}_replay ${ARG_DEPS})
  endif()
endfunction()

# Called once every fragment is in: a linked name that is neither a target nor a library file option
# (a path, -l..., a generator expression) is a misspelt target, which CMake would pass to the linker
# as "-l<name>" and report much later, if at all. Then writes the manifest the layer check reads and,
# with tests, registers the check.
function(velmora_finish_targets)
  get_property(linking GLOBAL PROPERTY VELMORA_LINKED_TARGETS)
  foreach(name IN LISTS linking)
    get_property(links GLOBAL PROPERTY VELMORA_LINKS_${name})
    foreach(link IN LISTS links)
      if(NOT TARGET ${link} AND NOT link MATCHES "^(-|\\$<|/)")
        get_property(fragment GLOBAL PROPERTY VELMORA_FRAGMENT_${name})
        message(FATAL_ERROR "${name} links \"${link}\", which is no target (in ${fragment})")
      endif()
    endforeach()
  endforeach()

  get_property(manifest GLOBAL PROPERTY VELMORA_LAYER_MANIFEST)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layers/Targets.cmake
       CONTENT "# Written by the configuration: every library, its folder, files and links.\n${manifest}"
       @ONLY)
  if(VELMORA_TESTS)
    add_test(NAME layer_check
      COMMAND ${CMAKE_COMMAND} -DVELMORA_ROOT=${CMAKE_SOURCE_DIR}
              -DVELMORA_LAYERS=${CMAKE_SOURCE_DIR}/cmake/Layers.cmake
              -DVELMORA_TARGETS=${CMAKE_BINARY_DIR}/layers/Targets.cmake
              -P ${CMAKE_SOURCE_DIR}/cmake/LayerCheck.cmake)
    add_test(NAME layer_check.self_test
      COMMAND ${CMAKE_COMMAND} -DVELMORA_ROOT=${CMAKE_SOURCE_DIR}
              -DVELMORA_WORK=${CMAKE_BINARY_DIR}/layers/self_test
              -P ${CMAKE_SOURCE_DIR}/tests/cmake/LayerCheckTests.cmake)
    add_test(NAME format_check COMMAND bash ${CMAKE_SOURCE_DIR}/tools/checks/format-check.sh ${CMAKE_SOURCE_DIR})
    set_tests_properties(layer_check layer_check.self_test format_check PROPERTIES LABELS unit)
  endif()
endfunction()
