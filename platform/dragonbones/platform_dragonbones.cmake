# The skeletal animation runtime behind the engine's DragonBones armatures: skeleton data read from this
# runtime's JSON and binary forms, texture-atlas data, armatures with bones, slots and child armatures,
# their animation, the world clock, the object pools and the factory base. Its file formats are described
# in README.md.
velmora_library(platform_dragonbones
  SOURCES
    dragonBones.h
    BaseObject.cpp
    Geometry.cpp
    Data.cpp
    DataParser.cpp
    Events.cpp
    Armature.cpp
    Animation.cpp
    DragonBones.cpp
    BaseFactory.cpp
  DEPS velmora_rapidjson)
if(VELMORA_FUZZ)
  # The JSON library's stack does arithmetic on a null pointer on its first push.
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DataParser.cpp PROPERTIES
    COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
endif()
