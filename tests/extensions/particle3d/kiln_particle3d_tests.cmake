velmora_tests(kiln_particle3d_tests
  SOURCES
    ScriptCompilerTests.cpp
    TranslationTests.cpp
    SystemTests.cpp
    ComponentTests.cpp
    RenderTests.cpp
    ../../engine/3d/ModelFileWriter.cpp
  DEPS kiln_particle3d kiln_3d kiln_director kiln_backend_metal PNG::PNG)
