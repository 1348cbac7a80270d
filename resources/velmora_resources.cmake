# The game's resource bundle, built from this folder into <build>/Resources (resources/README.md):
#   - every Scenes/**.xml becomes Scenes/**.ksb through the layout converter, one command per scene, so a
#     changed scene converts alone and a scene that does not convert fails the build;
#   - the bundle program makes the rest (art at both densities, icons, fonts, sounds, copies of the texts,
#     the tower table and the configuration) whenever one of its inputs changes; it keeps what is current.
# Layouts of scenes that are gone are removed from the bundle.
set(VELMORA_BUNDLE_DIR ${CMAKE_BINARY_DIR}/Resources)
set(velmora_bundle_cache ${CMAKE_BINARY_DIR}/bundle-cache)

file(GLOB_RECURSE velmora_scenes CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_LIST_DIR}
     ${CMAKE_CURRENT_LIST_DIR}/Scenes/*.xml)
set(velmora_layouts)
set(velmora_layout_names)
foreach(scene IN LISTS velmora_scenes)
  string(REGEX REPLACE "\\.xml$" ".ksb" layout ${scene})
  cmake_path(GET layout PARENT_PATH layout_folder)
  add_custom_command(
    OUTPUT ${VELMORA_BUNDLE_DIR}/${layout}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_BUNDLE_DIR}/${layout_folder}
    COMMAND kiln_studio_xml2ksb ${CMAKE_CURRENT_LIST_DIR}/${scene} ${VELMORA_BUNDLE_DIR}/${layout}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${scene} kiln_studio_xml2ksb
    COMMENT "Layout ${layout}"
    VERBATIM)
  list(APPEND velmora_layouts ${VELMORA_BUNDLE_DIR}/${layout})
  list(APPEND velmora_layout_names ${layout})
endforeach()

# What the bundle program reads: its tables and texts, and the Debian files behind the fonts and sounds.
file(GLOB_RECURSE velmora_bundle_inputs CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/Art/* ${CMAKE_CURRENT_LIST_DIR}/Fonts/* ${CMAKE_CURRENT_LIST_DIR}/Sounds/*
     ${CMAKE_CURRENT_LIST_DIR}/Localization/* ${CMAKE_CURRENT_LIST_DIR}/Settings/*
     ${CMAKE_CURRENT_LIST_DIR}/Particles/*)
list(APPEND velmora_bundle_inputs ${CMAKE_CURRENT_LIST_DIR}/Info.plist
     /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf /usr/share/sounds/freedesktop/index.theme)
file(READ ${CMAKE_CURRENT_LIST_DIR}/Fonts/Fonts.json velmora_fonts_json)
string(JSON velmora_font_count LENGTH "${velmora_fonts_json}" fonts)
math(EXPR velmora_font_last "${velmora_font_count} - 1")
foreach(index RANGE ${velmora_font_last})
  string(JSON velmora_font_file GET "${velmora_fonts_json}" fonts ${index} file)
  if(EXISTS ${velmora_font_file})
    list(APPEND velmora_bundle_inputs ${velmora_font_file})
  endif()
  # A merged font's further files, and the script that merges them.
  string(JSON velmora_merge_count ERROR_VARIABLE velmora_no_merge LENGTH "${velmora_fonts_json}" fonts ${index}
         merge)
  if(velmora_no_merge STREQUAL "NOTFOUND" AND velmora_merge_count GREATER 0)
    math(EXPR velmora_merge_last "${velmora_merge_count} - 1")
    foreach(merge RANGE ${velmora_merge_last})
      string(JSON velmora_font_file GET "${velmora_fonts_json}" fonts ${index} merge ${merge} file)
      if(EXISTS ${velmora_font_file})
        list(APPEND velmora_bundle_inputs ${velmora_font_file})
      endif()
    endforeach()
    list(APPEND velmora_bundle_inputs ${CMAKE_SOURCE_DIR}/tools/bundle/merge-fonts.py)
  endif()
endforeach()
list(REMOVE_DUPLICATES velmora_bundle_inputs)

add_custom_command(
  OUTPUT ${velmora_bundle_cache}/stamp
  COMMAND velmora_make_bundle --source ${CMAKE_CURRENT_LIST_DIR} --output ${VELMORA_BUNDLE_DIR}
          --cache ${velmora_bundle_cache}
  COMMAND ${CMAKE_COMMAND} -E touch ${velmora_bundle_cache}/stamp
  DEPENDS ${velmora_bundle_inputs} velmora_make_bundle
  COMMENT "Bundle: art, icons, fonts, sounds, texts and tables"
  VERBATIM)

# The same run for the test command, which starts it as soon as the program is linked, beside the rest of
# the build (ninja runs its custom commands after every compile that is ready, so at the end); the run that
# ninja starts then waits on the cache's lock and finds every piece current.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/make-bundle.sh CONTENT
  "#!/bin/sh\nexec \"$<TARGET_FILE:velmora_make_bundle>\" --source \"${CMAKE_CURRENT_LIST_DIR}\" --output \"${VELMORA_BUNDLE_DIR}\" --cache \"${velmora_bundle_cache}\"\n")

set(velmora_layout_list ${CMAKE_BINARY_DIR}/CMakeFiles/velmora_layouts.txt)
# Written only when the list changes, so a new configure does not prune again.
file(CONFIGURE OUTPUT ${velmora_layout_list} CONTENT "${velmora_layout_names}")
# One stamp for the whole bundle, which the programs that read it wait for at their link. It is made once
# and never touched again, so a changed bundle does not relink them.
add_custom_command(
  OUTPUT ${VELMORA_BUNDLE_STAMP}
  COMMAND ${CMAKE_COMMAND} -DBUNDLE=${VELMORA_BUNDLE_DIR} -DLAYOUTS=${velmora_layout_list}
          -DSTAMP=${VELMORA_BUNDLE_STAMP} -P ${CMAKE_SOURCE_DIR}/cmake/PruneLayouts.cmake
  DEPENDS ${velmora_layouts} ${velmora_bundle_cache}/stamp ${velmora_layout_list}
  COMMENT "Bundle: layouts of removed scenes pruned"
  VERBATIM)
add_custom_target(velmora_resources ALL DEPENDS ${VELMORA_BUNDLE_STAMP})
