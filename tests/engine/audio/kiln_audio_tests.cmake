velmora_tests(kiln_audio_tests
  SOURCES
    AudioDecoderTests.cpp
    AudioEngineTests.cpp
    AudioEngineImplTests.cpp
    AudioSessionTests.cpp
    AudioHeardTests.cpp
    RecordingAL.cpp
  DEPS kiln_audio kiln_director PkgConfig::SNDFILE PkgConfig::MPG123 PkgConfig::VORBISFILE velmora_mp3lame)

# Rewrites tests/engine/audio/fixtures: audio_fixture_generator <folder>.
if(VELMORA_TESTS)
  add_executable(audio_fixture_generator ${CMAKE_CURRENT_LIST_DIR}/AudioFixtureGenerator.cpp)
  target_include_directories(audio_fixture_generator PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(audio_fixture_generator PRIVATE velmora_flags PkgConfig::SNDFILE)
endif()
