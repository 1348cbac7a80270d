file(GLOB_RECURSE velmora_model_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
if(velmora_model_test_sources AND TARGET velmora_model)
  velmora_tests(velmora_model_tests SOURCES ${velmora_model_test_sources} DEPS velmora_model velmora_ads velmora_insurance velmora_application)
endif()
