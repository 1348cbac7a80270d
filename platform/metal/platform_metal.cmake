# The Metal-shaped graphics layer (OpenGL on Mesa, or recording) and the settable device answers.
velmora_library(platform_metal
  SOURCES
    DeferredWork.cpp
    DeviceAnswers.cpp
    Metal.cpp
    RecordingDevice.cpp
    GLDevice.cpp
    Window.cpp
  PRIVATE_DEPS OpenGL::OpenGL OpenGL::EGL SDL2::SDL2 PkgConfig::XXHASH)
