# This folder, for the scripts the build runs.
set(VELMORA_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/HeaderCheck.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Precompiled.cmake)

# Declaring targets. Paths are relative to the fragment that calls these functions.
#
#   velmora_library(<name> [INTERFACE] [LAYER <layer>] [FEATURE] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...]
#                   [UPWARD_DEPS ...])
#   velmora_link_features(<library>)                  links every FEATURE library, once all are declared
#   velmora_tests(<name> SOURCES ... [DEPS ...] [SEPARATE <gtest filter>])  fixtures: VELMORA_FIXTURES_DIR
#   velmora_bench(<name> SOURCES ... [DEPS ...])        built with the tests too; run by scripts/run.sh
#   velmora_fuzz_target(<name> SOURCES ... [DEPS ...])  corpus: ./corpus, replayed by the tests
#   velmora_program(<name> SOURCES ... [DEPS ...])      a program of app/, layer-checked as a library is
#
# A test, benchmark or fuzz target that reaches the director also links the engine's start-up
# (kiln_startup), which the shared fixtures of tests/, bench/support and fuzz/support stand on.
# VELMORA_HARNESS_OPTIONS go to the tests' and benchmarks' own sources after the build type's flags: the
# test preset compiles them at -O0 without debug information, which halves their compile time (they are
# mostly assertions; a failure names its file and line without it), while the code under test keeps -O1
# -g1. VELMORA_TEST_UNITY_BATCH test sources of a target compile as one unit (the test preset: 64, so each
# program's tests are one), which saves parsing the same headers and emitting the same templates again;
# names at file scope of the tests of one target must then differ.
#
# Every include is rooted at the repository: #include "engine/base/Value.h". A library's SOURCES also
# list its headers that have no source of the same name, so the layer check knows their target.
# UPWARD_DEPS names the director's target for a lower engine layer that calls into its two service
# headers: it is linked (the static-library cycle resolves at link time) but is no layer dependency.
# Each library gets the aliases velmora::<name> and, for the engine's, kiln::<name without kiln_>.
# LAYER names the library's layer of cmake/Layers.cmake from its own fragment, instead of a name in the
# table's row (the layer check reads both). FEATURE marks a feature the composition installs: the library
# that calls velmora_link_features (the composition root) links it, so a new feature is linked without an
# edit of the composition's fragment. The links are made in velmora_finish_targets, after every fragment.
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
  cmake_parse_arguments(ARG "INTERFACE;FEATURE" "LAYER" "SOURCES;DEPS;PRIVATE_DEPS;UPWARD_DEPS" ${ARGN})
  velmora_refuse_unparsed(velmora_library ${name})
  velmora_resolve_sources()
  if(ARG_INTERFACE)
    if(ARG_PRIVATE_DEPS OR ARG_UPWARD_DEPS OR ARG_FEATURE)
      message(FATAL_ERROR "velmora_library(${name}): an INTERFACE library has only DEPS and is no FEATURE")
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
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${name})
  if(name MATCHES "^kiln_(.+)$")
    add_library(kiln::${CMAKE_MATCH_1} ALIAS ${name})
  endif()
  velmora_record_links(${name} ${ARG_DEPS} ${ARG_PRIVATE_DEPS} ${ARG_UPWARD_DEPS})
  if(ARG_FEATURE)
    set_property(GLOBAL APPEND PROPERTY VELMORA_FEATURES ${name})
  endif()

  velmora_manifest_entry(${name} "${ARG_SOURCES}" "${ARG_DEPS};${ARG_PRIVATE_DEPS}" "${ARG_UPWARD_DEPS}"
    "${ARG_LAYER}")
endfunction()

# The library links every FEATURE library. Called from its fragment; the links are made at the end of the
# configuration, when every fragment has declared its libraries, whatever the order of the fragments.
function(velmora_link_features name)
  set_property(GLOBAL APPEND PROPERTY VELMORA_FEATURE_LINKERS ${name})
endfunction()

# What the layer check reads of a target: the fragment's folder, the files, the links and the layer its
# fragment names. Written out by velmora_finish_targets, with the links made there.
function(velmora_manifest_entry name sources deps upward layer)
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_LIST_DIR BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE folder)
  set(files)
  foreach(source IN LISTS sources)
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
    list(APPEND files ${source})
  endforeach()
  set(head "velmora_target(${name} FOLDER ${folder}")
  if(layer)
    string(APPEND head " LAYER ${layer}")
  endif()
  set_property(GLOBAL APPEND PROPERTY VELMORA_MANIFEST_TARGETS ${name})
  set_property(GLOBAL PROPERTY VELMORA_MANIFEST_HEAD_${name} "${head}\n  FILES ${files}")
  set_property(GLOBAL PROPERTY VELMORA_MANIFEST_DEPS_${name} ${deps})
  set_property(GLOBAL PROPERTY VELMORA_MANIFEST_UPWARD_${name} ${upward})
