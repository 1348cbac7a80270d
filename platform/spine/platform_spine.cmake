# The skeletal animation runtime behind the engine's Spine nodes (the 4.1 interface): skeleton data read
# from this runtime's JSON and binary forms, atlases, skeletons, attachments, clipping and the animation
# state. Its file formats are described in README.md.
velmora_library(platform_spine
  SOURCES
    spine.h
    Containers.h
    Extension.cpp
    Atlas.cpp
    Attachments.cpp
    SkeletonData.cpp
    Skeleton.cpp
    Animation.cpp
    AnimationState.cpp
    SkeletonClipping.cpp
    ReaderSupport.cpp
    SkeletonJson.cpp
    SkeletonBinary.cpp
  DEPS velmora_rapidjson)
if(VELMORA_FUZZ)
  # The JSON library's stack does arithmetic on a null pointer on its first push.
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/SkeletonJson.cpp PROPERTIES
    COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
endif()
