# Fonts and glyph atlases: TrueType faces through FreeType (runs of Devanagari and Thai shaped by
# HarfBuzz; lines of Thai and CJK broken by ICU's rules), bitmap fonts from ".fnt" files, character
# maps, the atlas cache. Atlases tell their labels through the director's event dispatcher.
velmora_library(kiln_text
  SOURCES
    Font.h
    FontAtlas.cpp
    FontAtlasCache.cpp
    FontCharMap.cpp
    FontFNT.cpp
    FontFreeType.cpp
    FontTextures.cpp
    Label.cpp
    LabelDraw.cpp
    LabelLetter.h
    LabelLayout.cpp
    LineBreaks.cpp
    TextFieldInput.cpp
    TextFieldTTF.cpp
    TextScale.h
    TTFConfig.h
  DEPS kiln_2d kiln_renderer kiln_image kiln_device kiln_platform kiln_events kiln_runtime kiln_math kiln_core
  PRIVATE_DEPS Freetype::Freetype PkgConfig::HARFBUZZ ICU::uc
  UPWARD_DEPS kiln_director)
