# Pixel-format numbers and their per-format properties: below the images, which use them.
velmora_library(kiln_pixelformat INTERFACE SOURCES PixelFormat.h)
# The backend vocabulary: enumerations, descriptors and the device, command-buffer, buffer, texture,
# state and target interfaces that the renderer draws through.
velmora_library(kiln_backend
  SOURCES
    RenderTarget.cpp
  DEPS kiln_pixelformat kiln_runtime kiln_core)
