# The layer check's own test: a small tree (fixtures/layers) passes as it is, and each deliberate fault
# written into a fresh copy of it fails the check with the line that names it.
#
#   cmake -DVELMORA_ROOT=<repository> -DVELMORA_WORK=<scratch folder> -P tests/cmake/LayerCheckTests.cmake

cmake_minimum_required(VERSION 3.25)

set(fixture ${CMAKE_CURRENT_LIST_DIR}/fixtures/layers)
set(failures)

# Runs the check on a copy of the fixture with each extra argument, "file|line", appended to its file.
function(check_case name expected_result expected_output)
  set(tree ${VELMORA_WORK}/${name})
  file(REMOVE_RECURSE ${tree})
  file(COPY ${fixture}/ DESTINATION ${tree})
  foreach(edit IN LISTS ARGN)
    string(FIND "${edit}" "|" bar)
    string(SUBSTRING "${edit}" 0 ${bar} target_file)
    math(EXPR text_start "${bar} + 1")
    string(SUBSTRING "${edit}" ${text_start} -1 text)
    file(APPEND ${tree}/${target_file} "${text}\n")
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DVELMORA_ROOT=${tree} -DVELMORA_LAYERS=${tree}/Layers.cmake
            -DVELMORA_TARGETS=${tree}/Targets.cmake -P ${VELMORA_ROOT}/cmake/LayerCheck.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # The message is wrapped at spaces; compare it on one line.
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  set(passed TRUE)
  if(expected_result STREQUAL "pass" AND NOT result EQUAL 0)
    set(passed FALSE)
  elseif(expected_result STREQUAL "fail" AND result EQUAL 0)
    set(passed FALSE)
  endif()
  string(FIND "${output}" "${expected_output}" at)
  if(at EQUAL -1)
    set(passed FALSE)
  endif()
  if(passed)
    message(STATUS "ok: ${name}")
  else()
    set(failures ${failures} ${name} PARENT_SCOPE)
    message(STATUS "FAILED: ${name} (expected to ${expected_result} with \"${expected_output}\", got ${result}):\n${output}")
  endif()
endfunction()

check_case(clean_tree pass "layer check: 14 files, 16 includes of the repository, all downward")

check_case(upward_include fail
  "engine/scene/Node.cpp (scene, layer scene) includes engine/top/Console.h (top, layer top), a layer it does not sit on"
  "engine/scene/Node.cpp|#include \"engine/top/Console.h\"")

check_case(upward_include_relative fail
  "engine/runtime/Ref.cpp (runtime, layer runtime) includes engine/scene/Node.h (scene, layer scene)"
  "engine/runtime/Ref.cpp|#include \"../scene/Node.h\"")

check_case(service_header_below_its_from_layer fail
  "engine/core/Value.cpp (core, layer core) includes engine/top/Director.h (top, layer top), a layer it does not sit on"
  "engine/core/Value.cpp|#include \"engine/top/Director.h\"")

check_case(service_header_including_upward fail
  "engine/top/Director.h is a service header, so it includes nothing above runtime, but includes engine/scene/Node.h"
  "engine/top/Director.h|#include \"engine/scene/Node.h\"")

check_case(header_of_no_target fail
  "engine/runtime/Orphan.h belongs to no target: list it in the SOURCES of its target (engine/runtime declares runtime, events)"
  "engine/runtime/Orphan.h|#pragma once")

check_case(folder_of_no_library fail
  "engine/widgets/Button.cpp belongs to no target: engine/widgets declares no library. Write engine/widgets/kiln_widgets.cmake with velmora_library(kiln_widgets LAYER <its layer in cmake/Layers.cmake> SOURCES Button.cpp DEPS <what it uses>)"
  "engine/widgets/Button.cpp|// a button")

check_case(target_of_no_layer fail
  "stray (engine/stray) is in no layer"
  "Targets.cmake|velmora_target(stray FOLDER engine/stray FILES engine/stray/Stray.cpp DEPS UPWARD_DEPS)"
  "engine/stray/Stray.cpp|// stray")

check_case(upward_link fail
  "scene_extra (layer scene_extra_layer) links top (layer top), a layer it does not sit on"
  "Targets.cmake|velmora_target(scene_extra FOLDER engine/scene FILES engine/scene/Extra.cpp DEPS top UPWARD_DEPS)"
  "Layers.cmake|velmora_layer(scene_extra_layer TARGETS scene_extra ON scene)"
  "engine/scene/Extra.cpp|// extra")

check_case(upward_deps_without_service_header fail
  "runtime_extra names scene under UPWARD_DEPS, but scene owns no service header"
  "Targets.cmake|velmora_target(runtime_extra FOLDER engine/runtime FILES engine/runtime/Extra.cpp DEPS UPWARD_DEPS scene)"
  "Layers.cmake|velmora_layer(runtime_extra_layer TARGETS runtime_extra ON runtime)"
  "engine/runtime/Extra.cpp|// extra")

check_case(source_from_a_sibling_folder fail
  "top_extra compiles engine/scene/Camera.cpp from outside its folder engine/top"
  "Targets.cmake|velmora_target(top_extra FOLDER engine/top FILES engine/scene/Camera.cpp DEPS UPWARD_DEPS)"
  "Layers.cmake|velmora_layer(top_extra_layer TARGETS top_extra ON top)"
  "engine/scene/Camera.cpp|// camera")

# A library whose fragment names its layer (LAYER in the manifest) has no row in the table, and is checked
# as one that has: its includes and links, and those of the layers below it that reach up to it.
set(widgets_in_scene "engine/widgets/Button.cpp|#include \"engine/scene/Node.h\"")
macro(widgets_target layer deps)
  set(widgets_target
    "Targets.cmake|velmora_target(widgets FOLDER engine/widgets LAYER ${layer} FILES engine/widgets/Button.cpp DEPS ${deps} UPWARD_DEPS)")
endmacro()

widgets_target(scene scene)
check_case(layer_named_by_the_fragment pass "layer check: 15 files, 17 includes of the repository, all downward"
  "${widgets_target}" "${widgets_in_scene}")

check_case(layer_named_by_the_fragment_upward_include fail
  "engine/widgets/Button.cpp (widgets, layer scene) includes engine/top/Console.h (top, layer top), a layer it does not sit on"
  "${widgets_target}" "${widgets_in_scene}" "engine/widgets/Button.cpp|#include \"engine/top/Console.h\"")

check_case(layer_named_by_the_fragment_included_from_below fail
  "engine/runtime/Ref.cpp (runtime, layer runtime) includes engine/widgets/Button.cpp (widgets, layer scene)"
  "${widgets_target}" "${widgets_in_scene}" "engine/runtime/Ref.cpp|#include \"engine/widgets/Button.cpp\"")

widgets_target(scene "scene top")
check_case(layer_named_by_the_fragment_upward_link fail
  "widgets (layer scene) links top (layer top), a layer it does not sit on"
  "${widgets_target}" "${widgets_in_scene}")

widgets_target(screens scene)
check_case(layer_named_by_the_fragment_unknown fail
  "widgets (engine/widgets) names the layer screens in its fragment, which is no layer of the table"
  "${widgets_target}" "${widgets_in_scene}")

widgets_target(scene scene)
check_case(layer_named_by_the_fragment_and_the_table fail
  "widgets (engine/widgets) names the layer scene in its fragment and is in the table's layer widgets_layer: name it in one place"
  "${widgets_target}" "${widgets_in_scene}" "Layers.cmake|velmora_layer(widgets_layer TARGETS widgets ON scene)")

if(failures)
  message(FATAL_ERROR "layer check tests failed: ${failures}")
endif()
