# The ".ksb" layout schema, compiled with flatc into headers under the build tree:
#   #include "extensions/kilnstudio/schema/Layout_generated.h"
# Readers add their own options tables in further .fbs files of this folder.
set(kiln_studio_schemas Common.fbs Timeline.fbs Layout.fbs Readers.fbs SceneNodes.fbs Localization.fbs
  Readers3D.fbs Skeletal.fbs)
velmora_library(kiln_studio_schema INTERFACE
  SOURCES ${kiln_studio_schemas}
  DEPS velmora_flatbuffers)

set(kiln_studio_schema_out ${CMAKE_BINARY_DIR}/generated/extensions/kilnstudio/schema)
set(kiln_studio_schema_headers)
foreach(schema IN LISTS kiln_studio_schemas)
  cmake_path(GET schema STEM stem)
  list(APPEND kiln_studio_schema_headers ${kiln_studio_schema_out}/${stem}_generated.h)
endforeach()
list(TRANSFORM kiln_studio_schemas PREPEND ${CMAKE_CURRENT_LIST_DIR}/ OUTPUT_VARIABLE kiln_studio_schema_inputs)
add_custom_command(
  OUTPUT ${kiln_studio_schema_headers}
  COMMAND ${VELMORA_FLATC} --cpp --scoped-enums --no-warnings -o ${kiln_studio_schema_out}
          ${kiln_studio_schema_inputs}
  DEPENDS ${kiln_studio_schema_inputs}
  COMMENT "flatc: the layout schema"
  VERBATIM)
target_sources(kiln_studio_schema PRIVATE ${kiln_studio_schema_headers})
target_include_directories(kiln_studio_schema INTERFACE ${CMAKE_BINARY_DIR}/generated)
