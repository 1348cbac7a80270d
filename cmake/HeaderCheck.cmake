# Every header of the tree compiles on its own: one generated source per header includes it twice (the
# second include shows the guard), and the object library velmora_header_check builds them all with the
# project's warnings and -Werror. The sources are rewritten only when their text changes, so a warm build
# recompiles only the headers that changed or whose includes did, and ccache serves a fresh clone.
#
# Headers are compiled with the include paths and definitions of every library, the test framework and
# the benchmark library: the check is that a header includes what it uses, not which target may use it
# (the layer check sees to that). They are compiled without optimisation, debug information or
# sanitizers, which find nothing in a file of declarations.

function(velmora_header_check)
  set(globs)
  foreach(folder app bench engine extensions framework fuzz game platform tests tools)
    list(APPEND globs ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.hpp)
  endforeach()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${globs})
  list(FILTER headers EXCLUDE REGEX "(^|/)(fixtures|corpus)/")
  list(SORT headers)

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
  list(LENGTH headers count)
  message(STATUS "header check: ${count} headers")
endfunction()
