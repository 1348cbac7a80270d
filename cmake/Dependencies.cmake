# Debian packages the code links, as imported targets. scripts/install-deps.sh installs them.
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(pugixml REQUIRED)
find_package(fmt REQUIRED)
find_package(tsl-robin-map REQUIRED)
# FlatBuffers: the layout schema is compiled with flatc at build time; reading and building are
# header-only.
find_program(VELMORA_FLATC flatc REQUIRED)
find_path(VELMORA_FLATBUFFERS_INCLUDE flatbuffers/flatbuffers.h REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
# HarfBuzz shapes the runs of scripts whose letters join, reorder or stack (Devanagari, Thai).
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)

# Audio: OpenAL Soft plays; vorbisfile decodes Ogg Vorbis, libsndfile the other sound files and
# libmpg123 MP3.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
# LAME writes MP3 files (the bundle's music; tests write some without a gapless header); no pkg-config file.
find_library(VELMORA_MP3LAME_LIB NAMES mp3lame REQUIRED)
find_path(VELMORA_MP3LAME_INCLUDE lame/lame.h REQUIRED)
add_library(velmora_mp3lame INTERFACE)
target_link_libraries(velmora_mp3lame INTERFACE ${VELMORA_MP3LAME_LIB})
target_include_directories(velmora_mp3lame SYSTEM INTERFACE ${VELMORA_MP3LAME_INCLUDE})

# Header-only packages.
add_library(velmora_rapidjson INTERFACE)
target_compile_definitions(velmora_rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)
add_library(velmora_stb INTERFACE)
target_include_directories(velmora_stb SYSTEM INTERFACE /usr/include/stb)
add_library(velmora_uthash INTERFACE)
find_path(VELMORA_UTHASH_INCLUDE uthash.h REQUIRED)
target_include_directories(velmora_uthash SYSTEM INTERFACE ${VELMORA_UTHASH_INCLUDE})
add_library(velmora_flatbuffers INTERFACE)
target_include_directories(velmora_flatbuffers SYSTEM INTERFACE ${VELMORA_FLATBUFFERS_INCLUDE})
add_library(velmora_fccp INTERFACE)
target_link_libraries(velmora_fccp INTERFACE Threads::Threads)

find_library(VELMORA_ASTCENC_LIB NAMES astcenc)
find_path(VELMORA_ASTCENC_INCLUDE astcenc.h PATH_SUFFIXES astcenc)
add_library(velmora_astcenc INTERFACE)
if(VELMORA_ASTCENC_LIB AND VELMORA_ASTCENC_INCLUDE)
  target_link_libraries(velmora_astcenc INTERFACE ${VELMORA_ASTCENC_LIB})
  target_include_directories(velmora_astcenc SYSTEM INTERFACE ${VELMORA_ASTCENC_INCLUDE})
endif()

if(VELMORA_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VELMORA_BENCH)
  find_package(benchmark REQUIRED)
endif()

# HTTP: libcurl fetches; the tests answer from a local cpp-httplib server (https with a certificate
# they make through OpenSSL).
find_package(CURL REQUIRED)
if(VELMORA_TESTS)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  find_package(OpenSSL REQUIRED)
endif()

# Unicode case mapping (texts) and line breaking (labels).
find_package(ICU REQUIRED COMPONENTS uc)

# Graphics: OpenGL 4.5 (compatibility) on Mesa through EGL (headless) or an SDL2 window; glslang parses
# shader stages for their reflection.
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(SDL2 REQUIRED)
find_package(glslang CONFIG REQUIRED)

# 3D: Wavefront models (tinyobjloader), navigation meshes (Recast and Detour: no CMake package, found by
# name, headers under recastnavigation/) and physics (Bullet).
find_package(tinyobjloader CONFIG REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_path(VELMORA_RECAST_INCLUDE DetourNavMesh.h PATH_SUFFIXES recastnavigation REQUIRED)
add_library(velmora_recast INTERFACE)
target_include_directories(velmora_recast SYSTEM INTERFACE ${VELMORA_RECAST_INCLUDE})
foreach(recast_library DetourTileCache DetourCrowd DebugUtils Detour Recast)
  find_library(VELMORA_RECAST_${recast_library} ${recast_library} REQUIRED)
  target_link_libraries(velmora_recast INTERFACE ${VELMORA_RECAST_${recast_library}})
endforeach()
