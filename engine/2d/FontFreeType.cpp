// TrueType and OpenType faces through FreeType: opening (streamed or from memory), metrics, plain,
// distance-field and outlined glyph bitmaps, kerning.
//
// Process-wide, main thread only: the library handle (with a generation counter, so handles of a
// released library are never passed back to FreeType), the stream and metrics switches, the face
// indices of collections and the font-data cache of memory mode. A font owns its face, stroker and
// stream record; plain glyph bitmaps stay FreeType's, outlined ones are owned by the returned bitmap.
#include "engine/2d/FontFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include FT_FONT_FORMATS_H

#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/TextScale.h"
#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"

namespace
{
constexpr kiln::Logger logger{"FONT"};
} // namespace

namespace kiln
{

namespace
{

// The bytes of one font file, shared by the fonts opened from it in memory mode. FreeType reads
// from this buffer for as long as a face is open and makes no copy, so the entry has to outlive
// those faces.
struct FontData
{
    Data bytes;
    // The number of fonts naming this entry through _fontDataKey; openFace raises it and
    // releaseFontData lowers it.
    int useCount = 0;
};

// FaceDeleter and StrokerDeleter compare their stored generation with the one here before they
// touch a handle, so any code that replaces the library must go through initFreeType and
// releaseFreeType.
struct FreeTypeState
{
    FT_Library library = nullptr;
    unsigned int generation = 0; // changes with every initialisation
    bool streamParsing = true;
    bool trueTypeMetrics = true;
    std::unordered_map<std::string, FontData> fontData;
    std::unordered_map<std::string, int> faceIndices;
    // Strokers are not owned by the library: they are ended before it.
    std::unordered_set<FT_Stroker> strokers;
};

FreeTypeState& state()
{
    static FreeTypeState s;
    return s;
}

// Starts FreeType when needed; a failure is retried by the next caller.
bool initFreeType()
{
    FreeTypeState& s = state();
    if (s.library != nullptr)
        return true;
    // A local handle is used first, so the shared state changes only after FreeType has started.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        logger.error("FreeType could not be initialised");
        return false;
    }
    FT_Int spread = FontFreeType::kDistanceFieldSpread;
    // Both distance-field renderers get the same spread: "sdf" works from outlines, "bsdf" from
    // bitmaps already rendered, which is the path rasterizeGlyphIndex takes.
    FT_Property_Set(library, "sdf", "spread", &spread);
    FT_Property_Set(library, "bsdf", "spread", &spread);
    s.library = library;
    ++s.generation;
    return true;
}

bool isLive(unsigned int generation)
{
    // The library pointer alone is not enough: a face opened under generation 1 stays dead after a
    // release and a new start, because the library then runs as generation 2.
    return state().library != nullptr && state().generation == generation;
}

// Saturating float to int conversion (NaN gives 0).
long toFixed(double value)
{
    // Only NaN fails this comparison. It must be caught here, since converting it to an integer is
    // undefined.
    if (!(value == value))
        return 0;
    // The limit is that of int because long has just 32 bits on some platforms. Within it the cast
    // drops the fraction.
    constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
    return static_cast<long>(std::clamp(value, -kMax, kMax));
}

} // namespace

// The stream record of a streamed face and the file it reads.
struct FontFreeType::Stream
{
    FT_StreamRec record{};
    std::unique_ptr<FileStream> file;
    long long position = -1; // the file's own position, -1 when unknown

