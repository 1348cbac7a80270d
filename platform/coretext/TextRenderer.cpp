// Text measuring and drawing with the machine's fonts through FreeType: font lookup by name, line
// breaking, alignment in a box, shrinking to fit and strokes. Sizes are in points, one per pixel.

#include "platform/coretext/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace platform::coretext
{

namespace
{
const std::vector<std::string> kDefaultFolders = {"/usr/share/fonts/truetype/dejavu",
                                                  "/usr/share/fonts/truetype"};
const char* const kDefaultSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Settings
{
    std::vector<std::string> folders = kDefaultFolders;
    std::string systemFont = kDefaultSystemFont;
};

// One process-wide instance, built on the first call. Changing it affects later lookups only,
// because a Font keeps the path it was made with.
Settings& settings()
{
    static Settings s;
    return s;
}

// The error_code overload turns a failed file query into false instead of an exception.
bool isFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::vector<char32_t> decodeUtf8(std::string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the number of continuation bytes: 0xC3 >> 5 is 6, so one
        // follows; 0xE2 >> 4 is 14, so two follow. A stray continuation byte such as 0x80 matches
        // no case and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A bad lead byte, or a sequence cut off by the end of the text, becomes one U+FFFD. This
        // test also keeps the reads of text[i + k] below in range.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size())
        {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra
        // bytes. For C3 A9 that is 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t value = extra == 0 ? c : (c & (0x3F >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            value = (value << 6) | (next & 0x3F);
        }
        if (!valid)
        {
            out.push_back(0xFFFD);
            // Skips the lead byte alone, so C3 41 decodes to U+FFFD and then 'A' instead of losing
            // the letter.
            ++i;
            continue;
        }
        out.push_back(value);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// One open face at one size.
class Face
{
public:
    // Failure does not throw: _face stays null and ok() reports it, so callers must test ok()
    // before using the metrics or advance.
    Face(const std::string& path, float size)
    {
        if (FT_Init_FreeType(&_library) != 0)
            return;
        if (FT_New_Face(_library, path.c_str(), 0, &_face) != 0)
        {
            _face = nullptr;
            return;
        }
        // FreeType takes sizes in 1/64 point, so 12.5 becomes 800; at 72 dpi a point is one pixel.
        // Sizes below 1 are raised to 1.
        const FT_F26Dot6 size26 = static_cast<FT_F26Dot6>(std::max(size, 1.f) * 64.f);
        FT_Set_Char_Size(_face, 0, size26, 72, 72);
    }
    // The face goes before its library, because FT_Done_FreeType also destroys the faces still
    // open in it.
    ~Face()
    {
        if (_face != nullptr)
            FT_Done_Face(_face);
        if (_library != nullptr)
            FT_Done_FreeType(_library);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool ok() const { return _face != nullptr; }
    FT_Face face() const { return _face; }
    FT_Library library() const { return _library; }
    // Pixel advance of one character, cached per face. A character that fails to load is cached as
    // 0, so it takes no room and is not loaded again. A cache miss overwrites the face's glyph
    // slot.
    float advance(char32_t c)
    {
        auto found = _advances.find(c);
        if (found != _advances.end())
            return found->second;
        float value = 0.f;
        if (FT_Load_Char(_face, c, FT_LOAD_DEFAULT) == 0)
            value = static_cast<float>(_face->glyph->advance.x) / 64.f;
        _advances[c] = value;
        return value;
    }
    // Rounded up to whole pixels: a height of 900 in 1/64 pixel is 14.06 and gives 15.
    float lineHeight() const { return std::ceil(static_cast<float>(_face->size->metrics.height) / 64.f); }
    float ascender() const { return static_cast<float>(_face->size->metrics.ascender) / 64.f; }

private:
    FT_Library _library = nullptr;
    FT_Face _face = nullptr;
    std::map<char32_t, float> _advances;
};

// Faces stay open per thread, by file and size: opening a font file is most of the cost of measuring or
// drawing a short text. A file that does not open is not kept, so it is tried again next time.
constexpr std::size_t kMaxOpenFaces = 32;

// The thread's cache owns the returned face. Use the pointer only until the next openFace call on
// this thread, which may empty the cache.
Face* openFace(const std::string& path, float size)
{
    thread_local std::map<std::pair<std::string, float>, std::unique_ptr<Face>> faces;
    auto key = std::make_pair(path, size);
    if (auto found = faces.find(key); found != faces.end())
        return found->second.get();
    auto face = std::make_unique<Face>(path, size);
    if (!face->ok())
        return nullptr;
    // Empties the whole cache instead of choosing a victim, and does so before the insert, so that
    // the new face survives: opening a 33rd face leaves just that one.
    if (faces.size() >= kMaxOpenFaces)
        faces.clear();
    return faces.emplace(std::move(key), std::move(face)).first->second.get();
}

struct Line
{
    std::vector<char32_t> chars;
    float width = 0.f;
};

// Returns at least one line, even for empty text, and a trailing line feed adds an empty last
// line. Without wrap, only line feeds break.
std::vector<Line> layout(Face& face, const std::vector<char32_t>& text, float maxWidth, bool wrap)
{
    std::vector<Line> lines(1);
    std::size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == U'\n')
        {
            lines.emplace_back();
            ++i;
            continue;
        }
        // The next word with the spaces before it.
        std::size_t end = i;
        while (end < text.size() && text[end] == U' ')
            ++end;
        while (end < text.size() && text[end] != U' ' && text[end] != U'\n')
            ++end;
        float wordWidth = 0.f;
        for (std::size_t k = i; k < end; ++k)
            wordWidth += face.advance(text[k]);
        Line* line = &lines.back();
        if (wrap && line->width + wordWidth > maxWidth && !line->chars.empty())
        {
            lines.emplace_back();
            line = &lines.back();
            // The spaces at the break are dropped, so the word is measured again without them.
            while (i < end && text[i] == U' ')
                ++i;
            wordWidth = 0.f;
            for (std::size_t k = i; k < end; ++k)
                wordWidth += face.advance(text[k]);
        }
        for (std::size_t k = i; k < end; ++k)
        {
            const float a = face.advance(text[k]);
            // Splits inside a word only when the word alone exceeds the line: five characters of
            // 10 in a width of 25 become 2, 2 and 1. Each piece keeps at least one character, even
            // if that one is too wide.
            if (wrap && line->width + a > maxWidth && !line->chars.empty() && wordWidth > maxWidth)
            {
                lines.emplace_back();
                // Taken again because emplace_back may move the lines in memory.
                line = &lines.back();
            }
            line->chars.push_back(text[k]);
            line->width += a;
        }
        i = end;
    }
    return lines;
}

unsigned char toByte(float v)
{
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Composites one coverage bitmap in a premultiplied colour over the destination.
void blend(unsigned char* rgba, int width, int height, const FT_Bitmap& bitmap, int left, int top,
           const Rgba& colour)
{
    const int alpha = toByte(colour.a);
    const int rgb[3] = {toByte(colour.r), toByte(colour.g), toByte(colour.b)};
    for (unsigned row = 0; row < bitmap.rows; ++row)
    {
        const int y = top + static_cast<int>(row);
        if (y < 0 || y >= height)
            continue;
        for (unsigned col = 0; col < bitmap.width; ++col)
        {
            const int x = left + static_cast<int>(col);
            if (x < 0 || x >= width)
                continue;
            // Rows lie pitch bytes apart, which can be more than the bitmap's width.
            const int coverage = bitmap.buffer[row * static_cast<unsigned>(std::abs(bitmap.pitch)) + col];
            if (coverage == 0)
                continue;
            // Adding 127 before the division rounds to the nearest value.
            const int srcA = (alpha * coverage + 127) / 255;
            // The row offset is computed in 64 bits so that a large bitmap does not overflow int.
            unsigned char* p = rgba + (static_cast<long long>(y) * width + x) * 4;
            // Source-over on premultiplied values. White at srcA 128 over 100 gives 128 + 49 =
            // 177. The destination share is rounded down, so the sum cannot pass 255.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned char>((rgb[c] * srcA + 127) / 255 + p[c] * (255 - srcA) / 255);
            p[3] = static_cast<unsigned char>(srcA + p[3] * (255 - srcA) / 255);
        }
    }
}
} // namespace

// An existing path wins. Otherwise only the file stem is searched, folder by folder, trying .ttf,
// .otf and .ttc in that order within each. The file is not opened here, so a returned font can
// still fail when measured or drawn.
std::shared_ptr<Font> Font::withName(std::string_view name, float pointSize)
{
    const std::string text(name);
    if (isFile(text))
        return std::make_shared<Font>(text, pointSize);
    std::string stem = std::filesystem::path(text).stem().string();
    if (stem.empty())
        return nullptr;
    for (const std::string& folder : settings().folders)
        for (const char* extension : {".ttf", ".otf", ".ttc"})
        {
            const std::string candidate = folder + "/" + stem + extension;
            if (isFile(candidate))
                return std::make_shared<Font>(candidate, pointSize);
        }
    return nullptr;
}

std::shared_ptr<Font> Font::systemFont(float pointSize)
{
    if (!isFile(settings().systemFont))
        return nullptr;
    return std::make_shared<Font>(settings().systemFont, pointSize);
}

std::shared_ptr<Font> Font::withSize(float pointSize) const
{
    return std::make_shared<Font>(_path, pointSize);
}

void setFontFolders(std::vector<std::string> folders)
{
    settings().folders = std::move(folders);
}

void setSystemFontPath(std::string path)
{
    settings().systemFont = std::move(path);
}

void resetFontSettings()
{
    settings() = Settings{};
}

Size boundingSize(std::string_view utf8, const Font& font, float maxWidth, float maxHeight, bool wrap)
{
    Face* opened = font.pointSize() > 0.f ? openFace(font.path(), font.pointSize()) : nullptr;
    if (opened == nullptr)
        return {};
    Face& face = *opened;
    const std::vector<Line> lines = layout(face, decodeUtf8(utf8), maxWidth, wrap);
    const float lineHeight = face.lineHeight();
    std::size_t fitting = lines.size();
    // With a line height of 15, a maximum height of 50 fits 3 lines. The guard avoids dividing by
    // zero, and lines that do not fit are left out of the width as well.
    if (lineHeight > 0.f)
        fitting = std::clamp<std::size_t>(static_cast<std::size_t>(maxHeight / lineHeight), 1, lines.size());
    float width = 0.f;
    for (std::size_t i = 0; i < fitting; ++i)
        width = std::max(width, lines[i].width);
    return {width, lineHeight * static_cast<float>(fitting)};
}

bool drawText(unsigned char* rgba, int bitmapWidth, int bitmapHeight, float x, float y, float width,
              float height, std::string_view utf8, const Font& font, const DrawStyle& style)
{
    Face* opened = rgba != nullptr ? openFace(font.path(), font.pointSize()) : nullptr;
    if (opened == nullptr)
        return false;
    Face& face = *opened;
    const std::vector<Line> lines = layout(face, decodeUtf8(utf8), width, style.wrap);
    const float lineHeight = face.lineHeight();
    FT_Stroker stroker = nullptr;
    // A percentage of the point size: 10 at size 20 is a stroke 2 pixels wide. The stroker takes
    // the radius in 1/64 pixel, here 64. If it cannot be created, the text is drawn filled.
    const float strokeWidth = style.strokeWidthPercent / 100.f * font.pointSize();
    if (strokeWidth > 0.f && FT_Stroker_New(face.library(), &stroker) == 0)
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(strokeWidth / 2.f * 64.f), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const float lineTop = y + static_cast<float>(i) * lineHeight;
        // Stops at the first line whose bottom passes the box by more than half a pixel; the first
        // line is drawn regardless. With lines of 15 in a height of 30, two are drawn.
        if (lineTop + lineHeight > y + height + 0.5f && i > 0)
            break;
        float penX = x;
        if (style.alignment == Alignment::Right)
            penX = x + width - lines[i].width;
        else if (style.alignment == Alignment::Center)
            penX = x + (width - lines[i].width) / 2.f;
        const float baseline = lineTop + face.ascender();
        for (char32_t c : lines[i].chars)
        {
            // A character that cannot be loaded is skipped without moving the pen, which matches
            // the 0 advance layout measured for it.
            if (FT_Load_Char(face.face(), c, FT_LOAD_DEFAULT) != 0)
                continue;
            const float advance = static_cast<float>(face.face()->glyph->advance.x) / 64.f;
            FT_Glyph glyph = nullptr;
            if (FT_Get_Glyph(face.face()->glyph, &glyph) == 0)
            {
                // The last argument frees the old glyph and puts the stroked one in its place.
                // With a stroker, the outline is drawn in the stroke colour and the fill colour is
                // not used.
                if (stroker != nullptr)
                    FT_Glyph_Stroke(&glyph, stroker, 1);
                // On success the handle now refers to the bitmap glyph; on failure it still holds
                // the previous one. Either way FT_Done_Glyph below releases what is left.
                if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0)
                {
                    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
                    blend(rgba, bitmapWidth, bitmapHeight, bitmapGlyph->bitmap,
                          static_cast<int>(std::lround(penX)) + bitmapGlyph->left,
                          static_cast<int>(std::lround(baseline)) - bitmapGlyph->top,
                          stroker != nullptr ? style.stroke : style.fill);
                }
                FT_Done_Glyph(glyph);
            }
            penX += advance;
        }
    }
    if (stroker != nullptr)
        FT_Stroker_Done(stroker);
    return true;
}

} // namespace platform::coretext
