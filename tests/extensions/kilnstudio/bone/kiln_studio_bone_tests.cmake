velmora_tests(kiln_studio_bone_tests
  SOURCES
    BoneNodeTests.cpp
    SkeletonNodeTests.cpp
    BoneMarkerPixelTests.cpp
  DEPS kiln_studio_bone kiln_2d kiln_director kiln_backend_metal PNG::PNG)
