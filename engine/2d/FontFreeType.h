#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Font.h"
#include "engine/math/Rect.h"

struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace kiln
{

namespace freetype
{
// FreeType's deleters, skipping handles of a library that was released since they were made.
struct FaceDeleter
{
    unsigned int generation = 0;
    void operator()(FT_FaceRec_* face) const;
};
struct StrokerDeleter
{
    unsigned int generation = 0;
    void operator()(FT_StrokerRec_* stroker) const;
};
} // namespace freetype

// The characters a TrueType atlas renders as soon as it is created.
enum class GlyphSet : int
{
    Dynamic = 0, // none: every character is rendered when a label first needs it
    Ascii = 1,   // U+0021 to U+007E, then a space
    Latin1 = 2,  // U+0022, U+0021, U+0023 to U+007E, U+00A1 to U+00FE, then a space
    Custom = 3,  // the font's custom glyph text
};

// One rendered glyph: coverage bytes, rows top to bottom. Plain glyphs have one byte per pixel and
// borrow FreeType's glyph slot (valid until the next glyph is loaded on the face); outlined glyphs own
// two bytes per pixel, the outline coverage first and the fill second.
struct GlyphBitmap
{
    const unsigned char* data() const { return _owned.empty() ? _borrowed : _owned.data(); }
    explicit operator bool() const { return data() != nullptr; }

    int width = 0;    // pixels
    int height = 0;   // rows
    Rect rect;        // origin: bearing from the pen (x right, y down to the top), size: pixels
    int xAdvance = 0; // pixels
    int bytesPerPixel = 1;

    const unsigned char* _borrowed = nullptr;
    std::vector<unsigned char> _owned;
};

// One glyph of a shaped run: the face's glyph index, its advance and its offset from the pen in whole
// pixels (y up), and the index in the run of the first character it stands for.
struct ShapedGlyph
{
    unsigned int glyphIndex = 0;
    int xAdvance = 0;
    int xOffset = 0;
    int yOffset = 0;
    std::size_t cluster = 0;
};

// A TrueType or OpenType face at one size, outline width and distance-field setting, rendered through
// FreeType. Faces stream their file on demand by default; a collection (".ttc") opens the face index
// set for its path with setFaceIndex (0 unless set). Main thread only: FreeType's library handle, the
// switches and the font-data cache are process-wide and unlocked.
class FontFreeType : public Font
{
public:
    static constexpr int kDistanceFieldSpread = 6;

    // An autoreleased font with its face open, or null (the reason is logged).
    [[nodiscard]] static FontFreeType* create(const std::string& fontPath, GlyphSet glyphSet,
                                              const std::string& customGlyphs, bool distanceField,
                                              float fontSize, float outlineSize);

    // Ends FreeType for the process (fonts destroyed afterwards skip their FreeType calls); the next
    // font that needs it starts it again.
    static void releaseFreeType();
    static bool isFreeTypeInitialized();

    // Stream mode (default on): faces read their file through a file stream instead of holding it whole.
    static void setStreamParsingEnabled(bool enabled);
    static bool isStreamParsingEnabled();
    // TrueType metrics (default on): TrueType faces take their ascender and descender from the design
    // units, rounded to whole pixels.
    static void setTrueTypeMetricsEnabled(bool enabled);
    // The face a collection file opens; 0 for every path not set. Negative indices are refused.
    static void setFaceIndex(const std::string& fontPath, int faceIndex);
    static int getFaceIndex(const std::string& fontPath);
    static void clearFaceIndices();

    ~FontFreeType() override;

    [[nodiscard]] FontAtlas* createAtlas() override;
    std::vector<int> getKerningsForText(const std::u32string& text) const override;
    int getMaxLineHeight() const override { return _lineHeight; }

    int getAscenderInPixels() const { return static_cast<int>(_ascender >> 6); }
    bool isDistanceFieldEnabled() const { return _distanceFieldEnabled; }
    // Outline width in pixels (the requested width times the content scale factor); 0: not outlined.
    float getOutlineSize() const { return _outlineSize; }
    const std::string& getFontName() const { return _fontPath; }
    float getFontSize() const { return _fontSize; }
    GlyphSet getGlyphSet() const { return _glyphSet; }

    // The glyph of a character; an empty bitmap (with its advance) for characters without pixels, and an
    // empty bitmap with zero size and advance when the glyph cannot be loaded.
    GlyphBitmap rasterizeGlyph(char32_t charCode) const;
    // The same for a glyph of the face by its index (a shaped run's glyphs).
    GlyphBitmap rasterizeGlyphIndex(unsigned int glyphIndex) const;

    // Characters of the scripts whose letters join, reorder or stack by their neighbours (Devanagari,
    // Thai, and the joiners between them): the runs the atlas shapes instead of mapping one by one.
    static bool needsShaping(char32_t c);
    // The glyphs HarfBuzz makes of a run with the face's layout tables, in visual order, their advances
    // summed in 26.6 and rounded per glyph so that the run's width is the shaped one. Empty when the
    // face is not open or the run is empty.
    std::vector<ShapedGlyph> shapeRun(const std::u32string& run) const;
    // The same for several runs with one shaping font (a label's runs): one entry per run.
    std::vector<std::vector<ShapedGlyph>> shapeRuns(const std::vector<std::u32string>& runs) const;

    // Copies a bitmap to (x, y) of a page of `pageWidth` pixels per row and `pageSize` bytes, in the
    // bitmap's bytes per pixel. What falls outside the page is clipped: nothing is written outside it.
    static void copyGlyphToPage(unsigned char* page, std::size_t pageSize, int pageWidth, int x, int y,
                                const GlyphBitmap& bitmap);

    // The UTF-8 characters of a glyph set (the custom text for Custom).
    static std::string glyphSetCharacters(GlyphSet glyphSet, const std::string& customGlyphs);

private:
    using FaceDeleter = freetype::FaceDeleter;
    using StrokerDeleter = freetype::StrokerDeleter;
    struct Stream;

    FontFreeType(bool distanceField, float outline);
    bool openFace(const std::string& fontPath, float fontSize);
    std::vector<unsigned char> rasterizeGlyphOutline(unsigned int glyphIndex, long box[4], int& width,
                                                     int& rows) const;
    void releaseFontData();

    // The stream outlives the face, which closes it: declared first, destroyed last.
    std::unique_ptr<Stream> _stream;
    std::unique_ptr<FT_FaceRec_, FaceDeleter> _face;
    std::unique_ptr<FT_StrokerRec_, StrokerDeleter> _stroker;
    std::string _fontPath;
    std::string _fontDataKey; // the font-data cache entry this font holds a use of (memory mode)
    float _fontSize = 0.f;
    bool _distanceFieldEnabled = false;
    float _outlineSize = 0.f;
    long _ascender = 0;  // 26.6
    long _descender = 0; // 26.6, negative below the baseline
    int _lineHeight = 0;
    GlyphSet _glyphSet = GlyphSet::Latin1;
    std::string _customGlyphs;
};

} // namespace kiln
