# Every header of the tree compiles on its own. A header whose source of the same name is compiled alone
# (not several to a unit, as the tests are) is shown to by that compile: the rules check makes every such
# source include its own header first. Each other header gets one generated source that includes it twice
# (the second include shows the guard), and the object library velmora_header_check checks them all with
# the project's warnings and -Werror. The sources are rewritten only when their text changes, so a warm
# build checks again only the headers that changed or whose includes did.
#
# Headers are checked with the include paths and definitions of every library, the test framework and
# the benchmark library: the check is that a header includes what it uses, not which target may use it
# (the layer check sees to that). They are only parsed (-fsyntax-only, through tools/checks/syntax-only.sh,
# which leaves an empty object for the build's bookkeeping), without sanitizers, which find nothing in a
# file of declarations.

function(velmora_header_check)
  set(globs)
  foreach(folder app base bench engine extensions framework fuzz game platform tests tools)
    list(APPEND globs ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.hpp)
  endforeach()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${globs})
  list(FILTER headers EXCLUDE REGEX "(^|/)(fixtures|corpus)/")
  list(SORT headers)

  # The sources that are compiled alone, by any target of the build.
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  set(alone)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(unity ${target} UNITY_BUILD)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY" OR unity)
      continue()
    endif()
    get_target_property(target_sources ${target} SOURCES)
    foreach(source IN LISTS target_sources)
      if(source MATCHES "\\.cpp$" AND IS_ABSOLUTE "${source}")
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
        list(APPEND alone ${source})
      endif()
    endforeach()
  endforeach()
  set(shown 0)
  set(lone)
  foreach(header IN LISTS headers)
    string(REGEX REPLACE "\\.(h|hpp)$" ".cpp" source ${header})
    if(source IN_LIST alone)
      math(EXPR shown "${shown} + 1")
    else()
      list(APPEND lone ${header})
    endif()
  endforeach()
  set(headers ${lone})

  set(sources)
  foreach(header IN LISTS headers)
    set(source ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
    file(CONFIGURE OUTPUT ${source}
         CONTENT "// Compiles ${header} on its own.\n#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
    list(APPEND sources ${source})
  endforeach()

  add_library(velmora_header_check OBJECT ${sources})
  get_property(libraries GLOBAL PROPERTY VELMORA_LIBRARIES)
  foreach(library IN LISTS libraries)
    get_property(links GLOBAL PROPERTY VELMORA_LINKS_${library})
    list(APPEND libraries ${links})
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  target_link_libraries(velmora_header_check PRIVATE velmora_flags ${libraries} GTest::gmock)
  if(TARGET benchmark::benchmark)
    target_link_libraries(velmora_header_check PRIVATE benchmark::benchmark)
  endif()
  # The tests' local server: its https form exists only with the library's own definitions.
  if(TARGET PkgConfig::HTTPLIB)
    target_link_libraries(velmora_header_check PRIVATE PkgConfig::HTTPLIB)
  endif()
  # The folders test headers name through the test targets' definitions.
  target_compile_definitions(velmora_header_check PRIVATE VELMORA_FIXTURES_DIR="fixtures"
    VELMORA_BUNDLE_DIR="Resources")
  # On the sources, so that the options come after the project's.
  set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS "-O0;-g0;-fno-sanitize=all")
  set_target_properties(velmora_header_check PROPERTIES
    CXX_COMPILER_LAUNCHER "bash;${CMAKE_SOURCE_DIR}/tools/checks/syntax-only.sh")
  list(LENGTH headers count)
  message(STATUS "header check: ${count} headers checked alone, ${shown} by their own sources")
endfunction()
