# Image helpers: sprites from Base64 images. Above the director, whose texture cache they fill.
velmora_library(kiln_image_utils
  SOURCES
    ImageUtils.cpp
  DEPS kiln_director kiln_2d kiln_renderer kiln_image kiln_runtime kiln_core kiln_math)
