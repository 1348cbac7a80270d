velmora_tests(kiln_studio_armature_tests
  SOURCES
    DataRecordTests.cpp
    DataReaderTests.cpp
    ArmatureNodeTests.cpp
    ArmaturePixelTests.cpp
  DEPS kiln_studio_armature kiln_studio_json kiln_director kiln_backend_metal PNG::PNG pugixml::pugixml)
