velmora_tests(kiln_skeletal_readers_tests
  SOURCES
    ArmatureNodeReaderTests.cpp
    SpineSkeletonReaderTests.cpp
    SkeletalDemoTests.cpp
  DEPS kiln_skeletal_readers kiln_backend_metal PNG::PNG pugixml::pugixml)
if(TARGET kiln_skeletal_readers_tests)
  foreach(runtime ARMATURE SPINE DRAGONBONES)
    set(fixtures_of_ARMATURE "${CMAKE_CURRENT_LIST_DIR}/../armature/fixtures")
    set(fixtures_of_SPINE "${CMAKE_CURRENT_LIST_DIR}/../../../platform/spine/fixtures")
    set(fixtures_of_DRAGONBONES "${CMAKE_CURRENT_LIST_DIR}/../../../platform/dragonbones/fixtures")
    get_filename_component(fixtures "${fixtures_of_${runtime}}" ABSOLUTE)
    target_compile_definitions(kiln_skeletal_readers_tests PRIVATE VELMORA_${runtime}_FIXTURES_DIR="${fixtures}")
  endforeach()
  # The demo scene goes through the converter program.
  add_dependencies(kiln_skeletal_readers_tests kiln_studio_xml2ksb)
  target_compile_definitions(kiln_skeletal_readers_tests PRIVATE VELMORA_XML2KSB="$<TARGET_FILE:kiln_studio_xml2ksb>")
endif()
