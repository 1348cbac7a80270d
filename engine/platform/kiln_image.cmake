# Image decoding (PNG, JPEG, WebP, BMP, TGA), compressed texture containers and the software block
# decoders with the ASTC worker pool; PNG writing.
velmora_library(kiln_image
  SOURCES
    Image.cpp
    ImageFlags.h
    ImagePKM.h
    ImageTGA.cpp
    ImageCompressed.cpp
    TextureDecoders.cpp
    AstcDecoder.cpp
    PngWriter.cpp
  DEPS kiln_pixelformat kiln_platform kiln_runtime kiln_compression kiln_core
  PRIVATE_DEPS PNG::PNG JPEG::JPEG PkgConfig::WEBP velmora_stb velmora_astcenc ZLIB::ZLIB Threads::Threads)
