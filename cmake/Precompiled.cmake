# Precompiled headers (VELMORA_PCH): the standard library for every unit and GoogleTest for the tests' own,
# parsed once per group of units that share their flags instead of once per unit. Donor targets
# compile them, one with the instrumented flags of the code under test, two with the harness flags of the
# tests' and the benchmarks' own units; every other target reuses the donor of its group, so a fresh build
# parses these headers three times in all. Only headers from outside the project are precompiled: a change in
# the project rebuilds what it did before, and the header check (which compiles each header alone) still
# finds a header that does not include what it uses; a source that forgets a standard header it uses
# builds here and fails in the release build, which precompiles nothing.

set(velmora_pch_standard <algorithm> <array> <atomic> <chrono> <climits> <cmath> <cstddef> <cstdint> <cstdio>
    <cstdlib> <cstring> <deque> <filesystem> <fstream> <functional> <iterator> <limits> <map> <memory> <mutex>
    <new> <optional> <set> <sstream> <stdexcept> <string> <string_view> <thread> <type_traits> <unordered_map>
    <unordered_set> <utility> <variant> <vector>)

# Whether a target compiles C++ of its own (a library of C sources or of headers only has nothing to reuse).
function(velmora_pch_has_cxx out target)
  get_target_property(sources ${target} SOURCES)
  set(${out} OFF PARENT_SCOPE)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(cpp|cc)$")
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

function(velmora_precompile_headers)
  if(NOT VELMORA_PCH)
    return()
  endif()
  set(donor_source ${CMAKE_BINARY_DIR}/pch/Donor.cpp)
  file(CONFIGURE OUTPUT ${donor_source} CONTENT "// The donor unit of a precompiled header.\n")

  add_library(velmora_pch_code OBJECT ${donor_source})
  target_link_libraries(velmora_pch_code PRIVATE velmora_flags)
  target_precompile_headers(velmora_pch_code PRIVATE ${velmora_pch_standard})
  # Without its timestamp the header's precompiled form is the same on every build, which ccache needs.
  target_compile_options(velmora_pch_code PRIVATE -Xclang -fno-pch-timestamp)

  # The benchmarks' own units: the harness flags without GoogleTest, whose ::testing would clash with the
  # engine's test fixtures' namespace there.
  add_library(velmora_pch_bench OBJECT ${donor_source})
  target_link_libraries(velmora_pch_bench PRIVATE velmora_flags)
  target_compile_options(velmora_pch_bench PRIVATE ${VELMORA_HARNESS_OPTIONS} -Xclang -fno-pch-timestamp)
  set_target_properties(velmora_pch_bench PROPERTIES VELMORA_HARNESS_UNINSTRUMENTED ON)
  target_precompile_headers(velmora_pch_bench PRIVATE ${velmora_pch_standard})

  add_library(velmora_pch_harness OBJECT ${donor_source})
  target_link_libraries(velmora_pch_harness PRIVATE velmora_flags GTest::gmock)
  target_compile_options(velmora_pch_harness PRIVATE ${VELMORA_HARNESS_OPTIONS})
  set_target_properties(velmora_pch_harness PROPERTIES VELMORA_HARNESS_UNINSTRUMENTED ON)
  target_compile_options(velmora_pch_harness PRIVATE -Xclang -fno-pch-timestamp)
  target_precompile_headers(velmora_pch_harness PRIVATE ${velmora_pch_standard} <gtest/gtest.h> <gmock/gmock.h>)

  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR target MATCHES "^velmora_pch_"
       OR target STREQUAL "velmora_header_check")
      continue()
    endif()
    velmora_pch_has_cxx(has_cxx ${target})
    if(NOT has_cxx)
      continue()
    endif()
    # A source with options of its own (no RTTI, a sanitizer check left out) differs from the donor.
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      get_source_file_property(own ${source} COMPILE_OPTIONS)
      if(own)
        set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
    # The donor's flags must be the target's: the harness options mark the tests' own units, the
    # instrumentation the code under test. A test of a header-only layer has both and no donor.
    get_target_property(uninstrumented ${target} VELMORA_HARNESS_UNINSTRUMENTED)
    get_target_property(options ${target} COMPILE_OPTIONS)
    set(harness OFF)
    if(VELMORA_HARNESS_OPTIONS AND options)
      list(GET VELMORA_HARNESS_OPTIONS 0 first)
      if(first IN_LIST options)
        set(harness ON)
      endif()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    set(gtest OFF)
    if(links MATCHES "GTest::")
      set(gtest ON)
    endif()
    if(uninstrumented AND (harness OR NOT VELMORA_HARNESS_OPTIONS) AND gtest)
      target_precompile_headers(${target} REUSE_FROM velmora_pch_harness)
    elseif(uninstrumented AND (harness OR NOT VELMORA_HARNESS_OPTIONS))
      target_precompile_headers(${target} REUSE_FROM velmora_pch_bench)
    elseif(NOT uninstrumented AND NOT harness)
      target_precompile_headers(${target} REUSE_FROM velmora_pch_code)
    endif()
  endforeach()
endfunction()
