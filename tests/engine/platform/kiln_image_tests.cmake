velmora_tests(kiln_image_tests
  SOURCES
    ImageTests.cpp
    ImageContainerTests.cpp
    TextureDecoderTests.cpp
  DEPS kiln_image kiln_platform kiln_runtime velmora_astcenc PNG::PNG ZLIB::ZLIB)

# Rewrites tests/engine/platform/fixtures/images: image_fixture_generator <folder>.
if(VELMORA_TESTS)
  add_executable(image_fixture_generator ${CMAKE_CURRENT_LIST_DIR}/ImageFixtureGenerator.cpp)
  target_link_libraries(image_fixture_generator PRIVATE velmora_flags kiln_core velmora_astcenc PNG::PNG JPEG::JPEG
    PkgConfig::WEBP ZLIB::ZLIB)
endif()
