# Pixel-format numbers and their per-format properties (the rendering layer completes conversion).
velmora_library(kiln_pixelformat INTERFACE)
