# Run-time shader translation and reflection (GLSL ES in, GLSL with binding lines out), over glslang.
velmora_library(platform_glsl_optimizer
  SOURCES GlslOptimizer.cpp
  PRIVATE_DEPS glslang::glslang glslang::glslang-default-resource-limits)
# glslang is built without run-time type information; the file that walks its syntax tree is too.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/GlslOptimizer.cpp PROPERTIES
  COMPILE_OPTIONS "-fno-rtti;-fno-sanitize=vptr")
