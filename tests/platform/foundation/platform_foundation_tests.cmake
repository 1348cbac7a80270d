# Every test source of this folder.
file(GLOB platform_foundation_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
velmora_tests(platform_foundation_tests SOURCES ${platform_foundation_test_sources} DEPS platform_foundation)