endfunction()

# The links of velmora_link_features: each linker links every feature (but itself), for the build, the
# check of linked names below and the manifest.
function(velmora_link_feature_libraries)
  get_property(features GLOBAL PROPERTY VELMORA_FEATURES)
  get_property(linkers GLOBAL PROPERTY VELMORA_FEATURE_LINKERS)
  foreach(name IN LISTS linkers)
    if(NOT TARGET ${name})
      message(FATAL_ERROR "velmora_link_features(${name}): ${name} is no target")
    endif()
    set(linked ${features})
    list(REMOVE_ITEM linked ${name})
    if(NOT linked)
      continue()
    endif()
    target_link_libraries(${name} PUBLIC ${linked})
    set_property(GLOBAL APPEND PROPERTY VELMORA_LINKS_${name} ${linked})
    set_property(GLOBAL APPEND PROPERTY VELMORA_MANIFEST_DEPS_${name} ${linked})
  endforeach()
endfunction()

# A program of the layered folders (app/): an executable whose files and links the layer check reads as
# it reads a library's.
function(velmora_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  velmora_refuse_unparsed(velmora_program ${name})
  velmora_resolve_sources()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmora_flags ${ARG_DEPS})
  velmora_record_links(${name} ${ARG_DEPS})
  velmora_manifest_entry(${name} "${ARG_SOURCES}" "${ARG_DEPS}" "" "")
endfunction()

# Every test runs in UTC. The sanitizer runtime's interception of __tls_get_addr can record a garbage
# range for a dynamically loaded library's thread-local block (the graphics driver's, on this glibc), and
# the leak checker then crashes at exit scanning it. Without the interception such blocks are not scanned:
# a pointer kept only there would be reported as a leak, so no leak can hide behind the setting. The option
# is added to whatever ASAN_OPTIONS the caller has set.
set(VELMORA_TEST_SANITIZER_OPTIONS "ASAN_OPTIONS=path_list_append:intercept_tls_get_addr=0")
# A test program's tests are listed when it is linked, beside the rest of the build, not one program after
# another when ctest starts; a loaded machine may take its time.
set(VELMORA_TEST_DISCOVERY DISCOVERY_MODE POST_BUILD DISCOVERY_TIMEOUT 120)
# A fresh build's ctest knows no times of earlier runs: it starts the tests with a cost first, the highest
# first, and the rest in their order. Tests that take seconds get this one (the scripted visits more), so
# that none of them starts last and ends the run alone.
set(VELMORA_LONG_TEST_COST 20)

# A program's unit tests run in shards of this many tests, one process each (cmake/TestShards.cmake);
# the shards of a LONG program hold fewer, so that no shard ends the run alone.
set(VELMORA_TESTS_PER_SHARD 16)
set(VELMORA_LONG_TESTS_PER_SHARD 4)

# The unit tests' temporary folder (GoogleTest's TempDir): the build's own, so that two builds' tests on
# one machine do not share the fixed names their fixtures use below it.
set(VELMORA_TEST_TMPDIR ${CMAKE_BINARY_DIR}/tmp)
file(MAKE_DIRECTORY ${VELMORA_TEST_TMPDIR})

# The shards are written when the program is linked; until then its one test fails as not built.
function(velmora_test_shards name per_shard cost filter)
  set(shards ${CMAKE_CURRENT_BINARY_DIR}/${name}_shards.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include} "if(EXISTS \"${shards}\")\n  include(\"${shards}\")\nelse()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D NAME=${name} -D OUT=${shards}
      -D FILTER=${filter} -D PER_SHARD=${per_shard} -D COST=${cost} -D LABELS=unit
      -D SANITIZER_OPTIONS=${VELMORA_TEST_SANITIZER_OPTIONS} -D TMPDIR=${VELMORA_TEST_TMPDIR} -P ${VELMORA_CMAKE_DIR}/TestShards.cmake
    BYPRODUCTS ${shards} VERBATIM)
endfunction()

