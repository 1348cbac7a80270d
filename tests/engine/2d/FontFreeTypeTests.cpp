/*
 * Checks what fonts opened through FreeType deliver: glyph bitmaps, advances, kernings, character
 * sets and page copies. Most tests open a font through the fixture's helper, rasterize one or two
 * characters and compare sizes or bytes, with real font files rather than mocks. The face index,
 * stream parsing and the library itself are set by static calls, and the content scale through the
 * fixture, so the order matters: a test changes the setting between two opens and expects the
 * earlier font to keep what it was opened with. The last test needs neither font nor fixture and
 * copies a hand-made bitmap into a small page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/2d/FontFreeType.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/StringUtils.h"
#include "tests/engine/2d/TextTestSupport.h"

namespace kiln
{
namespace
{

using testing::GameFonts;

class FontFreeTypeTest : public testing::TextTest
{
protected:
    // Puts the distance field flag last, while create takes it before size and outline, so that
    // plain fonts need only a path and a size. The glyph set is Dynamic, so no character list is
    // passed. A failed open comes back as a null pointer, which the tests compare against.
    RefPtr<FontFreeType> open(const char* path, float size, float outline = 0.f, bool distanceField = false)
    {
        return RefPtr<FontFreeType>(
            FontFreeType::create(path, GlyphSet::Dynamic, "", distanceField, size, outline));
    }
};

TEST_F(FontFreeTypeTest, OpensEveryGameFontAndRendersItsScript)
{
    struct Case
    {
        const char* font;
        char32_t character;
    };
    // One character from the script each font is there for: Latin, accented Latin, hiragana,
    // hangul, a Han ideograph and Cyrillic. A font that opens but lacks its script would fail on
    // the glyph and not on the open.
    for (const Case& c : {Case{GameFonts::roboto, U'R'}, Case{GameFonts::robotoBold, U'\u00E9'},
                          Case{GameFonts::japanese, U'\u3042'}, Case{GameFonts::korean, U'\uD55C'},
                          Case{GameFonts::unicode, U'\u4E2D'}, Case{GameFonts::fallback, U'\u0416'}})
    {
        SCOPED_TRACE(c.font);
        RefPtr<FontFreeType> font = open(c.font, 24.f);
        ASSERT_NE(font, nullptr);
        EXPECT_GT(font->getMaxLineHeight(), 24);
        EXPECT_GT(font->getAscenderInPixels(), 0);
        const GlyphBitmap glyph = font->rasterizeGlyph(c.character);
        ASSERT_TRUE(glyph);
        EXPECT_GT(glyph.width, 4);
        EXPECT_GT(glyph.height, 4);
        EXPECT_GT(glyph.xAdvance, 4);
        EXPECT_EQ(glyph.bytesPerPixel, 1);
        // With one byte per pixel, width * height bytes are the whole bitmap, so the search covers
        // every pixel and reads nothing beyond it.
        EXPECT_TRUE(std::any_of(glyph.data(), glyph.data() + glyph.width * glyph.height,
                                [](unsigned char v) { return v == 255; }))
            << "a solid stroke reaches full coverage";
    }
}

TEST_F(FontFreeTypeTest, MissingOrBrokenFilesAndBadFaceIndicesGiveNoFont)
{
    // Has to exist before the first open, since the messages checked below are logged while
    // opening.
    ScopedLogCapture capture;
    EXPECT_EQ(open("Fonts/Missing.ttf", 12.f), nullptr);
    EXPECT_TRUE(capture.contains("FONT: font file 'Fonts/Missing.ttf' not found"));

    // This file exists, so the lookup succeeds and the refusal comes from FreeType; the message
    // differs from that of the missing file.
    root.write("Fonts/Broken.ttf", "this is no font at all");
    EXPECT_EQ(open("Fonts/Broken.ttf", 12.f), nullptr);
    EXPECT_TRUE(capture.contains("FONT: FreeType refused 'Fonts/Broken.ttf'"));

    // Setting an index does not look at the file: 40 is stored although the faces end at 9, and
    // only the open fails.
    FontFreeType::setFaceIndex(GameFonts::korean, 40);
    EXPECT_EQ(open(GameFonts::korean, 12.f), nullptr) << "the collection has 10 faces";
    // A negative index is refused at once and leaves the stored one alone, which is why 40 is read
    // back below.
    FontFreeType::setFaceIndex(GameFonts::korean, -1);
    EXPECT_TRUE(capture.contains("FONT: face index -1 of 'Fonts/NotoSansKR-SemiBold.ttf' refused"));
    EXPECT_EQ(FontFreeType::getFaceIndex(GameFonts::korean), 40);

    EXPECT_EQ(open(GameFonts::roboto, 0.f), nullptr) << "a size of 0 is refused by the character size";
    EXPECT_TRUE(capture.contains(
        "Init font 'Fonts/RobotoCondensed-Regular.ttf' failed, only unicode ttf/ttc was supported."));
}

TEST_F(FontFreeTypeTest, CollectionFacesDifferWhereTheRegionsDrawTheSameCharacterDifferently)
{
    // U+8FD4 is drawn differently in Japanese and Simplified Chinese forms.
    FontFreeType::setFaceIndex("Fonts/Collection.ttc", 0);
    // The index was set for this path before the file was there; it is kept by path and looked up
    // when the font opens.
    link(testing::DebianFonts::notoCJKRegular, "Fonts/Collection.ttc");
    RefPtr<FontFreeType> japanese = open("Fonts/Collection.ttc", 40.f);
    ASSERT_NE(japanese, nullptr);
    const GlyphBitmap a = japanese->rasterizeGlyph(U'\u8FD4');
    // Copied out so that the comparison at the end does not depend on how long the first bitmap's
    // data stays valid once another face is opened.
    std::vector<unsigned char> first(a.data(), a.data() + a.width * a.height);
    const int width = a.width;
    // Same path, other face: the second open has to follow the new index and must not hand back
    // the face already open for this path.
    FontFreeType::setFaceIndex("Fonts/Collection.ttc", testing::DebianFonts::kSimplifiedChineseFace);
    RefPtr<FontFreeType> chinese = open("Fonts/Collection.ttc", 40.f);
    ASSERT_NE(chinese, nullptr);
    const GlyphBitmap b = chinese->rasterizeGlyph(U'\u8FD4');
    // Different widths already prove different glyphs. With equal widths the vectors decide, and a
    // different height makes them differ in length.
    EXPECT_TRUE(width != b.width ||
                first != std::vector<unsigned char>(b.data(), b.data() + b.width * b.height));
}

TEST_F(FontFreeTypeTest, SizeScalesWithTheContentScaleFactor)
{
    RefPtr<FontFreeType> one = open(GameFonts::roboto, 20.f);
    // The first font is already open and keeps its scale, even though its glyph is rasterized
    // after this change.
    setContentScale(2.f);
    RefPtr<FontFreeType> two = open(GameFonts::roboto, 20.f);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // TrueType ascender and descender are each rounded to whole pixels.
    EXPECT_NEAR(two->getMaxLineHeight(), 2 * one->getMaxLineHeight(), 2);
    // Both advances are whole pixels, so twice a rounded value may miss the rounded double by one.
    EXPECT_NEAR(two->rasterizeGlyph(U'M').xAdvance, 2 * one->rasterizeGlyph(U'M').xAdvance, 1);
    // The font size stays the one asked for; the scale shows up only in the pixel measures.
    EXPECT_FLOAT_EQ(two->getFontSize(), 20.f);
}

TEST_F(FontFreeTypeTest, SpaceHasAnAdvanceButNoPixels)
{
    for (const char* path : {GameFonts::roboto, GameFonts::fallback, GameFonts::korean})
    {
        SCOPED_TRACE(path);
        RefPtr<FontFreeType> font = open(path, 20.f);
        const GlyphBitmap space = font->rasterizeGlyph(U' ');
        // One zero dimension is enough for an empty bitmap, so the other may hold anything.
        EXPECT_TRUE(space.width == 0 || space.height == 0);
        EXPECT_GT(space.xAdvance, 0);
    }
}

TEST_F(FontFreeTypeTest, StreamedAndInMemoryFacesRenderTheSameGlyph)
{
    RefPtr<FontFreeType> streamed = open(GameFonts::roboto, 30.f);
    const GlyphBitmap a = streamed->rasterizeGlyph(U'g');
    // Keeps the streamed pixels for the comparison with the font read from memory.
    const std::vector<unsigned char> streamedPixels(a.data(), a.data() + a.width * a.height);
    // Applies to fonts opened from here on; the streamed one above stays as it is.
    FontFreeType::setStreamParsingEnabled(false);
    RefPtr<FontFreeType> inMemory = open(GameFonts::roboto, 30.f);
    // Opened from the same path as the font before it, so both use one cached copy of the file.
    // Dropping the first must not free the bytes under the second.
    RefPtr<FontFreeType> sharedData = open(GameFonts::roboto, 30.f);
    ASSERT_NE(inMemory, nullptr);
    const GlyphBitmap b = inMemory->rasterizeGlyph(U'g');
    EXPECT_EQ(b.width, a.width);
    EXPECT_EQ(std::vector<unsigned char>(b.data(), b.data() + b.width * b.height), streamedPixels);
    inMemory = nullptr;
    // The other font still reads the cached file bytes.
    EXPECT_EQ(sharedData->rasterizeGlyph(U'g').width, a.width);
}

TEST_F(FontFreeTypeTest, DistanceFieldGlyphsGrowByTheSpreadOnEachSide)
{
    RefPtr<FontFreeType> plain = open(GameFonts::roboto, 32.f);
    RefPtr<FontFreeType> field = open(GameFonts::roboto, 32.f, 0.f, true);
    const GlyphBitmap p = plain->rasterizeGlyph(U'H');
    const int plainWidth = p.width, plainHeight = p.height;
    const GlyphBitmap d = field->rasterizeGlyph(U'H');
    // The spread is added left and right, so a spread of s makes a glyph of width w into w + 2s;
    // the height grows the same way.
    EXPECT_EQ(d.width, plainWidth + 2 * FontFreeType::kDistanceFieldSpread);
    EXPECT_EQ(d.height, plainHeight + 2 * FontFreeType::kDistanceFieldSpread);
    // The wider box must not push letters apart, so the advance stays that of the plain glyph.
    EXPECT_EQ(d.xAdvance, p.xAdvance);
    // Inside the stem the distance is above one half, at the corner of the box below it.
    EXPECT_LT(d.data()[0], 128);
}

TEST_F(FontFreeTypeTest, OutlinedGlyphsCarryTheOutlineAroundTheFill)
{
    setContentScale(1.5f);
    RefPtr<FontFreeType> font = open(GameFonts::roboto, 40.f, 2.f);
    ASSERT_NE(font, nullptr);
    // The outline is given in points and kept in pixels: 2 * 1.5 = 3.
    EXPECT_FLOAT_EQ(font->getOutlineSize(), 3.f);
    const GlyphBitmap glyph = font->rasterizeGlyph(U'I');
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph.bytesPerPixel, 2);
    EXPECT_EQ(glyph.rect.size.width, static_cast<float>(glyph.width));
    const unsigned char* px = glyph.data();
    // Pixels are byte pairs, outline first and fill second. In a bitmap 10 wide, pixel (3, 2) has
    // its outline at byte (2 * 10 + 3) * 2 = 46 and its fill at 47.
    auto outline = [&](int x, int y) { return px[(y * glyph.width + x) * 2]; };
    auto fill = [&](int x, int y) { return px[(y * glyph.width + x) * 2 + 1]; };
    // Across the middle row of the stem: no fill at the box's edges, the outline hugging the fill.
    const int row = glyph.height / 2;
    // The first and last columns filled more than half; -1 stands for none found.
    int first = -1, last = -1;
    for (int x = 0; x < glyph.width; ++x)
        if (fill(x, row) > 128)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    // Also fails when no filled column was found. Together with the next check it keeps first - 2
    // and last + 2 inside the row for the reads below.
    ASSERT_GT(first, 1);
    ASSERT_LT(last, glyph.width - 2);
    EXPECT_EQ(fill(0, row), 0);
    EXPECT_EQ(fill(glyph.width - 1, row), 0);
    // Looks 2 pixels out where the outline is 3 wide, which leaves one pixel for its soft edge.
    EXPECT_GT(outline(first - 2, row), 128) << "3 pixels of outline to the left of the fill";
    EXPECT_GT(outline(last + 2, row), 128);
    EXPECT_EQ(fill(first - 2, row), 0);
    // The outline reaches above the fill's top.
    int fillTop = -1;
    for (int y = 0; y < glyph.height && fillTop < 0; ++y)
        if (fill((first + last) / 2, y) > 128)
            fillTop = y;
    // Stops on -1 as well as on a fill too close to the top, so row fillTop - 2 exists.
    ASSERT_GE(fillTop, 2);
    EXPECT_GT(outline((first + last) / 2, fillTop - 2), 128);
    // The rectangle's origin y is the outline size minus the top of the blend box: the box's top lies
    // the outline width above the glyph's own top.
    const GlyphBitmap plain = open(GameFonts::roboto, 40.f)->rasterizeGlyph(U'I');
    // Only the rectangle of the plain glyph is read, not its pixels: the reference to its font
    // ended with the statement above.
    EXPECT_NEAR(glyph.rect.origin.y, plain.rect.origin.y, 1.f);
}

TEST_F(FontFreeTypeTest, KerningEntryIsTheAdjustmentBeforeEachCharacter)
{
    RefPtr<FontFreeType> font = open(GameFonts::fallback, 40.f);
    // Entry i belongs to the pair of characters i - 1 and i: entry 1 to "AV", entry 2 to "VA". The
    // first character has no predecessor, so its entry is 0 and the result is as long as the text.
    const std::vector<int> kernings = font->getKerningsForText(U"AVA");
    ASSERT_EQ(kernings.size(), 3u);
    EXPECT_EQ(kernings[0], 0);
    EXPECT_LT(kernings[1], 0) << "A and V come closer";
    EXPECT_LT(kernings[2], 0);
    EXPECT_EQ(font->getKerningsForText(U"A"), std::vector<int>{0});
    EXPECT_TRUE(font->getKerningsForText(U"").empty());
    EXPECT_EQ(font->getKerningsForText(U"oo"), (std::vector<int>{0, 0}));
}

TEST_F(FontFreeTypeTest, GlyphSetsHoldTheirCharacters)
{
    std::u32string latin1, ascii;
    ASSERT_TRUE(StringUtils::UTF8ToUTF32(FontFreeType::glyphSetCharacters(GlyphSet::Latin1, ""), latin1));
    ASSERT_TRUE(StringUtils::UTF8ToUTF32(FontFreeType::glyphSetCharacters(GlyphSet::Ascii, ""), ascii));
    // 189 characters in 283 bytes of UTF-8 fit 95 of one byte and 94 of two: 95 + 2 * 94 = 283.
    EXPECT_EQ(latin1.size(), 189u);
    EXPECT_EQ(FontFreeType::glyphSetCharacters(GlyphSet::Latin1, "").size(), 283u);
    EXPECT_EQ(latin1.find(U'\u00FF'), std::u32string::npos);
    // The set does not follow code point order: the quote comes before the exclamation mark, and
    // in the ASCII set the space comes last.
    EXPECT_EQ(latin1.substr(0, 3), U"\"!#");
    EXPECT_EQ(ascii.size(), 95u);
    EXPECT_EQ(ascii.back(), U' ');
    EXPECT_EQ(FontFreeType::glyphSetCharacters(GlyphSet::Custom, "xyz"), "xyz");
    // Only Custom hands the given string back; Dynamic ignores it.
    EXPECT_EQ(FontFreeType::glyphSetCharacters(GlyphSet::Dynamic, "xyz"), "");
}

TEST_F(FontFreeTypeTest, FontsOutlivingFreeTypeSkipTheirHandles)
{
    RefPtr<FontFreeType> font = open(GameFonts::roboto, 20.f, 1.f);
    ASSERT_NE(font, nullptr);
    // Done while the font still lives, so that it holds handles of a library that is gone.
    FontFreeType::releaseFreeType();
    EXPECT_FALSE(FontFreeType::isFreeTypeInitialized());
    EXPECT_FALSE(font->rasterizeGlyph(U'a'));
    // The result is empty here, not {0, 0} as for a pair without kerning.
    EXPECT_TRUE(font->getKerningsForText(U"ab").empty());
    RefPtr<FontFreeType> again = open(GameFonts::roboto, 20.f);
    EXPECT_NE(again, nullptr) << "the next font starts FreeType again";
    font = nullptr; // its handles belong to the released library and are not passed to the new one
    // Rasterized after the old font is gone, to show that its destruction left the new library
    // usable.
    EXPECT_TRUE(again->rasterizeGlyph(U'a'));
}

TEST(FontFreeTypePageCopy, GlyphsAreClippedToThePage)
{
    constexpr int kWidth = 8;
    constexpr int kRows = 4;
    GlyphBitmap wide;
    wide.width = 12;
    wide.height = 6;
    // 72 bytes of 7, a value the cleared page does not hold, so counting sevens counts the copied
    // pixels.
    wide._owned.assign(static_cast<std::size_t>(wide.width * wide.height), 7);
    // An exactly sized page: any write past it is an address-sanitizer error.
    std::vector<unsigned char> page(kWidth * kRows, 0);
    struct Copy
    {
        int x, y;
        int written;
    };
    // The glyph is larger than the page both ways, so each count is the part of the page right of
    // x and below y. At (5, 2) that is 8 - 5 = 3 columns and 4 - 2 = 2 rows; x = 8 and y = 4 lie
    // just outside and copy nothing.
    for (const Copy& c :
         {Copy{0, 0, kWidth * kRows}, Copy{5, 2, 3 * 2}, Copy{7, 3, 1}, Copy{8, 0, 0}, Copy{0, 4, 0}})
    {
        // Cleared for each case, or the sevens of the copy before would be counted too.
        std::fill(page.begin(), page.end(), 0);
        FontFreeType::copyGlyphToPage(page.data(), page.size(), kWidth, c.x, c.y, wide);
        EXPECT_EQ(std::count(page.begin(), page.end(), 7), c.written) << c.x << "," << c.y;
    }
}

} // namespace
} // namespace kiln
