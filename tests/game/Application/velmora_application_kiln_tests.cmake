velmora_tests(velmora_application_kiln_tests
  SOURCES ApplicationContextTests.cpp MainThreadQueueTests.cpp
  DEPS velmora_application_kiln kiln_ui kiln_director kiln_backend_metal platform_filesystem)

# The services read the content tables of the bundle the build makes.
velmora_reads_bundle(velmora_application_kiln_tests)