    // FreeType calls this in two ways. With a count of 0 it is a seek, and a non-zero result means
    // failure; otherwise the result is the number of bytes read, and 0 means failure.
    static unsigned long read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                              unsigned long count)
    {
        auto* self = static_cast<Stream*>(stream->descriptor.pointer);
        if (self == nullptr || self->file == nullptr)
            return 1;
        // Seeking to the very end is allowed: an empty glyph may sit there.
        if (count == 0 && offset > stream->size)
            return 1;
        // Reads that follow one another need no seek; an unknown position of -1 equals no offset
        // and so forces one.
        if (static_cast<long long>(offset) != self->position)
        {
            // The file layer seeks with signed 32-bit offsets, so a larger one is refused before
            // the cast could make it negative.
            if (offset > static_cast<unsigned long>(std::numeric_limits<std::int32_t>::max()) ||
                self->file->seek(static_cast<std::int32_t>(offset), SEEK_SET) < 0)
            {
                self->position = -1;
                return count == 0 ? 1 : 0;
            }
            self->position = static_cast<long long>(offset);
        }
        if (buffer == nullptr || count == 0)
            return 0;
        const auto wanted = static_cast<std::uint32_t>(
            std::min<unsigned long>(count, std::numeric_limits<std::int32_t>::max()));
        // A short read is passed on as it is, and the position advances by the bytes really read.
        const std::int32_t got = self->file->read(buffer, wanted);
        if (got <= 0)
        {
            // After a failed read the file's position is in doubt, so the next call has to seek
            // again.
            self->position = -1;
            return 0;
        }
        self->position += got;
        return static_cast<unsigned long>(got);
    }

    // FreeType calls this when it lets go of the stream, also when it closes the remaining faces
    // during releaseFreeType. Only the file is dropped; the record belongs to the font, which may
    // live on.
    static void close(FT_Stream stream)
    {
        auto* self = static_cast<Stream*>(stream->descriptor.pointer);
        if (self != nullptr)
            self->file.reset();
        stream->size = 0;
        stream->descriptor.pointer = nullptr;
    }
};

void freetype::FaceDeleter::operator()(FT_FaceRec_* face) const
{
    // FT_Done_FreeType has already destroyed the faces of a released library, so closing one again
    // would free it twice.
    if (face != nullptr && isLive(generation))
        FT_Done_Face(face);
}

void freetype::StrokerDeleter::operator()(FT_StrokerRec_* stroker) const
{
    // The erase decides who ends the stroker: releaseFreeType empties the set after ending them
    // all, so a font destroyed later finds nothing to erase and leaves the handle alone.
    if (stroker != nullptr && isLive(generation) && state().strokers.erase(stroker) == 1)
        FT_Stroker_Done(stroker);
}

// ---- Process-wide settings ---------------------------------------------------------------------------

void FontFreeType::releaseFreeType()
{
    FreeTypeState& s = state();
    if (s.library == nullptr)
        return;
    // The order matters. Strokers use the library's memory and go first; closing the library then
    // closes the remaining faces, and only after that may the font data go, since memory faces
    // read from it.
    for (FT_Stroker stroker : s.strokers)
        FT_Stroker_Done(stroker);
    s.strokers.clear();
    FT_Done_FreeType(s.library);
    // The generation is not reset. Fonts still alive keep their old number, fail isLive and return
    // empty results.
    s.library = nullptr;
    s.fontData.clear();
}

bool FontFreeType::isFreeTypeInitialized()
{
    return state().library != nullptr;
}

void FontFreeType::setStreamParsingEnabled(bool enabled)
{
    // Read when a face is opened; fonts already open keep the mode they started with.
    state().streamParsing = enabled;
}

bool FontFreeType::isStreamParsingEnabled()
{
    return state().streamParsing;
}

void FontFreeType::setTrueTypeMetricsEnabled(bool enabled)
{
    // Read once per font, in openFace, where the ascender, descender and line height are fixed.
    state().trueTypeMetrics = enabled;
}

void FontFreeType::setFaceIndex(const std::string& fontPath, int faceIndex)
{
    KILN_CHECK_RETURN(faceIndex >= 0, , logger, "face index {} of '{}' refused", faceIndex, fontPath);
    // The key is the path as later passed to create, not the resolved one. The index has to be set
    // before the font is opened.
    state().faceIndices[fontPath] = faceIndex;
}

int FontFreeType::getFaceIndex(const std::string& fontPath)
{
    const auto found = state().faceIndices.find(fontPath);
    // A path without an entry uses the first face of its file, index 0.
    return found != state().faceIndices.end() ? found->second : 0;
}

void FontFreeType::clearFaceIndices()
{
    state().faceIndices.clear();
}

