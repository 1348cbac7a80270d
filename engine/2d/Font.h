#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace kiln
{

class FontAtlas;

// The glyph source behind a font atlas: a TrueType face, a bitmap font or a character map.
class Font : public Ref
{
public:
    // A new atlas over this font with one reference owned by the caller (not autoreleased); null when
    // the font cannot fill one.
    [[nodiscard]] virtual FontAtlas* createAtlas() = 0;

    // Kerning of a UTF-32 text in whole pixels, one entry per character: entry i is the adjustment
    // between character i - 1 and character i, so entry 0 is always 0. Every font kind answers in this
    // one convention. Empty when the font has no kerning to give (empty text, no face).
    virtual std::vector<int> getKerningsForText(const std::u32string& text) const = 0;

    // The height of a line in pixels; 0 for fonts that leave it to their atlas.
    virtual int getMaxLineHeight() const { return 0; }
};

} // namespace kiln
