#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "tools/bundle/Canvas.h"

namespace Velmora::Bundle
{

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
    // An icon's art: an emoji, or an emoji, a space and a paint ("🚗 #25643F") that takes the place of the
    // emoji's red (Canvas::repaintReds); sized as `emoji` draws it.
    Canvas icon(std::string_view art, int size) const;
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