std::string FontFreeType::glyphSetCharacters(GlyphSet glyphSet, const std::string& customGlyphs)
{
    std::u32string chars;
    switch (glyphSet)
    {
    case GlyphSet::Dynamic:
        // An empty string, as such a font prepares no letters in advance; createAtlas does not
        // even ask for them.
        return {};
    case GlyphSet::Custom:
        return customGlyphs;
    case GlyphSet::Ascii:
        // From '!' to '~' there are 94 characters; the space added after the switch makes 95.
        for (char32_t c = 0x21; c <= 0x7E; ++c)
            chars += c;
        break;
    case GlyphSet::Latin1:
        // The quotation mark and the exclamation mark are put in by hand, so the loop starts at
        // 0x23. Together with 92 and 94 characters from the loops and the final space this makes
        // 189.
        chars += U'\u0022';
        chars += U'\u0021';
        for (char32_t c = 0x23; c <= 0x7E; ++c)
            chars += c;
        for (char32_t c = 0xA1; c <= 0xFE; ++c)
            chars += c;
        break;
    }
    chars += U' ';
    std::string utf8;
    StringUtils::UTF32ToUTF8(chars, utf8);
    return utf8;
}

// ---- Creation ----------------------------------------------------------------------------------------

FontFreeType::FontFreeType(bool distanceField, float outline) : _distanceFieldEnabled(distanceField)
{
    if (outline > 0.f)
    {
        // Stored in pixels, and set even if no stroker can be made: the size alone decides that
        // this font's bitmaps have two bytes per pixel.
        _outlineSize = outline * contentScaleFactor();
        if (initFreeType())
        {
            FT_Stroker stroker = nullptr;
            if (FT_Stroker_New(state().library, &stroker) == 0)
            {
                // Registered before the owning pointer is built, because StrokerDeleter ends just
                // those strokers that it finds in the set.
                state().strokers.insert(stroker);
                _stroker = std::unique_ptr<FT_StrokerRec_, StrokerDeleter>(
                    stroker, StrokerDeleter{state().generation});
                // The radius is in 1/64 pixel: an outline of 2 at a scale factor of 2 is 4 pixels,
                // so 256.
                FT_Stroker_Set(stroker, static_cast<FT_Fixed>(toFixed(_outlineSize * 64.0)),
                               FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            }
        }
    }
}

FontFreeType* FontFreeType::create(const std::string& fontPath, GlyphSet glyphSet,
                                   const std::string& customGlyphs, bool distanceField, float fontSize,
                                   float outlineSize)
{
    auto* font = new FontFreeType(distanceField, outlineSize);
    font->_glyphSet = glyphSet;
    if (glyphSet == GlyphSet::Custom)
        font->_customGlyphs = customGlyphs;
    // The font is not yet autoreleased, so the release below destroys it at once, and the
    // destructor frees whatever openFace had set up before it failed.
    if (!font->openFace(fontPath, fontSize))
    {
        font->release();
        return nullptr;
    }
    font->autorelease();
    return font;
}

bool FontFreeType::openFace(const std::string& fontPath, float fontSize)
{
    FileUtils* files = FileUtils::getInstance();
    KILN_CHECK_RETURN(files != nullptr, false, logger, "no file layer for '{}'", fontPath);
    const FT_Long faceIndex = getFaceIndex(fontPath);
    FT_Face face = nullptr;
    if (state().streamParsing)
    {
        const std::string fullPath = files->fullPathForFilename(fontPath);
        KILN_CHECK_RETURN(!fullPath.empty(), false, logger, "font file '{}' not found", fontPath);
        std::unique_ptr<FileStream> file = files->openFileStream(fullPath, FileStream::Mode::READ);
        KILN_CHECK_RETURN(file != nullptr, false, logger, "font file '{}' cannot be opened", fontPath);
        // The upper limit fits Stream::read, which seeks with signed 32-bit offsets.
        const long long size = file->size();
        KILN_CHECK_RETURN(size > 0 && size <= std::numeric_limits<std::int32_t>::max(), false, logger,
                          "font file '{}' is empty or too large", fontPath);
        _stream = std::make_unique<Stream>();
        _stream->file = std::move(file);
        _stream->position = 0;
        _stream->record.size = static_cast<unsigned long>(size);
        // The way back from FreeType's record to this object, used by read and close.
        _stream->record.descriptor.pointer = _stream.get();
        _stream->record.read = &Stream::read;
        _stream->record.close = &Stream::close;
        if (!initFreeType())
            return false;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = &_stream->record;
        const FT_Error error = FT_Open_Face(state().library, &args, faceIndex, &face);
        KILN_CHECK_RETURN(error == 0, false, logger, "FreeType refused '{}' (error {})", fontPath, error);
    }
    else
    {
        // Creates the entry if there is none. The reference stays valid, as an unordered_map does
        // not move its elements.
        FontData& entry = state().fontData[fontPath];
        if (entry.bytes.isNull())
            entry.bytes = files->getDataFromFile(fontPath);
        // Counted before the checks below, together with the key, so the destructor's
        // releaseFontData balances it on each failing path as well.
        ++entry.useCount;
        _fontDataKey = fontPath;
        KILN_CHECK_RETURN(!entry.bytes.isNull(), false, logger, "font file '{}' not found", fontPath);
        if (!initFreeType())
            return false;
        const FT_Error error =
            FT_New_Memory_Face(state().library, entry.bytes.getBytes(),
                               static_cast<FT_Long>(entry.bytes.getSize()), faceIndex, &face);
        KILN_CHECK_RETURN(error == 0, false, logger, "FreeType refused '{}' (error {})", fontPath, error);
    }
    // Owned from here on, so the refusals below close the face. The generation ties it to the
    // library that opened it.
    _face = std::unique_ptr<FT_FaceRec_, FaceDeleter>(face, FaceDeleter{state().generation});

    const char* refusal = "Init font '{}' failed, only unicode ttf/ttc was supported.";
    // FreeType selects a Unicode character map on opening if the font has one. Without it
    // FT_Get_Char_Index would not take the Unicode values that this class passes.
    if (face->charmap == nullptr || face->charmap->encoding != FT_ENCODING_UNICODE)
    {
        _face.reset();
        log(fmt::runtime(refusal), fontPath);
        return false;
    }
    // At 72 dpi one point is one pixel, and the size is given in 1/64 of it: 24 at a scale factor
    // of 2 becomes 24 * 64 * 2 = 3072, so 48 pixels.
    const long size = toFixed(static_cast<double>(fontSize) * 64.0 * contentScaleFactor());
    if (size <= 0 || FT_Set_Char_Size(face, size, size, 72, 72) != 0)
    {
        _face.reset();
        log(fmt::runtime(refusal), fontPath);
        return false;
    }

    _fontSize = fontSize;
    _fontPath = fontPath;
    const char* format = FT_Get_Font_Format(face);
    if (state().trueTypeMetrics && format != nullptr && std::strcmp(format, "TrueType") == 0)
    {
        // Font units times the 16.16 scale give 1/64 pixels. Adding 32 and clearing the low six
        // bits rounds to the nearest whole pixel: 1000 becomes 1024, so 16 pixels, and a descender
        // of -250 becomes -256.
        _ascender = (FT_MulFix(face->ascender, face->size->metrics.y_scale) + 32) & ~63L;
        _descender = (FT_MulFix(face->descender, face->size->metrics.y_scale) + 32) & ~63L;
    }
    else
    {
        _ascender = face->size->metrics.ascender;
        _descender = face->size->metrics.descender;
    }
    // The descender is negative below the baseline, so the subtraction adds the two: (1024 + 256)
    // >> 6 is 20 pixels.
    _lineHeight = static_cast<int>((_ascender - _descender) >> 6);
    return true;
}

FontFreeType::~FontFreeType()
{
    _stroker.reset();
    // The face goes before the stream and the font data: closing it calls Stream::close on the
    // record, and a memory face refers to the shared bytes until then.
    _face.reset();
    _stream.reset();
    releaseFontData();
}

void FontFreeType::releaseFontData()
{
    if (_fontDataKey.empty())
        return;
    auto found = state().fontData.find(_fontDataKey);
    // The entry may already be gone after releaseFreeType. Otherwise the last font using it
    // removes the bytes.
    if (found != state().fontData.end() && --found->second.useCount <= 0)
        state().fontData.erase(found);
    _fontDataKey.clear();
}

// ---- Atlas and kerning -------------------------------------------------------------------------------

FontAtlas* FontFreeType::createAtlas()
{
    auto* atlas = new FontAtlas(this);
    // A dynamic font starts with an empty atlas; the other sets are rasterised here in advance.
    if (_glyphSet != GlyphSet::Dynamic)
    {
        std::u32string chars;
        if (StringUtils::UTF8ToUTF32(glyphSetCharacters(_glyphSet, _customGlyphs), chars))
            atlas->prepareLetters(chars);
    }
    return atlas;
}

std::vector<int> FontFreeType::getKerningsForText(const std::u32string& text) const
{
    // A face that is no longer live gives an empty result, unlike a font without kerning, which
    // gives one zero per character.
    if (_face == nullptr || !isLive(_face.get_deleter().generation) || text.empty())
        return {};
    std::vector<int> kernings(text.size(), 0);
    FT_Face face = _face.get();
    if (!FT_HAS_KERNING(face) || text.size() < 2)
        return kernings;
    FT_UInt left = FT_Get_Char_Index(face, text[0]);
    for (std::size_t i = 1; i < text.size(); ++i)
    {
        const FT_UInt right = FT_Get_Char_Index(face, text[i]);
        FT_Vector delta{};
        // Index 0 is the missing glyph, and pairs with it keep 0. The amount comes in 1/64 pixel:
        // -128 gives -2, stored at the right-hand character as the adjustment before it.
        if (left != 0 && right != 0 && FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &delta) == 0)
            kernings[i] = static_cast<int>(delta.x >> 6);
        // The right glyph of this pair is the left one of the next, so each character is looked up
        // once.
        left = right;
    }
    return kernings;
}

