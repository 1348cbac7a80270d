# Removes the layouts of the bundle whose scenes are gone: every Scenes/**.ksb under BUNDLE that the
# list in LAYOUTS (a CMake list of paths relative to BUNDLE) does not name. Makes the file STAMP when it
# is missing, and leaves it as it is otherwise.
cmake_minimum_required(VERSION 3.20)
file(READ ${LAYOUTS} current)
file(GLOB_RECURSE built RELATIVE ${BUNDLE} ${BUNDLE}/Scenes/*.ksb)
foreach(layout IN LISTS built)
  if(NOT layout IN_LIST current)
    message(STATUS "Bundle: removing ${layout}, whose scene is gone")
    file(REMOVE ${BUNDLE}/${layout})
  endif()
endforeach()
if(DEFINED STAMP AND NOT EXISTS ${STAMP})
  file(TOUCH ${STAMP})
endif()
