#pragma once

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace kiln
{

class Font;
class FontFreeType;
struct GlyphBitmap;

// Where one character's image sits in an atlas page and how it is placed. TrueType atlases give U, V,
// width and height in points and the offsets and advance in pixels; bitmap and character-map fonts
// give their own units (see FontFNT, FontCharMap).
struct LetterDefinition
{
    float U = 0.f; // left edge of the cell in its page
    float V = 0.f; // top edge of the cell (rows count downwards)
    float width = 0.f;
    float height = 0.f;
    float offsetX = 0.f; // from the pen position to the cell's left edge
    float offsetY = 0.f; // from the line's top to the cell's top
    int textureID = 0;   // page index
    bool valid = false;  // usable for layout
    int xAdvance = 0;
    bool rotated = false; // stored turned by 90 degrees (bitmap fonts cut from rotated sprite frames)
};

// The glyph store of one font: page textures and one letter definition per character. Bitmap and
// character-map fonts fill it once; TrueType fonts render missing characters on demand into 512 x 512
// pages (A8, or LA8 uploaded as RGBA8 with the outline in red and the fill in alpha when outlined), row
// by row. Shared between labels through FontAtlasCache. The atlas retains its font and holds one
// reference on each page texture. Main thread only.
class FontAtlas : public Ref
{
public:
    static constexpr int kPageWidth = 512;
    static constexpr int kPageHeight = 512;
    static constexpr const char* CMD_PURGE_FONTATLAS = "__kl_PURGE_FONTATLAS";
    static constexpr const char* CMD_RESET_FONTATLAS = "__kl_RESET_FONTATLAS";

    // Retains the font. The atlas starts with one reference, owned by whoever made it.
    explicit FontAtlas(Font* font);
    ~FontAtlas() override;

    // Keys from here up stand for shaped glyphs, not characters (they lie past the last code point).
    static constexpr char32_t kShapedGlyphBase = 0x110000;
    static bool isShapedGlyph(char32_t key) { return key >= kShapedGlyphBase; }

    // The text as a layout places it: each run of characters that needs shaping (see
    // FontFreeType::needsShaping) becomes the keys of its shaped glyphs, each with a definition that
    // carries the glyph's shaped advance and offset and is rendered here; every other character stays.
    // TrueType atlases only: other atlases, and a face that gives no glyphs, keep the text as it is.
    // With `sources`, it is filled with the index in `text` of the first character each element of
    // the result stands for, and left empty when the result is `text` itself.
    std::u32string shapeText(const std::u32string& text, std::vector<std::size_t>* sources = nullptr);

    // Renders the characters of the text that have no definition yet (TrueType atlases only); true when
    // at least one was new. Shaped-glyph keys are made by shapeText only and skipped here.
    bool prepareLetters(const std::u32string& text);

    // Copies the definition of the character into `out` and answers its valid flag; false with `out`
    // untouched when the character has none.
    bool getLetterDefinition(char32_t character, LetterDefinition& out) const;
    void addLetterDefinition(char32_t character, const LetterDefinition& definition);
    const std::unordered_map<char32_t, LetterDefinition>& getLetterDefinitions() const { return _letters; }
    void setLetterDefinitions(std::unordered_map<char32_t, LetterDefinition> letters)
    {
        _letters = std::move(letters);
    }
    // Scales width, height and offsets by the factor and truncates the advance times the factor.
    void scaleLetterDefinitions(float factor);

    // Retains the texture under the page index (replacing what was there).
    void addTexture(Texture2D* texture, int pageIndex);
    // The page texture, null when the index has none (borrowed).
    Texture2D* getTexture(int pageIndex) const;
    std::map<int, RefPtr<Texture2D>> getTextures() const { return _textures; }
    std::size_t getPageCount() const { return _textures.size(); }

    float getLineHeight() const { return _lineHeight; }
    void setLineHeight(float lineHeight) { _lineHeight = lineHeight; }
    Font* getFont() const { return _font; }
    // The TrueType font's file name after its last '/' (or '\'); empty for other fonts.
    std::string getFontName() const;

    // New pages get linear filtering when on (the default), nearest when off.
    void setAntiAliasTexParameters() { _antialias = true; }
    void setAliasTexParameters() { _antialias = false; }

    // Empties a TrueType atlas and tells the labels holding it: "__kl_PURGE_FONTATLAS", then
    // "__kl_RESET_FONTATLAS", each with the atlas as user data. A label may give the atlas back during
    // the first one; after it nothing of the atlas but its address is used. Other atlases ignore it.
    void rebuild();

    // The current page's pixels in the form they are uploaded: one byte per pixel, or RGBA (outline in
    // red, fill in alpha) for outlined fonts, kPageWidth pixels per row. Empty before the first page.
    const std::vector<unsigned char>& getCurrentPagePixels() const;
    int getCurrentPage() const { return _currentPage; }
    backend::PixelFormat getPagePixelFormat() const { return _pixelFormat; }

private:
    void addPage();
    void uploadPageRows(int startY);
    void resetPages();
    void allocateBuffers();
    void startPages();
    // Places a rendered glyph in the current page (a new one when it is full) and answers its cell.
    LetterDefinition placeGlyph(const GlyphBitmap& bitmap, int& startY);

    std::map<int, RefPtr<Texture2D>> _textures;
    std::unordered_map<char32_t, LetterDefinition> _letters;
    // Shaped glyphs: the cell of each glyph index rendered, and the key of each (glyph, advance, x and
    // y offset) placed; both emptied with the pages.
    std::unordered_map<unsigned int, LetterDefinition> _glyphCells;
    std::map<std::tuple<unsigned int, int, int, int>, char32_t> _shapedKeys;
    float _lineHeight = 0.f;
    RefPtr<Font> _font;
    FontFreeType* _fontFreeType = nullptr; // the same font, when it is a TrueType one
    int _currentPage = -1;
    backend::PixelFormat _pixelFormat = backend::PixelFormat::NONE;
    int _pixelShift = 0;
    std::vector<unsigned char> _pageBuffer;
    std::size_t _pageBufferSize = 0;
    std::vector<unsigned char> _colorBuffer;
    std::size_t _colorBufferSize = 0;
    float _penX = 0.f;
    float _penY = 0.f;
    int _distanceMargin = 0;
    int _edgeExtend = 0;
    int _ascender = 0;
    bool _antialias = true;
    int _rowHeight = 0;
};

} // namespace kiln
