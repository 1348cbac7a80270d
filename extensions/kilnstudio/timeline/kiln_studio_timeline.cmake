# Layout timelines: key frames of twelve types, the timelines that hold them, the timeline action that
# plays them on a node tree, and the cache that builds them from layout documents.
velmora_library(kiln_studio_timeline
  SOURCES
    Frame.cpp
    Timeline.cpp
    ActionTimeline.cpp
    TimelineCache.cpp
  DEPS kiln_studio_components kiln_studio_schema kiln_2d velmora_rapidjson tsl::robin_map)