# The release check (tests/base/ReleaseCheck.cpp), linked into every test program: a service that a
# released play-through owned and that outlives the test is held by a reference cycle, and fails the test.
function(velmora_link_release_check name)
  if(NOT TARGET velmora_release_check)
    add_library(velmora_release_check OBJECT ${CMAKE_SOURCE_DIR}/tests/base/ReleaseCheck.cpp)
    target_compile_options(velmora_release_check PRIVATE ${VELMORA_HARNESS_OPTIONS})
    set_target_properties(velmora_release_check PROPERTIES VELMORA_HARNESS_UNINSTRUMENTED ON)
    target_link_libraries(velmora_release_check PRIVATE velmora_flags velmora_base GTest::gtest)
  endif()
  target_link_libraries(${name} PRIVATE velmora_release_check)
endfunction()

function(velmora_tests name)
  if(NOT VELMORA_TESTS)
    return()
  endif()
  # LONG: the program holds tests that take seconds (see VELMORA_LONG_TEST_COST). ALONE: each test needs a
  # process of its own (it counts on what a process starts with, such as the classes registered at start,
  # which a director's teardown clears).
  cmake_parse_arguments(ARG "LONG;ALONE" "SEPARATE" "SOURCES;DEPS" ${ARGN})
  velmora_refuse_unparsed(velmora_tests ${name})
  velmora_resolve_sources()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VELMORA_HARNESS_OPTIONS})
  if(VELMORA_TEST_UNITY_BATCH GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELMORA_TEST_UNITY_BATCH})
    # A test file included into a unit is no header: its fixtures in an anonymous namespace are fine.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  target_link_libraries(${name} PRIVATE velmora_flags ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  velmora_link_release_check(${name})
  set_property(GLOBAL APPEND PROPERTY VELMORA_TEST_TARGETS ${name})
  target_compile_definitions(${name} PRIVATE VELMORA_FIXTURES_DIR="${CMAKE_CURRENT_LIST_DIR}/fixtures")
  # Tests matching SEPARATE (a gtest filter) are left for the fragment to discover with its own properties.
  set(filter)
  if(ARG_SEPARATE)
    set(filter "-${ARG_SEPARATE}")
  endif()
  set_property(GLOBAL APPEND PROPERTY VELMORA_HARNESS_TARGETS ${name})
  set(cost 0)
  set(per_shard ${VELMORA_TESTS_PER_SHARD})
  if(ARG_LONG)
    set(cost ${VELMORA_LONG_TEST_COST})
    set(per_shard ${VELMORA_LONG_TESTS_PER_SHARD})
  endif()
  if(ARG_ALONE)
    if(filter)
      set(filter TEST_FILTER ${filter})
    endif()
    gtest_discover_tests(${name} ${VELMORA_TEST_DISCOVERY} ${filter} PROPERTIES LABELS unit COST ${cost}
      ENVIRONMENT "TZ=UTC;TEST_TMPDIR=${VELMORA_TEST_TMPDIR}"
      ENVIRONMENT_MODIFICATION "${VELMORA_TEST_SANITIZER_OPTIONS}")
  else()
    velmora_test_shards(${name} ${per_shard} ${cost} "${filter}")
  endif()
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
  target_compile_options(${name} PRIVATE ${VELMORA_HARNESS_OPTIONS})
  target_link_libraries(${name} PRIVATE velmora_flags ${ARG_DEPS} benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES VELMORA_HARNESS_UNINSTRUMENTED ON)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  set_property(GLOBAL APPEND PROPERTY VELMORA_HARNESS_TARGETS ${name})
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
    set_property(GLOBAL APPEND PROPERTY VELMORA_HARNESS_TARGETS fuzz_${name})
    velmora_record_links(fuzz_${name} ${ARG_DEPS})
  elseif(VELMORA_TESTS)
    # The replay driver is compiled once for every target.
    if(NOT TARGET velmora_fuzz_replay_main)
      add_library(velmora_fuzz_replay_main OBJECT ${CMAKE_SOURCE_DIR}/fuzz/replay/ReplayMain.cpp)
      target_link_libraries(velmora_fuzz_replay_main PRIVATE velmora_flags)
    endif()
    add_executable(fuzz_${name}_replay ${ARG_SOURCES})
    target_link_libraries(fuzz_${name}_replay PRIVATE velmora_flags velmora_fuzz_replay_main ${ARG_DEPS})
    add_test(NAME fuzz_replay.${name} COMMAND fuzz_${name}_replay ${corpus})
    set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS fuzz-replay ENVIRONMENT "TZ=UTC"
      ENVIRONMENT_MODIFICATION "${VELMORA_TEST_SANITIZER_OPTIONS}" COST ${VELMORA_LONG_TEST_COST})
    set_property(GLOBAL APPEND PROPERTY VELMORA_HARNESS_TARGETS fuzz_${name}_replay)
    velmora_record_links(fuzz_${name}_replay ${ARG_DEPS})
  endif()
