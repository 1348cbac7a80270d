# The bundle program: draws the art kit and the icon sheets, copies the fonts, makes the sounds, writes
# what the items do from the content tables and copies the texts and tables of "resources/" into a
# build's "Resources" folder (resources/README.md).
# The library holds the program's work; the program only passes its arguments on.
velmora_library(velmora_bundle
  SOURCES ArtKit.cpp Bundle.cpp BundleError.h Canvas.cpp Files.cpp Fonts.cpp Glyphs.cpp IconCatalogue.cpp
    ItemEffects.cpp Json.cpp Pictures.cpp Sheet.cpp Sounds.cpp
  DEPS velmora_settings velmora_model velmora_text kiln_core velmora_rapidjson Freetype::Freetype PNG::PNG
    PkgConfig::SNDFILE PkgConfig::XXHASH velmora_mp3lame Threads::Threads JPEG::JPEG)
# The script that merges the fonts no single Debian file covers (Fonts.json rows with "merge").
target_compile_definitions(velmora_bundle PRIVATE
  VELMORA_MERGE_FONTS_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/merge-fonts.py")

add_executable(velmora_make_bundle ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(velmora_make_bundle PRIVATE velmora_flags velmora_bundle)
