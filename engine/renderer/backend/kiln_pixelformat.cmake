# Pixel-format numbers and their per-format properties: below the images, which use them.
velmora_library(kiln_pixelformat INTERFACE SOURCES PixelFormat.h)
# The backend vocabulary: enumerations, descriptors and the device, command-buffer, buffer, texture,
# state and target interfaces that the renderer draws through; pixel conversion, vertex layouts, the
# shader-module cache, programs and their manager, program states and their registry.
velmora_library(kiln_backend
  SOURCES
    RenderTarget.cpp
    PixelFormatConversion.cpp
    VertexLayout.cpp
    ShaderModule.cpp
    Program.cpp
    ProgramManager.cpp
    BuiltinShaders.cpp
    ProgramState.cpp
    ProgramStateRegistry.cpp
  DEPS kiln_pixelformat kiln_runtime kiln_core PkgConfig::XXHASH)
# Device::getInstance makes the Metal device: the two targets link each other.
target_link_libraries(kiln_backend PUBLIC kiln_backend_metal)
