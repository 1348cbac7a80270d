file(GLOB_RECURSE velmora_model_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
# The shared enumerations and lookups and the version text directly in game/ are the model's too.
list(APPEND velmora_model_test_sources ${CMAKE_CURRENT_LIST_DIR}/../SharedResourcesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../BundleVersionTests.cpp ${CMAKE_CURRENT_LIST_DIR}/../CrashlyticTests.cpp)
if(velmora_model_test_sources AND TARGET velmora_model)
  velmora_tests(velmora_model_tests SOURCES ${velmora_model_test_sources} DEPS velmora_model)
endif()
