/*
 * Draws emoji icons and text labels into canvases with FreeType. An icon's art is first parsed
 * into words; then the emoji's bitmap is cropped and scaled, changed as the words ask, given its
 * badge and last its rim. Both faces live in one Faces object, and even the const methods change
 * it: loading a glyph overwrites the face's single glyph slot, and text() changes the text face's
 * size. Each picture is therefore copied into a Canvas before the next glyph is loaded.
 */
#include "tools/bundle/Glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/bundle/BundleError.h"

namespace Velmora::Bundle
{

namespace
{

// Decodes UTF-8 into code points; an ill-formed text gives an empty list.
std::u32string decode(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return {};
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        char32_t cp = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return {};
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

} // namespace

struct Glyphs::Faces
{
    FT_Library library = nullptr;
    FT_Face emoji = nullptr;
    FT_Face text = nullptr;

    // The faces must go before the library, because FT_Done_FreeType also destroys the faces still
    // open in it. The null tests cover a constructor that threw halfway.
    ~Faces()
    {
        if (emoji != nullptr)
            FT_Done_Face(emoji);
        if (text != nullptr)
            FT_Done_Face(text);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

Glyphs::Glyphs(const std::filesystem::path& emojiFont, const std::filesystem::path& textFont)
    : _faces(std::make_unique<Faces>())
{
    if (FT_Init_FreeType(&_faces->library) != 0)
        throw BundleError("FreeType cannot start");
    if (FT_New_Face(_faces->library, emojiFont.c_str(), 0, &_faces->emoji) != 0 ||
        !FT_HAS_COLOR(_faces->emoji) || _faces->emoji->num_fixed_sizes < 1)
        throw BundleError("no colour emoji font at " + emojiFont.string() +
                          " (Debian package fonts-noto-color-emoji)");
    // A bitmap font has fixed sizes instead of free scaling. The first one is chosen once here,
    // and emoji() scales its picture to the size asked for.
    if (FT_Select_Size(_faces->emoji, 0) != 0)
        throw BundleError("the emoji font has no usable bitmap size: " + emojiFont.string());
    if (FT_New_Face(_faces->library, textFont.c_str(), 0, &_faces->text) != 0)
        throw BundleError("cannot open the label font " + textFont.string());
}

// Defined here, where Faces is complete, because the unique_ptr must be able to delete it.
Glyphs::~Glyphs() = default;

// U+2764 U+FE0F gives 0x2764. Sequences of several code points, such as flags and joined emoji,
// give 0, as do empty and ill-formed texts.
char32_t Glyphs::emojiCodePoint(std::string_view utf8)
{
    std::u32string points = decode(utf8);
    if (!points.empty() && points.back() == 0xFE0F)
        points.pop_back();
    return points.size() == 1 ? points[0] : 0;
}

// Looks in the character map without loading the glyph, so emoji() can still throw when the glyph
// has no colour bitmap.
bool Glyphs::hasEmoji(std::string_view utf8) const
{
    const char32_t cp = emojiCodePoint(utf8);
    return cp != 0 && FT_Get_Char_Index(_faces->emoji, cp) != 0;
}

IconArt IconArt::parse(std::string_view art)
{
    IconArt parsed;
    std::size_t at = 0;
    bool first = true;
    while (at < art.size())
    {
        const std::size_t end = std::min(art.find(' ', at), art.size());
        const std::string_view token = art.substr(at, end - at);
        at = end + 1;
        if (token.empty())
            continue;
        // The first word is taken as the emoji unchecked; a wrong one shows up when emoji() finds
        // no glyph for it. When a later word is repeated, the last one counts.
        if (first)
            parsed.emoji = std::string(token);
        else if (token.front() == '#')
            parsed.paint = Colour::parse(token);
        else if (token == "flip")
            parsed.flip = true;
        else if (token.starts_with("low="))
        {
            const std::string number(token.substr(4));
            char* stop = nullptr;
            parsed.height = std::strtof(number.c_str(), &stop);
            if (stop == number.c_str() || *stop != '\0' || parsed.height < 0.3f || parsed.height > 1.0f)
                throw BundleError("icon art \"" + std::string(art) +
                                  "\": \"low\" is not a share from 0.3 to 1");
        }
        else if (token.front() == '+')
            parsed.badge = std::string(token.substr(1));
        else
            throw BundleError("icon art \"" + std::string(art) + "\": \"" + std::string(token) +
                              "\" is no paint, \"flip\", \"low=\" or \"+\" badge");
        first = false;
    }
    return parsed;
}

Canvas Glyphs::icon(std::string_view art, int size, const IconRim& rim) const
{
    const IconArt parsed = IconArt::parse(art);
    // Room for the rim on both sides: a width of 3 and an edge of 1.5 give a margin of 5, so a
    // 64-pixel icon leaves 54 for the picture.
    const int margin = static_cast<int>(std::ceil(rim.width + rim.edge));
    const int inner = std::max(1, size - 2 * margin);
    Canvas picture = emoji(parsed.emoji, inner);
    if (parsed.paint)
        picture.repaintReds(*parsed.paint);
    if (parsed.height < 1.0f)
    {
        // Lower and as long: the picture squeezed to a share of its height, standing on the same ground.
        const int height =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(inner) * parsed.height)));
        // The squeezed picture goes back into a square, centred vertically: with inner 54 and
        // height 0.6 it is 32 rows high and starts at row 11. The steps below can then go on
        // counting on an inner x inner picture.
        Canvas lowered(inner, inner);
        lowered.draw(picture.resized(inner, height), 0, (inner - height) / 2);
        picture = std::move(lowered);
    }
    if (parsed.flip)
        picture = picture.mirrored();
    if (!parsed.badge.empty())
    {
        // A smaller emoji on its own rim over the bottom right corner.
        const int side = inner * 40 / 100;
        // The badge word holds no space, so it parses as a lone emoji and the recursion ends after
        // one step. With inner 54 its side is 21 and it is drawn at 33, 33. It comes after the
        // flip, so it is not mirrored and stays on the right.
        const Canvas badge = icon(parsed.badge, side, rim);
        picture.draw(badge, inner - side, inner - side);
    }
    Canvas out(size, size);
    out.draw(picture, margin, margin);
    // Without a width the edge is left out too, though the margin has counted it.
    if (rim.width <= 0)
        return out;
    const Canvas rimmed = outlined(out, rim.width, rim.colour);
    return rim.edge > 0 ? outlined(rimmed, rim.edge, rim.edgeColour) : rimmed;
}

Canvas Glyphs::emoji(std::string_view utf8, int size) const
{
    const char32_t cp = emojiCodePoint(utf8);
    const FT_UInt index = cp != 0 ? FT_Get_Char_Index(_faces->emoji, cp) : 0;
    if (index == 0)
        throw BundleError("the emoji font has no glyph for \"" + std::string(utf8) + "\"");
    if (FT_Load_Glyph(_faces->emoji, index, FT_LOAD_COLOR) != 0 ||
        FT_Render_Glyph(_faces->emoji->glyph, FT_RENDER_MODE_NORMAL) != 0)
        throw BundleError("the emoji \"" + std::string(utf8) + "\" cannot be rendered");
    // A reference into the face's glyph slot, valid until the next glyph is loaded; the pixels are
    // copied into `ink` before that.
    const FT_Bitmap& bitmap = _faces->emoji->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
        throw BundleError("the emoji \"" + std::string(utf8) + "\" has no colour bitmap");

    // The glyph's ink box.
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    // Starts inside out, so a bitmap without a visible pixel leaves right below left and the
    // canvas is returned with nothing drawn.
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (bitmap.buffer[y * bitmap.pitch + x * 4 + 3] != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Canvas out(size, size);
    if (right < left)
        return out;
    Canvas ink(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
        {
            // BGRA, premultiplied: back to straight RGBA.
            const unsigned char* p = &bitmap.buffer[y * bitmap.pitch + x * 4];
            const int alpha = p[3];
            // Undoes the multiplication by alpha: 64 at alpha 128 becomes 127. Alpha 0 is kept out
            // of the division, and the cap at 255 stops an overflow of the byte.
            const auto straight = [alpha](int premultiplied)
            { return static_cast<std::uint8_t>(alpha > 0 ? std::min(255, premultiplied * 255 / alpha) : 0); };
            const std::uint8_t rgba[4] = {straight(p[2]), straight(p[1]), straight(p[0]),
                                          static_cast<std::uint8_t>(alpha)};
            ink.setRgba8(x - left, y - top, rgba);
        }
    // The longer side fills the size and the shape is kept: ink of 100 x 50 in 64 pixels becomes
    // 64 x 32, drawn at 0, 16. The lower limit of 1 keeps a very thin shape visible.
    const float scale = static_cast<float>(size) / static_cast<float>(std::max(ink.width(), ink.height()));
    const int fittedWidth =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(ink.width()) * scale)));
    const int fittedHeight =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(ink.height()) * scale)));
    out.draw(ink.resized(fittedWidth, fittedHeight), (size - fittedWidth) / 2, (size - fittedHeight) / 2);
    return out;
}

