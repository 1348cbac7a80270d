// Glyph pages of a font. TrueType atlases pack rendered glyphs row by row into a CPU page buffer and
// upload, once per prepareLetters call (and once per page change), the rows touched since the call
// began. Every write into a page is clipped to it: a glyph wider than a page, or taller than the room
// left at its bottom, loses what does not fit, and its cell is cut to the page.
#include "engine/2d/FontAtlas.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/2d/Font.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/TextScale.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"

namespace
{
constexpr kiln::Logger logger{"FONT"};
} // namespace

namespace kiln
{

namespace
{
// Counted in pixels, 512 x 512 = 262144; the constructor multiplies it by the bytes each format
// takes.
constexpr std::size_t kPagePixels = static_cast<std::size_t>(FontAtlas::kPageWidth) * FontAtlas::kPageHeight;
} // namespace

FontAtlas::FontAtlas(Font* font) : _font(font)
{
    // Null for any other kind of font, and the methods below test this pointer to tell TrueType
    // atlases apart. A plain pointer is enough because _font keeps the same object alive. Other
    // kinds leave the constructor with a line height of 0 and no page buffers;
    // FontCharMap::createAtlas, for one, sets the line height itself.
    _fontFreeType = dynamic_cast<FontFreeType*>(font);
    if (_fontFreeType == nullptr)
        return;
    _lineHeight = static_cast<float>(_fontFreeType->getMaxLineHeight());
    _ascender = _fontFreeType->getAscenderInPixels();
    // One spare pixel on each side of a glyph, so that neighbouring cells do not touch.
    _edgeExtend = 2;
    const float outline = _fontFreeType->getOutlineSize();
    if (outline > 0.f)
    {
        // The page buffer then holds two bytes per pixel, outline before fill, and the color
        // buffer the same pixels widened to four bytes for the upload. Elsewhere _pixelShift == 1
        // is the test for an outlined atlas.
        _pixelFormat = backend::PixelFormat::LA8;
        _pixelShift = 1;
        _pageBufferSize = kPagePixels * 2;
        _colorBufferSize = kPagePixels * 4;
        // The outline adds its size above and below the glyphs: a line of 30 pixels with an
        // outline of 2 becomes 34.
        _lineHeight += 2.f * outline;
    }
    else
    {
        _pixelFormat = backend::PixelFormat::A8;
        _pageBufferSize = kPagePixels;
    }
    if (_fontFreeType->isDistanceFieldEnabled())
        _distanceMargin += 2 * FontFreeType::kDistanceFieldSpread;
}

FontAtlas::~FontAtlas() = default;

void FontAtlas::allocateBuffers()
{
    // Acts only when the size differs, so buffers that already exist keep their pixels here;
    // clearing them is left to addPage.
    if (_pageBuffer.size() != _pageBufferSize)
        _pageBuffer.assign(_pageBufferSize, 0);
    if (_pixelShift == 1 && _colorBuffer.size() != _colorBufferSize)
        _colorBuffer.assign(_colorBufferSize, 0);
}

void FontAtlas::addPage()
{
    // One CPU buffer serves each page in turn, so it is wiped or the glyphs of the previous page
    // would reappear on the new one. Rows not yet uploaded are lost at this point, which is why
    // placeGlyph uploads before it calls addPage.
    std::fill(_pageBuffer.begin(), _pageBuffer.end(), 0);
    std::fill(_colorBuffer.begin(), _colorBuffer.end(), 0);
    const backend::PixelFormat format = _pixelShift == 1 ? backend::PixelFormat::RGBA8 : _pixelFormat;
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    if (!_antialias)
        texture->useNearestFiltering();
    // The page starts empty; its rows are uploaded as glyphs land on them.
    const std::vector<unsigned char>& blank = _pixelShift == 1 ? _colorBuffer : _pageBuffer;
    if (!texture->initWithData(blank.data(), blank.size(), format, format, kPageWidth, kPageHeight, false))
        logger.warning("FontAtlas page {} has no texture", _currentPage + 1);
    // The page is counted and stored even when its texture failed to initialise. Only _penY is
    // reset below: _penX and _rowHeight have to be 0 already, which placeGlyph and resetPages see
    // to.
    ++_currentPage;
    _textures[_currentPage] = std::move(texture);
    _penY = 0.f;
}

void FontAtlas::uploadPageRows(int startY)
{
    // From startY to the bottom of the row being filled, cut at the page end. With startY 0, _penY
    // 40 and _rowHeight 20 this gives 60 rows; with startY and _penY at 500 and _rowHeight 30 it
    // gives 12.
    const int rows = std::min(static_cast<int>(_penY) - startY + _rowHeight, kPageHeight - startY);
    if (rows < 1 || startY < 0)
        return;
    if (_pixelShift == 1)
    {
        // Both values count pixels; the loop scales the index by 2 for the page buffer and by 4
        // for the color buffer.
        const std::size_t first = static_cast<std::size_t>(startY) * kPageWidth;
        const std::size_t count = static_cast<std::size_t>(rows) * kPageWidth;
        for (std::size_t i = first; i < first + count; ++i)
        {
            unsigned char* pixel = &_colorBuffer[i * 4];
            pixel[0] = _pageBuffer[i * 2]; // outline coverage
            pixel[1] = 0;
            pixel[2] = 0;
            pixel[3] = _pageBuffer[i * 2 + 1]; // fill coverage
        }
    }
    Texture2D* texture = getTexture(_currentPage);
    if (texture == nullptr)
        return;
    const unsigned char* first = _pixelShift == 1
                                     ? &_colorBuffer[static_cast<std::size_t>(startY) * kPageWidth * 4]
                                     : &_pageBuffer[static_cast<std::size_t>(startY) * kPageWidth];
    if (!texture->updateWithSubData(first, 0, startY, kPageWidth, rows))
        logger.warning("FontAtlas rows {} to {} of page {} were not uploaded", startY, startY + rows - 1,
                       _currentPage);
}

void FontAtlas::startPages()
{
    // An empty page buffer means that no page was made yet, so an atlas costs no page memory until
    // its first text. Later calls return here.
    if (!_pageBuffer.empty())
        return;
    allocateBuffers();
    _currentPage = -1;
    addPage();
}

// Works in page pixels and converts to points only at the end. startY is the first row the caller
// still has to upload; it is set to 0 when a page change has already sent the rows above, so the
// caller's closing uploadPageRows covers the new page from its top.
LetterDefinition FontAtlas::placeGlyph(const GlyphBitmap& bitmap, int& startY)
{
    const float scale = contentScaleFactor();
    const int halfMargin = _distanceMargin / 2;
    const int halfEdge = _edgeExtend / 2;
    LetterDefinition definition;
    definition.xAdvance = bitmap.xAdvance;
    if (!bitmap || bitmap.width < 1 || bitmap.height < 1)
    {
        // A glyph without pixels, such as a space, gets no cell but stays usable for layout as
        // long as it advances the pen.
        definition.valid = definition.xAdvance != 0;
        _penX += 1.f;
        return definition;
    }
    // The cell is the glyph plus its margins on both sides: a glyph 10 pixels wide without a
    // distance field gets a cell of 12, and its offsetX moves left by 1 to make up for the border.
    definition.width = bitmap.rect.size.width + static_cast<float>(_distanceMargin + _edgeExtend);
    definition.height = bitmap.rect.size.height + static_cast<float>(_distanceMargin + _edgeExtend);
    definition.offsetX = bitmap.rect.origin.x - static_cast<float>(halfMargin + halfEdge);
    definition.offsetY =
        static_cast<float>(_ascender) + bitmap.rect.origin.y - static_cast<float>(halfMargin + halfEdge);
    definition.valid = true;
    // With _penX at 500 a cell of 12 still fits (512); at 501 it starts a new row.
    if (_penX + definition.width > static_cast<float>(kPageWidth))
    {
        _penY += static_cast<float>(_rowHeight);
        _rowHeight = 0;
        _penX = 0.f;
        // Tested only when a row starts, and against a full line rather than this glyph. With a
        // line height of 30 and a border of 2, a row starting at 480 already goes to a new page.
        if (_penY + _lineHeight + static_cast<float>(_distanceMargin + _edgeExtend) >=
            static_cast<float>(kPageHeight))
        {
            // _penY has moved past the finished row and _rowHeight is 0, so this sends everything
            // down to the end of that row.
            uploadPageRows(startY);
            addPage();
            startY = 0;
        }
    }
    _rowHeight = std::max(_rowHeight, _edgeExtend + bitmap.height + _distanceMargin);
    // The glyph is drawn one pixel inside the cell, while U and V below name the corner of the
    // cell itself.
    _fontFreeType->copyGlyphToPage(_pageBuffer.data(), _pageBuffer.size(), kPageWidth,
                                   halfEdge + static_cast<int>(_penX), halfEdge + static_cast<int>(_penY),
                                   bitmap);
    definition.textureID = _currentPage;
    definition.U = _penX;
    definition.V = _penY;
    // A cell never reaches past its page.
    definition.width = std::min(definition.width, static_cast<float>(kPageWidth) - _penX);
    definition.height = std::min(definition.height, static_cast<float>(kPageHeight) - _penY);
    // Must come before the division by the scale, since the pen moves in pixels. The extra 1 keeps
    // a gap between cells.
    _penX += definition.width + 1.f;
    definition.U /= scale;
    definition.V /= scale;
    definition.width /= scale;
    definition.height /= scale;
    return definition;
}

std::u32string FontAtlas::shapeText(const std::u32string& text, std::vector<std::size_t>* sources)
{
    auto keep = [&](std::size_t begin, std::size_t end)
    {
        if (sources != nullptr)
            for (std::size_t i = begin; i < end; ++i)
                sources->push_back(i);
    };
    if (sources != nullptr)
        sources->clear();
    // Text without characters to shape returns here, before any page is created.
    if (_fontFreeType == nullptr ||
        std::none_of(text.begin(), text.end(), [](char32_t c) { return FontFreeType::needsShaping(c); }))
        return text;
    if (sources != nullptr)
        sources->reserve(text.size());
    startPages();
    // The text in pieces: characters kept as they are, and runs to shape, all runs shaped at once.
    struct Piece
    {
        std::size_t begin = 0;
        std::size_t end = 0;
        bool shaped = false;
    };
    std::vector<Piece> pieces;
    std::vector<std::u32string> runs;
    for (std::size_t index = 0; index < text.size();)
    {
        const bool shaped = FontFreeType::needsShaping(text[index]);
        std::size_t end = index + 1;
        // Extends the piece while the kind stays the same: two plain characters, three to shape
        // and one plain give the pieces 0-2, 2-5 and 5-6, of which only the middle one enters
        // runs.
        while (end < text.size() && FontFreeType::needsShaping(text[end]) == shaped)
            ++end;
        pieces.push_back({index, end, shaped});
        if (shaped)
            runs.push_back(text.substr(index, end - index));
        index = end;
    }
    const std::vector<std::vector<ShapedGlyph>> shapedRuns = _fontFreeType->shapeRuns(runs);

    std::u32string out;
    out.reserve(text.size());
    int startY = static_cast<int>(_penY);
    bool rendered = false;
    std::size_t run = 0;
    for (const Piece& piece : pieces)
    {
        if (!piece.shaped)
        {
            out.append(text, piece.begin, piece.end - piece.begin);
            keep(piece.begin, piece.end);
            continue;
        }
        // shapedRuns follows the order of runs, so the counter moves on only at shaped pieces.
        const std::vector<ShapedGlyph>& glyphs = shapedRuns[run++];
        if (glyphs.empty())
        {
            out.append(text, piece.begin, piece.end - piece.begin); // no face to shape with
            keep(piece.begin, piece.end);
        }
        for (const ShapedGlyph& glyph : glyphs)
        {
            // The cluster counts from the start of the run. It is capped at the run's last
            // character so that the index stays inside the piece.
            if (sources != nullptr)
                sources->push_back(piece.begin + std::min(glyph.cluster, piece.end - piece.begin - 1));
            // The same glyph with another advance or offset needs a definition of its own, hence a
            // key for each combination; the rendered cell is shared through _glyphCells and drawn
            // once.
            const auto variant =
                std::make_tuple(glyph.glyphIndex, glyph.xAdvance, glyph.xOffset, glyph.yOffset);
            auto known = _shapedKeys.find(variant);
            if (known == _shapedKeys.end())
            {
                auto cell = _glyphCells.find(glyph.glyphIndex);
                if (cell == _glyphCells.end())
                {
                    cell =
                        _glyphCells
                            .emplace(glyph.glyphIndex,
                                     placeGlyph(_fontFreeType->rasterizeGlyphIndex(glyph.glyphIndex), startY))
                            .first;
                    rendered = true;
                }
                LetterDefinition definition = cell->second;
                definition.xAdvance = glyph.xAdvance;
                definition.offsetX += static_cast<float>(glyph.xOffset);
                // Subtracted because offsetY grows downwards: a positive shaped offset raises the
                // glyph.
                definition.offsetY -= static_cast<float>(glyph.yOffset);
                // A glyph without pixels still moves the pen by its shaped advance.
                definition.valid = definition.valid || definition.xAdvance != 0;
                // The map's size serves as the next free number. This stays unique because entries
                // are never removed singly and _letters is emptied along with the map in
                // resetPages.
                const char32_t key = kShapedGlyphBase + static_cast<char32_t>(_shapedKeys.size());
                _letters[key] = definition;
                known = _shapedKeys.emplace(variant, key).first;
            }
            out.push_back(known->second);
        }
    }
    if (rendered)
        uploadPageRows(startY);
    return out;
}

bool FontAtlas::prepareLetters(const std::u32string& text)
{
    if (_fontFreeType == nullptr)
        return false;
    startPages();

    // New characters in the order they first appear, each once.
    std::vector<char32_t> fresh;
    std::unordered_set<char32_t> seen;
    for (char32_t c : text)
        if (!isShapedGlyph(c) && _letters.find(c) == _letters.end() && seen.insert(c).second)
            fresh.push_back(c);
    if (fresh.empty())
        return false;

    // Taken before placing anything. The current row may already hold older glyphs; they are sent
    // again with it, unchanged, from the page buffer.
    int startY = static_cast<int>(_penY);
    // The result is stored even when it is not valid, so a character the font cannot supply is not
    // rasterized again on the next call.
    for (char32_t c : fresh)
        _letters[c] = placeGlyph(_fontFreeType->rasterizeGlyph(c), startY);
    uploadPageRows(startY);
    return true;
}

bool FontAtlas::getLetterDefinition(char32_t character, LetterDefinition& out) const
{
    const auto found = _letters.find(character);
    if (found == _letters.end())
        return false;
    out = found->second;
    return out.valid;
}

void FontAtlas::addLetterDefinition(char32_t character, const LetterDefinition& definition)
{
    _letters[character] = definition;
}

void FontAtlas::scaleLetterDefinitions(float factor)
{
    // U and V stay as they are, since the cells do not move within their pages.
    for (auto& [character, definition] : _letters)
    {
        definition.width *= factor;
        definition.height *= factor;
        definition.offsetX *= factor;
        definition.offsetY *= factor;
        // An advance of 7 scaled by 1.5 is 10.5 and becomes 10; -7 becomes -10. The bounds are the
        // largest floats that fit an int, because converting a value beyond them is undefined.
        const float advance = static_cast<float>(definition.xAdvance) * factor;
        // Truncation toward zero, saturated (NaN gives 0).
        definition.xAdvance =
            advance == advance ? static_cast<int>(std::clamp(advance, -2147483520.f, 2147483520.f)) : 0;
    }
}

void FontAtlas::addTexture(Texture2D* texture, int pageIndex)
{
    _textures[pageIndex] = RefPtr<Texture2D>(texture);
}

Texture2D* FontAtlas::getTexture(int pageIndex) const
{
    const auto found = _textures.find(pageIndex);
    return found != _textures.end() ? found->second.get() : nullptr;
}

std::string FontAtlas::getFontName() const
{
    if (_fontFreeType == nullptr)
        return {};
    const std::string& path = _fontFreeType->getFontName();
    // A backslash counts only when the path has no slash: "fonts/a.ttf" gives "a.ttf".
    std::size_t cut = path.rfind('/');
    if (cut == std::string::npos)
        cut = path.rfind('\\');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

const std::vector<unsigned char>& FontAtlas::getCurrentPagePixels() const
{
    return _pixelShift == 1 ? _colorBuffer : _pageBuffer;
}

void FontAtlas::resetPages()
{
    _textures.clear();
    _rowHeight = 0;
    _penX = 0.f;
    _penY = 0.f;
    // These three go together: the definitions and cells point into the dropped pages, and new
    // shaped keys are numbered from the size of _shapedKeys.
    _letters.clear();
    _glyphCells.clear();
    _shapedKeys.clear();
    allocateBuffers();
    // addPage increments first, so the new page gets index 0.
    _currentPage = -1;
    addPage();
}

void FontAtlas::rebuild()
{
    if (_fontFreeType == nullptr)
        return;
    resetPages();
    // A label may drop the last reference during the first event: only the address is used after it.
    void* self = this;
    if (!Director::hasInstance())
        return;
    // Held for both events, so that a handler cannot take the dispatcher away between them.
    RefPtr<EventDispatcher> dispatcher(Director::getInstance()->getEventDispatcher());
    if (dispatcher == nullptr)
        return;
    dispatcher->dispatchCustomEvent(CMD_PURGE_FONTATLAS, self);
    dispatcher->dispatchCustomEvent(CMD_RESET_FONTATLAS, self);
}

} // namespace kiln
