# Run-time shader translation and reflection (GLSL ES in, GLSL with binding lines out), over glslang.
velmora_library(platform_glsl_optimizer
  SOURCES GlslOptimizer.cpp
  PRIVATE_DEPS glslang::glslang glslang::glslang-default-resource-limits)
# glslang is built without run-time type information; the file that walks its syntax tree is too.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/GlslOptimizer.cpp PROPERTIES
  COMPILE_OPTIONS "-fno-rtti;-fno-sanitize=vptr")
# The translator's identity: its own sources and glslang's version. An edit of a source configures again,
# so a translation kept from an earlier build is never taken for this one's.
set(velmora_translator_sources ${CMAKE_CURRENT_LIST_DIR}/GlslOptimizer.cpp ${CMAKE_CURRENT_LIST_DIR}/GlslOptimizer.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${velmora_translator_sources})
set(velmora_translator_identity "glslang-${glslang_VERSION}")
foreach(source IN LISTS velmora_translator_sources)
  file(SHA1 ${source} velmora_source_hash)
  string(APPEND velmora_translator_identity "-${velmora_source_hash}")
endforeach()
target_compile_definitions(platform_glsl_optimizer PRIVATE
  VELMORA_TRANSLATOR_IDENTITY="${velmora_translator_identity}")
