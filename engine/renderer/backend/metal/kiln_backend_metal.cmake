# The Metal backend: device, command buffer, buffers, textures, pipeline and depth-stencil states, render
# targets, shader modules and programs, over the Metal-shaped graphics layer and the shader translator.
velmora_library(kiln_backend_metal
  SOURCES
    BufferMTL.cpp
    CommandBufferMTL.cpp
    DepthStencilStateMTL.cpp
    DeviceInfoMTL.cpp
    DeviceMTL.cpp
    ProgramMTL.cpp
    RenderPipelineMTL.cpp
    RenderTargetMTL.cpp
    ShaderModuleMTL.cpp
    ShaderTranslationCache.cpp
    TextureMTL.cpp
    UtilsMTL.cpp
  DEPS kiln_backend platform_metal platform_glsl_optimizer kiln_runtime kiln_core platform_filesystem
       PkgConfig::XXHASH)