// ---- Shaping -----------------------------------------------------------------------------------------

bool FontFreeType::needsShaping(char32_t c)
{
    return (c >= 0x0900 && c <= 0x097F) || // Devanagari
           (c >= 0xA8E0 && c <= 0xA8FF) || // Devanagari Extended
           (c >= 0x1CD0 && c <= 0x1CFF) || // Vedic Extensions
           (c >= 0x0E00 && c <= 0x0E7F) || // Thai
           c == 0x200C || c == 0x200D;     // zero-width non-joiner and joiner
}

std::vector<ShapedGlyph> FontFreeType::shapeRun(const std::u32string& run) const
{
    std::vector<std::vector<ShapedGlyph>> shaped = shapeRuns({run});
    // One run in gives one entry out, which may itself be empty if the run could not be shaped.
    return shaped.empty() ? std::vector<ShapedGlyph>() : std::move(shaped.front());
}

std::vector<std::vector<ShapedGlyph>> FontFreeType::shapeRuns(const std::vector<std::u32string>& runs) const
{
    // One entry per run from the start. A run that is skipped keeps its empty entry, so indices
    // still match those of the input.
    std::vector<std::vector<ShapedGlyph>> shaped(runs.size());
    if (_face == nullptr || !isLive(_face.get_deleter().generation) || runs.empty())
        return shaped;
    struct FontDeleter
    {
        void operator()(hb_font_t* font) const { hb_font_destroy(font); }
    };
    struct BufferDeleter
    {
        void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
    };
    // The font references the face for as long as it lives; it is made per call, so nothing of it
    // outlives the call or a release of FreeType.
    std::unique_ptr<hb_font_t, FontDeleter> font(hb_ft_font_create_referenced(_face.get()));
    // Unhinted advances: the pen moves by the shaped widths, not by rounded ones.
    hb_ft_font_set_load_flags(font.get(), FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
    std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
    if (!hb_buffer_allocation_successful(buffer.get()))
        return shaped;
    // The run's data is handed to HarfBuzz through a pointer cast, which needs equal element
    // sizes.
    static_assert(sizeof(char32_t) == sizeof(std::uint32_t));
    // Rounds 1/64 pixels to the nearest whole pixel.
    auto pixels = [](long value26_6) { return static_cast<int>((value26_6 + 32) >> 6); };
    for (std::size_t r = 0; r < runs.size(); ++r)
    {
        const std::u32string& run = runs[r];
        if (run.empty() || run.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            continue;
        // One buffer serves all runs. Clearing it also resets direction, script and language, so
        // they are set again for each run.
        hb_buffer_clear_contents(buffer.get());
        hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const std::uint32_t*>(run.data()),
                            static_cast<int>(run.size()), 0, static_cast<int>(run.size()));
        // Set before the guess, which fills in just what is still unset: script and language come
        // from the text, the direction stays left to right.
        hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer.get());
        hb_shape(font.get(), buffer.get(), nullptr, 0);

        unsigned int count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
        if (infos == nullptr || positions == nullptr)
            continue;
        std::vector<ShapedGlyph>& glyphs = shaped[r];
        glyphs.reserve(count);
        long pen = 0;
        for (unsigned int i = 0; i < count; ++i)
        {
            ShapedGlyph glyph;
            // After shaping, this field holds a glyph index and no longer a character, so it
            // belongs in rasterizeGlyphIndex and not in rasterizeGlyph.
            glyph.glyphIndex = infos[i].codepoint;
            // The index within the run of the character this glyph stems from; several glyphs may
            // share one.
            glyph.cluster = infos[i].cluster;
            glyph.xOffset = pixels(positions[i].x_offset);
            glyph.yOffset = pixels(positions[i].y_offset);
            // The exact pen position is summed and its rounded steps are taken, so errors do not
            // add up. Three advances of 666 put the pen at 666, 1332 and 1998, rounded 10, 21 and
            // 31: the advances are 10, 11 and 10, where rounding each alone would total 30.
            const long next = pen + positions[i].x_advance;
            glyph.xAdvance = pixels(next) - pixels(pen);
            pen = next;
            glyphs.push_back(glyph);
        }
    }
    return shaped;
}

