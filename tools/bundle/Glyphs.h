#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/bundle/Canvas.h"

namespace Velmora::Bundle
{

// An icon's art in words: an emoji, then, each after a space and in any order, a paint "#RRGGBB" that
// takes the place of the emoji's reds (Canvas::repaintReds), "flip" (mirrored left to right), "low=0.7"
// (squeezed to that share of its height, as long as before) and "+🔥", a badge emoji over the bottom right
// corner. Example: "🚗 #2B2B2E low=0.6 +✨".
struct IconArt
{
    std::string emoji;
    std::optional<Colour> paint;
    bool flip = false;
    float height = 1.0f;
    std::string badge;

    // Throws a BundleError for a word it does not know.
    static IconArt parse(std::string_view art);
};

// The rim round an icon's outline: `width` pixels of its colour, then a hairline `edge` pixels wide of
// the edge's colour, so that the icon stands out from a light card and a dark tile alike.
struct IconRim
{
    float width = 0;
    Colour colour;
    float edge = 0;
    Colour edgeColour;
};

// The two fonts the art is drawn with: the colour emoji face for icons and a text face for labels, both
// opened with FreeType. One object per thread.
class Glyphs
{
public:
    // Throws a BundleError when either font cannot be opened (the Debian package is missing).
    Glyphs(const std::filesystem::path& emojiFont, const std::filesystem::path& textFont);
    ~Glyphs();
    Glyphs(const Glyphs&) = delete;
    Glyphs& operator=(const Glyphs&) = delete;

    // Whether the emoji face has a colour glyph for the text (one code point, a trailing U+FE0F allowed).
    bool hasEmoji(std::string_view utf8) const;
    // The emoji's colour glyph, cropped to its ink and fitted into `size` x `size` pixels, centred; throws
    // when the face has no glyph for it.
    Canvas emoji(std::string_view utf8, int size) const;
    // An icon's art (IconArt) fitted into `size` x `size` pixels on its rim (none for a width of 0);
    // throws a BundleError for art it cannot read or draw.
    Canvas icon(std::string_view art, int size, const IconRim& rim = {}) const;
    // One line of text in the colour, centred in a canvas of the size; the text shrinks to fit the width
    // (from `pixelSize` down) and stays within the height.
    Canvas text(std::string_view utf8, int width, int height, float pixelSize, const Colour& colour) const;

    // The code point of a one-code-point emoji text (a trailing U+FE0F dropped); 0 for anything else.
    static char32_t emojiCodePoint(std::string_view utf8);

private:
    struct Faces;
    std::unique_ptr<Faces> _faces;
};

} // namespace Velmora::Bundle
