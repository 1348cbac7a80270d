# The command-line converter of the editor's XML scene files into ".ksb" layout documents: the library
# holds the program's work, the program only passes its arguments on.
velmora_library(kiln_studio_tools
  SOURCES XmlSceneTool.cpp
  DEPS kiln_studio_3d kiln_skeletal_readers kiln_studio kiln_director)

add_executable(kiln_studio_xml2ksb ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(kiln_studio_xml2ksb PRIVATE velmora_flags kiln_studio_tools)