endfunction()

# Every name the given targets link, directly or through the recorded links of what they link.
function(velmora_reached_links out)
  set(pending)
  foreach(name IN LISTS ARGN)
    get_property(links GLOBAL PROPERTY VELMORA_LINKS_${name})
    list(APPEND pending ${links})
  endforeach()
  set(seen)
  while(pending)
    list(POP_FRONT pending link)
    if(link IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${link})
    get_property(more GLOBAL PROPERTY VELMORA_LINKS_${link})
    list(APPEND pending ${more})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Called once every fragment is in: a linked name that is neither a target nor a library file option
# (a path, -l..., a generator expression) is a misspelt target, which CMake would pass to the linker
# as "-l<name>" and report much later, if at all. Then writes the manifest the layer check reads and,
# with tests, registers the check.
function(velmora_finish_targets)
  velmora_link_feature_libraries()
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

  # Harness targets that reach the director get the start-up.
  if(TARGET kiln_startup)
    get_property(harnesses GLOBAL PROPERTY VELMORA_HARNESS_TARGETS)
    foreach(name IN LISTS harnesses)
      velmora_reached_links(seen ${name})
      if("kiln_director" IN_LIST seen AND NOT "kiln_startup" IN_LIST seen)
        target_link_libraries(${name} PRIVATE kiln_startup)
      endif()
    endforeach()
  endif()

  # The tests' own units are not instrumented, but for the tests of a header-only layer, which compile the
  # code they test in their own units (cmake/Flags.cmake).
  get_property(tests GLOBAL PROPERTY VELMORA_TEST_TARGETS)
  foreach(name IN LISTS tests)
    string(REGEX REPLACE "_tests$" "" tested ${name})
    set(type "")
    if(TARGET ${tested})
      get_target_property(type ${tested} TYPE)
    endif()
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      set_target_properties(${name} PROPERTIES VELMORA_HARNESS_UNINSTRUMENTED ON)
    endif()
  endforeach()

  velmora_precompile_headers()

  set(manifest)
  get_property(manifest_targets GLOBAL PROPERTY VELMORA_MANIFEST_TARGETS)
  foreach(name IN LISTS manifest_targets)
    get_property(head GLOBAL PROPERTY VELMORA_MANIFEST_HEAD_${name})
    get_property(deps GLOBAL PROPERTY VELMORA_MANIFEST_DEPS_${name})
    get_property(upward GLOBAL PROPERTY VELMORA_MANIFEST_UPWARD_${name})
    list(JOIN deps " " deps)
    list(JOIN upward " " upward)
    string(APPEND manifest "${head}\n  DEPS ${deps}\n  UPWARD_DEPS ${upward})\n")
  endforeach()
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
    add_test(NAME rules_check COMMAND bash ${CMAKE_SOURCE_DIR}/tools/checks/rules-check.sh ${CMAKE_SOURCE_DIR})
    add_test(NAME rules_check.self_test
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/checks/rules-check-tests.sh ${CMAKE_SOURCE_DIR}
              ${CMAKE_BINARY_DIR}/rules/self_test)
    set_tests_properties(layer_check layer_check.self_test format_check rules_check rules_check.self_test
      PROPERTIES LABELS unit)
    # The checks read the whole tree: started first, they do not end the run alone.
    set_tests_properties(format_check rules_check PROPERTIES COST ${VELMORA_LONG_TEST_COST})
    velmora_header_check()
  endif()
endfunction()

# Programs that read the bundle when they run: their links wait for it, their units do not (a dependency on
# the bundle's target would hold every unit of the program until the bundle program has run).
set(VELMORA_BUNDLE_STAMP ${CMAKE_BINARY_DIR}/CMakeFiles/velmora_resources.stamp)
function(velmora_needs_bundle)
  foreach(target IN LISTS ARGN)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VELMORA_BUNDLE_STAMP})
  endforeach()
endfunction()

# A program (where it is built) that loads the layouts of the bundle the build makes, from VELMORA_BUNDLE_DIR.
function(velmora_reads_bundle target)
  if(TARGET ${target})
    velmora_needs_bundle(${target})
    target_compile_definitions(${target} PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
  endif()
endfunction()

# A windowed test program that starts an X server of its own when VELMORA_OWN_DISPLAY is set (or the visits'
# VELMORA_PLAY_IN_WINDOW is "own"), so window tests run in parallel with everything else.
function(velmora_own_display binary)
  target_sources(${binary} PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/uikit/OwnDisplay.cpp)
endfunction()
