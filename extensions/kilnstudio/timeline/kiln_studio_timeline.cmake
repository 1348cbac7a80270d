# Layout timelines: key frames of twelve types, the timelines that hold them, the timeline action that
# plays them on a node tree, and the cache that builds them from layout documents.
velmora_library(kiln_studio_timeline
  SOURCES
    Frame.cpp
    Timeline.cpp
    ActionTimeline.cpp
    JsonText.cpp
    TimelineCache.cpp
  DEPS kiln_studio_components kiln_studio_schema kiln_2d velmora_rapidjson tsl::robin_map)
if(VELMORA_FUZZ)
  # The JSON library's stack does arithmetic on a null pointer on its first push (see JsonText.cpp).
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/JsonText.cpp PROPERTIES
    COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
endif()
