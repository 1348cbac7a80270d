#pragma once

#include <string>

#include "engine/2d/FontFreeType.h"

namespace kiln
{

// What makes one TrueType atlas differ from another, and the style switches applied with it.
struct TTFConfig
{
    std::string fontFilePath;
    float fontSize = 12.f;
    GlyphSet glyphs = GlyphSet::Dynamic;
    std::string customGlyphs;
    bool distanceFieldEnabled = false;
    int outlineSize = 0; // pixels; above 0 selects the outline atlas and turns the distance field off
    bool italics = false;
    bool bold = false;
    bool underline = false;
    bool strikethrough = false;

    TTFConfig() = default;
    TTFConfig(std::string filePath, float size = 12.f, GlyphSet glyphSet = GlyphSet::Dynamic,
              const char* customGlyphText = nullptr, bool useDistanceField = false, int outline = 0,
              bool useItalics = false, bool useBold = false, bool useUnderline = false,
              bool useStrikethrough = false)
        : fontFilePath(std::move(filePath)), fontSize(size), glyphs(glyphSet),
          customGlyphs(customGlyphText != nullptr ? customGlyphText : ""),
          distanceFieldEnabled(outline > 0 ? false : useDistanceField), outlineSize(outline),
          italics(useItalics), bold(useBold), underline(useUnderline), strikethrough(useStrikethrough)
    {
    }
};

} // namespace kiln