// ---- Glyphs ------------------------------------------------------------------------------------------

GlyphBitmap FontFreeType::rasterizeGlyph(char32_t charCode) const
{
    if (_face == nullptr || !isLive(_face.get_deleter().generation))
    {
        GlyphBitmap none;
        // Even an empty result names the pixel format of this font's bitmaps.
        none.bytesPerPixel = _outlineSize > 0.f ? 2 : 1;
        return none;
    }
    // A character the font lacks has index 0, so its missing-glyph shape is drawn.
    return rasterizeGlyphIndex(FT_Get_Char_Index(_face.get(), charCode));
}

GlyphBitmap FontFreeType::rasterizeGlyphIndex(unsigned int glyphIndex) const
{
    GlyphBitmap result;
    result.bytesPerPixel = _outlineSize > 0.f ? 2 : 1;
    if (_face == nullptr || !isLive(_face.get_deleter().generation))
        return result;
    FT_Face face = _face.get();
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT) != 0)
        return result;
    FT_GlyphSlot slot = face->glyph;
    // A second pass turns the coverage bitmap just rendered into a distance field. Glyphs without
    // pixels, such as a space, have no buffer and are left out.
    if (_distanceFieldEnabled && slot->bitmap.buffer != nullptr)
        FT_Render_Glyph(slot, FT_RENDER_MODE_SDF);

    const FT_Glyph_Metrics& metrics = slot->metrics;
    const float originX = static_cast<float>(metrics.horiBearingX >> 6);
    // Metrics count y upwards from the baseline and the rectangle counts it downwards, hence the
    // sign: a top 10 pixels above the baseline gives -10.
    const float originY = static_cast<float>(-(metrics.horiBearingY >> 6));
    result.rect = Rect(originX, originY, static_cast<float>(metrics.width >> 6),
                       static_cast<float>(metrics.height >> 6));
    result.xAdvance = static_cast<int>(metrics.horiAdvance >> 6);
    const int width = static_cast<int>(slot->bitmap.width);
    const int height = static_cast<int>(slot->bitmap.rows);
    // Only tightly packed rows are copied as they stand; anything else would be read wrongly.
    const bool packed = slot->bitmap.pitch == static_cast<int>(slot->bitmap.width);

    if (_outlineSize <= 0.f || width < 1 || height < 1)
    {
        result.width = width;
        result.height = height;
        // The pixels belong to the face's glyph slot and last until the next glyph is loaded from
        // this face, so the caller must copy them before that.
        result._borrowed = packed ? slot->bitmap.buffer : nullptr;
        return result;
    }
    GlyphBitmap none;
    none.bytesPerPixel = 2;
    if (!packed)
        return none;

    // Copied now because rasterizeGlyphOutline loads the glyph again into the same slot, which
    // replaces this bitmap.
    std::vector<unsigned char> fill(slot->bitmap.buffer,
                                    slot->bitmap.buffer + static_cast<std::size_t>(width) * height);
    long box[4] = {0, 0, 0, 0};
    int outlineWidth = 0;
    int outlineRows = 0;
    std::vector<unsigned char> outline = rasterizeGlyphOutline(glyphIndex, box, outlineWidth, outlineRows);
    if (outline.empty())
        return none;

    // Both boxes are in whole pixels with y upwards. A glyph of 8 by 10 with left bearing 1 and
    // its top at 10 spans x 1 to 9 and y 0 to 10; an outline of 2 around it spans -1 to 11 and -2
    // to 12. The blend box covers both, here 12 by 14.
    const int gMinX = static_cast<int>(originX);
    const int gMaxX = static_cast<int>(originX + static_cast<float>(width));
    const int gMinY = static_cast<int>(static_cast<float>(-height) - originY);
    const int gMaxY = static_cast<int>(-originY);
    const int oMinX = static_cast<int>(box[0] >> 6);
    const int oMinY = static_cast<int>(box[1] >> 6);
    const int oMaxX = static_cast<int>(box[2] >> 6);
    const int oMaxY = static_cast<int>(box[3] >> 6);
    const int minX = std::min(oMinX, gMinX);
    const int maxX = std::max(oMaxX, gMaxX);
    const int minY = std::min(oMinY, gMinY);
    const int maxY = std::max(oMaxY, gMaxY);
    const int blendWidth = maxX - minX;
    const int blendHeight = maxY - minY;
    result.rect.origin.x = static_cast<float>(minX);
    // Adding the outline size keeps the top where the plain glyph has it: in the example above 2 -
    // 12 = -10, equal to the unoutlined origin.
    result.rect.origin.y = _outlineSize - static_cast<float>(maxY);
    result.rect.size = Size(static_cast<float>(blendWidth), static_cast<float>(blendHeight));
    result.width = blendWidth;
    result.height = blendHeight;
    if (blendWidth < 1 || blendHeight < 1)
        return result;

    // Two interleaved bytes per pixel, the outline first and the fill second. Zeroed because
    // neither source has to cover the whole box.
    result._owned.assign(static_cast<std::size_t>(blendWidth) * blendHeight * 2, 0);
    unsigned char* out = result._owned.data();
    // Each source pixel lands inside the blend box by construction; the checks keep a disagreeing
    // rasteriser from writing outside it.
    auto put = [&](int px, int py, int channel, unsigned char value)
    {
        if (px >= 0 && px < blendWidth && py >= 0 && py < blendHeight)
            out[(static_cast<std::size_t>(py) * blendWidth + px) * 2 + channel] = value;
    };
    // Rows run downwards from the box's top, so the vertical shift is the distance between the two
    // tops. In the example the outline starts at (0, 0) and the fill, in the loop below, at (2,
    // 2).
    for (int y = 0; y < outlineRows; ++y)
        for (int x = 0; x < outlineWidth; ++x)
            put(oMinX - minX + x, maxY - oMaxY + y, 0,
                outline[static_cast<std::size_t>(y) * outlineWidth + x]);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            put(gMinX - minX + x, maxY - gMaxY + y, 1, fill[static_cast<std::size_t>(y) * width + x]);
    return result;
}

