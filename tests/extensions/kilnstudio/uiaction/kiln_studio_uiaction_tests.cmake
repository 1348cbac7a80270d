velmora_tests(kiln_studio_uiaction_tests
  SOURCES
    ActionFrameTests.cpp
    ActionManagerTests.cpp
  DEPS kiln_studio_uiaction kiln_2d kiln_ui kiln_director)
