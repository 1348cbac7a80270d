# Text to bitmaps with the machine's fonts (Debian's fonts-dejavu-core) through FreeType.
velmora_library(platform_coretext SOURCES TextRenderer.cpp PRIVATE_DEPS Freetype::Freetype)
