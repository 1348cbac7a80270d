velmora_tests(kiln_studio_timeline_tests
  SOURCES
    TimelineTests.cpp
    FrameTests.cpp
    ActionTimelineTests.cpp
    TimelineCacheTests.cpp
    TextureFrameTests.cpp
  DEPS kiln_studio_timeline kiln_director kiln_backend_metal)