Canvas Glyphs::text(std::string_view utf8, int width, int height, float pixelSize, const Colour& colour) const
{
    const std::u32string points = decode(utf8);
    FT_Face face = _faces->text;
    Canvas out(width, height);
    // Tries one pixel size after another, measuring the whole line before drawing any of it. A
    // line too wide goes on to the next smaller size, but at exactly 6 it is drawn even if it
    // sticks out.
    for (float size = pixelSize; size >= 6.0f; size -= 1.0f)
    {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0)
            break;
        // Measure the line with kerning.
        long advance = 0;
        FT_UInt previous = 0;
        std::vector<std::pair<FT_UInt, long>> placed;
        for (char32_t cp : points)
        {
            const FT_UInt glyph = FT_Get_Char_Index(face, cp);
            if (previous != 0 && glyph != 0 && FT_HAS_KERNING(face))
            {
                FT_Vector kerning;
                if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning) == 0)
                    advance += kerning.x;
            }
            if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0)
                continue;
            placed.emplace_back(glyph, advance);
            advance += face->glyph->advance.x;
            previous = glyph;
        }
        // Advances and kerning are in 64ths of a pixel, so 640 is 10 pixels.
        const float lineWidth = static_cast<float>(advance) / 64.0f;
        if (lineWidth > static_cast<float>(width) && size > 6.0f)
            continue;
        const float ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
        const float descender = static_cast<float>(face->size->metrics.descender) / 64.0f;
        const float originX = (static_cast<float>(width) - lineWidth) * 0.5f;
        // Centres the box from ascender to descender, the descender being negative below the
        // baseline: height 40, ascender 20 and descender -5 put the baseline at 27.5, and the box
        // runs from 7.5 to 32.5.
        const float baseline = (static_cast<float>(height) + ascender + descender) * 0.5f;
        for (const auto& [glyph, x] : placed)
        {
            if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot slot = face->glyph;
            const int left =
                static_cast<int>(std::lround(originX + static_cast<float>(x) / 64.0f)) + slot->bitmap_left;
            const int top = static_cast<int>(std::lround(baseline)) - slot->bitmap_top;
            for (unsigned row = 0; row < slot->bitmap.rows; ++row)
                for (unsigned column = 0; column < slot->bitmap.width; ++column)
                {
                    const float coverage =
                        static_cast<float>(slot->bitmap.buffer[static_cast<int>(row) * slot->bitmap.pitch +
                                                               static_cast<int>(column)]) /
                        255.0f;
                    out.blend(left + static_cast<int>(column), top + static_cast<int>(row), colour, coverage);
                }
        }
        break;
    }
    return out;
}

} // namespace Velmora::Bundle
