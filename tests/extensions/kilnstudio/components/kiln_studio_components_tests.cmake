velmora_tests(kiln_studio_components_tests ALONE
  SOURCES
    ComponentTests.cpp
  DEPS kiln_studio_components kiln_director)