std::vector<unsigned char> FontFreeType::rasterizeGlyphOutline(unsigned int glyphIndex, long box[4],
                                                               int& width, int& rows) const
{
    FT_Face face = _face.get();
    // Loaded without embedded bitmaps, since the stroker needs a vector outline. A glyph that has
    // none gives an empty result, and so does a font whose stroker could not be made.
    if (_stroker == nullptr || FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return {};
    FT_Glyph glyph = nullptr;
    // Makes a copy independent of the slot, so stroking does not alter the face's own glyph.
    if (FT_Get_Glyph(face->glyph, &glyph) != 0)
        return {};
    // The arguments ask for the outer border and for the source glyph to be destroyed on success.
    // The pointer may therefore change, which is why ownership is taken only after this call.
    FT_Glyph_StrokeBorder(&glyph, _stroker.get(), 0, 1);
    struct GlyphDeleter
    {
        void operator()(FT_GlyphRec_* g) const { FT_Done_Glyph(g); }
    };
    std::unique_ptr<FT_GlyphRec_, GlyphDeleter> owned(glyph);
    if (glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return {};
    FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
    FT_BBox bbox{};
    // The box is widened to whole pixels, so the shifts below lose nothing: x from -70 to 650
    // becomes -128 to 704, a width of 832 >> 6 = 13.
    FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &bbox);
    // Handed back as left, bottom, right, top in 1/64 pixel with y upwards, before the outline is
    // moved; the caller needs it to line the border up with the fill.
    box[0] = bbox.xMin;
    box[1] = bbox.yMin;
    box[2] = bbox.xMax;
    box[3] = bbox.yMax;
    width = static_cast<int>((bbox.xMax - bbox.xMin) >> 6);
    rows = static_cast<int>((bbox.yMax - bbox.yMin) >> 6);
    if (width < 1 || rows < 1)
        return {};
    // Zeroed because the rasteriser writes just the pixels the outline covers.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * rows, 0);
    FT_Bitmap target{};
    target.rows = static_cast<unsigned int>(rows);
    target.width = static_cast<unsigned int>(width);
    target.pitch = width;
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    target.buffer = pixels.data();
    FT_Raster_Params params{};
    params.target = &target;
    params.source = outline;
    params.flags = FT_RASTER_FLAG_AA;
    // Moves the box's lower left corner to the origin, where the target bitmap begins. Without it,
    // parts at negative coordinates would be cut off.
    FT_Outline_Translate(outline, -bbox.xMin, -bbox.yMin);
    // A positive pitch makes row 0 the top of the box.
    FT_Outline_Render(state().library, outline, &params);
    return pixels;
}

void FontFreeType::copyGlyphToPage(unsigned char* page, std::size_t pageSize, int pageWidth, int x, int y,
                                   const GlyphBitmap& bitmap)
{
    const unsigned char* source = bitmap.data();
    // A start left of or above the page is refused as a whole, while a glyph reaching over the
    // right or lower edge is cut below.
    if (page == nullptr || source == nullptr || pageWidth <= 0 || x < 0 || y < 0 || x >= pageWidth)
        return;
    const std::size_t bpp = static_cast<std::size_t>(bitmap.bytesPerPixel);
    // The page must have the bitmap's pixel format, as the row length is computed from the
    // bitmap's bytes per pixel.
    const std::size_t rowBytes = static_cast<std::size_t>(pageWidth) * bpp;
    // The size is in bytes and a partial last row does not count: 524288 bytes at width 512 and
    // two bytes per pixel are 512 rows.
    const std::size_t pageRows = pageSize / rowBytes;
    // A bitmap 12 wide placed at x 505 of a page 512 wide copies 7 columns.
    const int columns = std::min(bitmap.width, pageWidth - x);
    for (int r = 0; r < bitmap.height; ++r)
    {
        const std::size_t row = static_cast<std::size_t>(y) + static_cast<std::size_t>(r);
        if (row >= pageRows)
            break;
        // The source advances by the bitmap's full width even if fewer columns are copied, so
        // clipped rows stay aligned.
        std::memcpy(page + row * rowBytes + static_cast<std::size_t>(x) * bpp,
                    source + static_cast<std::size_t>(r) * bitmap.width * bpp,
                    static_cast<std::size_t>(columns) * bpp);
    }
}

} // namespace kiln
