/*
 * Checks how bitmap fonts and character maps turn from files into letter atlases. Each test writes
 * its input under the fixture's root or builds it in memory, then follows it through one or more
 * stages: parsed configuration, font object, atlas of letter definitions, and the caches in front
 * of them. The binary writer builds input for the same parser as the text font. Expected
 * rectangles are worked out by hand from the content scale, the image's origin in a larger texture
 * and its rotation. Log messages are checked through a capture that must exist before the call
 * that writes them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/FontCharMap.h"
#include "engine/2d/FontFNT.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Texture2D.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/engine/renderer/TextureTestSupport.h"

namespace kiln
{
namespace
{

// A small text ".fnt" of three letters on a 64 x 32 page, with kerning.
const char* const kTextFont =
    "info face=\"Arial\" size=32 bold=0 italic=0 padding=1,2,3,4 spacing=1,1\n"
    "common lineHeight=37 base=29 scaleW=64 scaleH=32 pages=1 packed=0\n"
    "page id=0 file=\"page.png\"\n"
    "chars count=3\n"
    "char id=65 x=2 y=3 width=10 height=12 xoffset=-1 yoffset=4 xadvance=11 page=0 chnl=15\n"
    "char id=86 x=14 y=3 width=9 height=12 xoffset=0 yoffset=4 xadvance=10 page=0 chnl=15\n"
    "char id=70000 x=30 y=3 width=9 height=12 xoffset=0 yoffset=4 xadvance=10 page=0 chnl=15\n"
    "kernings count=2\n"
    "kerning first=65 second=86 amount=-2\n"
    "kerning first=86 second=65 amount=-3";

// Little-endian block writer for binary ".fnt" files.
struct BinaryFont
{
    // The length is given as 4, so the string holds the three letters and the version byte without
    // the terminating zero.
    std::string bytes = std::string("BMF\x03", 4);

    // The mask keeps only the low byte, which lets the wider writers pass a shifted value without
    // trimming it first.
    void u8(unsigned v) { bytes += static_cast<char>(v & 0xFF); }
    void u16(unsigned v)
    {
        u8(v);
        u8(v >> 8);
    }
    // The low half goes first, and its low byte first within that: 70000 is 0x00011170 and comes
    // out as 70 11 01 00.
    void u32(std::uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // The size counts the payload alone, not the five header bytes before it. Because it is taken
    // from the data it always matches, so a test that wants a false size must write the header by
    // hand.
    void block(unsigned type, const std::string& data)
    {
        u8(type);
        u32(static_cast<std::uint32_t>(data.size()));
        bytes += data;
    }
    // Packs (width in bytes, value) pairs without gaps. A width other than 1 or 2 is written as
    // four bytes. Negative numbers are passed as their 16-bit pattern, so 0xFFFF stands for -1.
    static std::string record(std::initializer_list<std::pair<int, std::uint32_t>> fields)
    {
        BinaryFont out;
        // A new writer starts with the file header, which must not end up inside a block's
        // payload.
        out.bytes.clear();
        for (const auto& [width, value] : fields)
        {
            if (width == 1)
                out.u8(value);
            else if (width == 2)
                out.u16(value);
            else
                out.u32(value);
        }
        return out.bytes;
    }
};

// Supplies the two images the fonts refer to. Their sizes matter: 64 x 32 is the page size the
// text font declares, and 160 x 64 divides into 10 x 2 cells of 16 x 32.
class BitmapFontTest : public testing::TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        std::vector<unsigned char> page(64 * 32 * 4, 255);
        ASSERT_TRUE(testing::writePng(root / "fonts/page.png", page.data(), 64, 32, 4));
        std::vector<unsigned char> digits(160 * 64 * 4, 200);
        ASSERT_TRUE(testing::writePng(root / "res/fonts/digits.png", digits.data(), 160, 64, 4));
    }

    // For input the parser is expected to accept, even when parts of it are ignored. The file name
    // need not exist on disk; it shows up in the log messages.
    static RefPtr<BMFontConfiguration> parse(const std::string& bytes,
                                             const std::string& file = "fonts/f.fnt")
    {
        auto config = RefPtr<BMFontConfiguration>::adopt(new BMFontConfiguration());
        EXPECT_TRUE(config->parse(bytes, file));
        return config;
    }
};

TEST_F(BitmapFontTest, TextFileGivesItsCharactersMetricsAndKerning)
{
    root.write("fonts/f.fnt", kTextFont);
    BMFontConfiguration* config = BMFontConfiguration::create("fonts/f.fnt");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getFontSize(), 32);
    EXPECT_EQ(config->getCommonHeight(), 37);
    // Four different values prove the order of the padding list: top, right, bottom, left.
    EXPECT_EQ(config->getPaddingTop(), 1);
    EXPECT_EQ(config->getPaddingRight(), 2);
    EXPECT_EQ(config->getPaddingBottom(), 3);
    EXPECT_EQ(config->getPaddingLeft(), 4);
    // The font names just "page.png"; the folder of the font file is put in front.
    EXPECT_EQ(config->getAtlasName(), "fonts/page.png");
    EXPECT_EQ(config->getCharacterSet(), (std::set<std::uint32_t>{65, 86, 70000}))
        << "the count line adds nothing";
    const BMFontCharDef& a = config->getCharacterDefinitions().at(65);
    EXPECT_EQ(a.rect, Rect(2, 3, 10, 12));
    EXPECT_EQ(a.xOffset, -1);
    EXPECT_EQ(a.yOffset, 4);
    EXPECT_EQ(a.xAdvance, 11);
    EXPECT_EQ(config->getKerning(65, 86), -2);
    EXPECT_EQ(config->getKerning(86, 65), 0) << "the last line has no line feed and is not read";
    EXPECT_EQ(BMFontConfiguration::create("fonts/f.fnt"), config) << "cached by file name";
    FontFNT::purgeConfigurations();
    EXPECT_EQ(FontFNT::getCachedConfigurationCount(), 0u);
}

TEST_F(BitmapFontTest, KerningIsAppliedBeforeTheSecondCharacterOfThePair)
{
    root.write("fonts/f.fnt", kTextFont);
    RefPtr<FontFNT> font(FontFNT::create("fonts/f.fnt"));
    ASSERT_NE(font, nullptr);
    // One value per character, stored at the second of the pair: V follows A, so index 1 holds -2.
    EXPECT_EQ(font->getKerningsForText(U"AV"), (std::vector<int>{0, -2}));
    // A after V gives 0 because the font's last kerning line is not read; the second V follows A
    // and gets -2.
    EXPECT_EQ(font->getKerningsForText(U"VAV"), (std::vector<int>{0, 0, -2}));
    EXPECT_EQ(font->getKerningsForText(U"A"), std::vector<int>{0});
    EXPECT_TRUE(font->getKerningsForText(U"").empty());
}

TEST_F(BitmapFontTest, LinesWithoutTheirKeysOrNumbersAddNothing)
{
    // Longer than the 254 characters the log message names as the limit.
    const std::string longName(300, 'n');
    ScopedLogCapture capture;
    // Only the characters 1 and 4 have every key with a number. The others lack the id, lack the
    // height, or have a letter for x; character 5 has all its keys but is stretched by 600 spaces.
    // The kerning lines lack a number or have their keys in another order.
    RefPtr<BMFontConfiguration> config = parse(
        "char id=1 x=1 y=1 width=1 height=1 xoffset=0 yoffset=0 xadvance=3\n"
        "char x=1 y=1 width=1 height=1 xoffset=0 yoffset=0 xadvance=3\n"
        "char id=2 x=1 y=1 width=1 xoffset=0 yoffset=0 xadvance=3\n"
        "char id=3 x=a y=1 width=1 height=1 xoffset=0 yoffset=0 xadvance=3\n"
        "char id=4 x=1 y=1 width=1 height=1 xoffset=0 yoffset=0 xadvance=99999\n"
        "kerning first=1 second=\n"
        "kerning first=1 amount=5 second=2\n"
        "common lineHeight=x\n"
        "info face=\"f\" size=12 padding=1,2\n"
        "page id=0 file=\"" +
        longName +
        "\"\n"
        "page id=0 file=\"unterminated\n" +
        "char id=5 " + std::string(600, ' ') + "x=1 y=1 width=1 height=1 xoffset=0 yoffset=0 xadvance=3\n");
    EXPECT_EQ(config->getCharacterSet(), (std::set<std::uint32_t>{1, 4}));
    EXPECT_EQ(config->getCharacterDefinitions().at(4).xAdvance, 32767) << "saturated to 16 bits";
    EXPECT_EQ(config->getKerningCount(), 0u);
    EXPECT_EQ(config->getCommonHeight(), 0);
    // The size is kept although the padding on the same line is dropped: a bad value does not
    // discard its whole line.
    EXPECT_EQ(config->getFontSize(), 12);
    EXPECT_EQ(config->getPaddingTop(), 0) << "a padding of two values is not taken";
    EXPECT_EQ(config->getAtlasName(), "");
    EXPECT_TRUE(capture.contains("FONT: page file name in 'fonts/f.fnt' longer than 254 characters"));

    // Parsed directly, since the helper expects success.
    auto empty = RefPtr<BMFontConfiguration>::adopt(new BMFontConfiguration());
    EXPECT_FALSE(empty->parse("", "x.fnt"));
    // The explicit length keeps the leading zero byte. Without it the string would be empty and
    // repeat the case above.
    EXPECT_FALSE(empty->parse(std::string("\0info", 5), "x.fnt"));
    EXPECT_EQ(BMFontConfiguration::create("fonts/none.fnt"), nullptr);
}

TEST_F(BitmapFontTest, BinaryFileGivesItsBlocks)
{
    BinaryFont f;
    // The fixed part of the info block is 14 bytes, followed by the font's name. Bytes 0 and 1
    // hold the size, and bytes 7 to 10 the padding in the same order as in the text form.
    std::string info(14, '\0');
    info[0] = '\x20';
    info[1] = '\x80'; // 0x8020 read without sign extension
    info[7] = 1;
    info[8] = 2;
    info[9] = 3;
    info[10] = 4;
    f.block(1, info + "Arial\0");
    f.block(2, BinaryFont::record(
                   {{2, 37}, {2, 29}, {2, 64}, {2, 32}, {2, 1}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}));
    // A length of 9 includes the terminating zero that ends the page name.
    f.block(3, std::string("page.png\0", 9));
    // Each character takes 20 bytes: a four-byte id, seven two-byte numbers and two single bytes.
    // 0xFFFF is the x offset -1.
    f.block(4, BinaryFont::record({{4, 65}, {2, 2}, {2, 3},  {2, 10}, {2, 12}, {2, 0xFFFF}, {2, 4},
                                   {2, 11}, {1, 0}, {1, 15}, {4, 86}, {2, 14}, {2, 3},      {2, 9},
                                   {2, 12}, {2, 0}, {2, 4},  {2, 10}, {1, 0},  {1, 15}}));
    // Each pair takes 10 bytes: two four-byte characters and a two-byte amount, where 0xFFFE is
    // -2. The third pair names characters the font does not have, and is counted all the same.
    f.block(5, BinaryFont::record(
                   {{4, 65}, {4, 86}, {2, 0xFFFE}, {4, 86}, {4, 65}, {2, 0xFFFD}, {4, 1}, {4, 2}, {2, 7}}));
    // A block of this type is passed over without failing the file.
    f.block(9, "skipped");
    root.write("fonts/b.fnt", f.bytes);
    BMFontConfiguration* config = BMFontConfiguration::create("fonts/b.fnt");
    ASSERT_NE(config, nullptr);
    // 0x8020 is 32800; read as a signed 16-bit number it would be -32736.
    EXPECT_EQ(config->getFontSize(), 0x8020);
    EXPECT_EQ(config->getPaddingTop(), 1);
    EXPECT_EQ(config->getPaddingLeft(), 4);
    EXPECT_EQ(config->getCommonHeight(), 37);
    EXPECT_EQ(config->getAtlasName(), "fonts/page.png");
    EXPECT_EQ(config->getCharacterSet(), (std::set<std::uint32_t>{65, 86}));
    EXPECT_EQ(config->getCharacterDefinitions().at(65).xOffset, -1);
    EXPECT_EQ(config->getCharacterDefinitions().at(86).rect, Rect(14, 3, 9, 12));
    EXPECT_EQ(config->getKerningCount(), 3u) << "a 30-byte kerning block holds 3 pairs";
    EXPECT_EQ(config->getKerning(65, 86), -2);
}

TEST_F(BitmapFontTest, BinaryBlocksPastTheEndStopTheReading)
{
    BinaryFont f;
    // Two bytes of payload are enough for the line height, the first field of the block.
    f.block(2, BinaryFont::record({{2, 40}}));
    std::string truncated = f.bytes;
    // The header is written by hand because it must announce 80 bytes while only 30 follow.
    truncated += '\x04';
    truncated += std::string("\x50\x00\x00\x00", 4); // 80 bytes announced
    truncated += std::string(30, '\x01');
    ScopedLogCapture capture;
    RefPtr<BMFontConfiguration> config = parse(truncated, "t.fnt");
    // Blocks read before the broken one keep their effect, and the parse still succeeds.
    EXPECT_EQ(config->getCommonHeight(), 40);
    // The 30 bytes present could hold one 20-byte record, but a block that runs past the end is
    // not read at all.
    EXPECT_TRUE(config->getCharacterSet().empty());
    EXPECT_TRUE(capture.contains("FONT: bitmap font 't.fnt' has a block running past its end"));

    // A header needs five bytes and only two follow the complete block.
    parse(f.bytes + "\x04\x01", "h.fnt");
    EXPECT_TRUE(capture.contains("FONT: bitmap font 'h.fnt' ends inside a block header"));
}

TEST_F(BitmapFontTest, AtlasPointsIntoTheImageRectangle)
{
    root.write("fonts/f.fnt", kTextFont);
    setContentScale(2.f);
    // Unrotated, the glyph's corner is simply added to the image's: U 51, V 26.5. Rotated, the
    // image's height of 150 runs along the texture's x axis, so U counts back from the far edge,
    // 50 + 150 - 1.5 - 6 = 192.5, and the glyph's x moves V to 26.
    struct Case
    {
        bool rotated;
        float u, v;
    };
    // The page holds the glyph A at (2, 3, 10, 12) pixels, and the font lies at (100, 50, 200, 300)
    // pixels of a larger texture: in points the image is (50, 25, 100, 150) and the glyph (1, 1.5, 5, 6).
    for (const Case& c :
         {Case{false, 50.f + 1.f, 25.f + 1.5f}, Case{true, 50.f + 150.f - 1.5f - 6.f, 25.f + 1.f}})
    {
        RefPtr<FontFNT> font(FontFNT::create("fonts/f.fnt", Rect(100, 50, 200, 300), c.rotated));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->getNativeFontSize(), 32);
        auto atlas = RefPtr<FontAtlas>::adopt(font->createAtlas());
        ASSERT_NE(atlas, nullptr);
        LetterDefinition a;
        ASSERT_TRUE(atlas->getLetterDefinition(U'A', a));
        EXPECT_FLOAT_EQ(a.U, c.u);
        EXPECT_FLOAT_EQ(a.V, c.v);
        // Only the rectangle is divided by the content scale, 10 / 2 = 5. The offset -1, the
        // advance 11 and the line height 37 below stay as the file gives them.
        EXPECT_FLOAT_EQ(a.width, 5.f);
        EXPECT_FLOAT_EQ(a.height, 6.f);
        EXPECT_FLOAT_EQ(a.offsetX, -1.f);
        EXPECT_EQ(a.xAdvance, 11);
        EXPECT_EQ(a.rotated, c.rotated);
        EXPECT_FLOAT_EQ(atlas->getLineHeight(), 37.f);
        EXPECT_FALSE(atlas->getLetterDefinition(70000, a)) << "characters beyond U+FFFF get no letter";
        ASSERT_NE(atlas->getTexture(0), nullptr);
        EXPECT_EQ(atlas->getTexture(0)->getPixelWidth(), 64);
        EXPECT_FALSE(atlas->prepareLetters(U"xyz")) << "bitmap atlases render nothing";
    }
}

TEST_F(BitmapFontTest, AtlasNeedsCharactersLineHeightAndItsPage)
{
    ScopedLogCapture capture;
    // There is no common line, so the line height stays 0 and no atlas is made.
    root.write("fonts/noheight.fnt", "page id=0 file=\"page.png\"\nchar id=65 x=2 y=3 width=10 height=12 "
                                     "xoffset=-1 yoffset=4 xadvance=11\n");
    EXPECT_EQ(FontAtlasCache::getAtlasForFNT("fonts/noheight.fnt"), nullptr);
    root.write("fonts/nopage.fnt", "common lineHeight=20\npage id=0 file=\"none.png\"\nchar id=65 x=2 y=3 "
                                   "width=10 height=12 xoffset=-1 yoffset=4 xadvance=11\n");
    EXPECT_EQ(FontAtlasCache::getAtlasForFNT("fonts/nopage.fnt"), nullptr);
    EXPECT_TRUE(capture.contains("FONT: page image 'fonts/none.png' cannot be loaded"));
    // Failed attempts leave nothing behind in the cache.
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 0u);

    root.write("fonts/f.fnt", kTextFont);
    FontAtlas* plain = FontAtlasCache::getAtlasForFNT("fonts/f.fnt");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(FontAtlasCache::getAtlasForFNT("fonts/f.fnt", Rect(), true), plain)
        << "the key holds only the origin";
    // Another origin is another key, hence an atlas of its own.
    EXPECT_NE(FontAtlasCache::getAtlasForFNT("fonts/f.fnt", Rect(2, 0, 10, 10)), plain);
}

// ---- Character maps ------------------------------------------------------------------------------------

TEST_F(BitmapFontTest, CharacterMapCutsItsImageIntoCells)
{
    struct Case
    {
        int imageWidth;
        float scale;
        float cellWidth, cellHeight;
    };
    // 170 / 16 leaves 10 whole columns and the 10 spare pixels are ignored. The last case halves
    // the cells in points without changing their number.
    for (const Case& c : {Case{160, 1.f, 16.f, 32.f}, Case{170, 1.f, 16.f, 32.f}, Case{160, 2.f, 8.f, 16.f}})
    {
        setContentScale(c.scale);
        auto texture = test::blankTexture(c.imageWidth, 64);
        RefPtr<FontCharMap> font(FontCharMap::create(texture, 16, 32, 48));
        ASSERT_NE(font, nullptr);
        auto atlas = RefPtr<FontAtlas>::adopt(font->createAtlas());
        EXPECT_EQ(atlas->getLetterDefinitions().size(), 20u) << "10 columns, 2 rows: characters 48 to 67";
        LetterDefinition d;
        EXPECT_FALSE(atlas->getLetterDefinition(68, d));
        // Character 59 is cell 11 counted from 48: with 10 columns that is row 1, column 1, at
        // pixel (16, 32).
        ASSERT_TRUE(atlas->getLetterDefinition(59, d));
        EXPECT_FLOAT_EQ(d.U, 16.f / c.scale);
        EXPECT_FLOAT_EQ(d.V, 32.f / c.scale);
        EXPECT_FLOAT_EQ(d.width, c.cellWidth);
        EXPECT_FLOAT_EQ(d.height, c.cellHeight);
        // Advance and line height stay in pixels at either scale, unlike the cell's rectangle.
        EXPECT_EQ(d.xAdvance, 16);
        EXPECT_FLOAT_EQ(atlas->getLineHeight(), 32.f);
        EXPECT_EQ(atlas->getTexture(0), texture.get());
        // A character map has no kerning and returns an empty list, where a bitmap font returns a
        // zero per character.
        EXPECT_TRUE(font->getKerningsForText(U"12").empty());
    }
}

TEST_F(BitmapFontTest, CharacterMapPropertyListNamesItsImageBesideIt)
{
    root.write("res/fonts/digits.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>textureFilename</key><string>digits.png</string>
<key>itemWidth</key><integer>16</integer>
<key>itemHeight</key><integer>32</integer>
<key>firstChar</key><integer>48</integer>
</dict></plist>)");
    // No sizes are passed here; they come from the list, and the image is looked up in the list's
    // folder.
    FontAtlas* atlas = FontAtlasCache::getAtlasForCharMap("res/fonts/digits.plist");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getTexture(0)->getPixelWidth(), 160);
    EXPECT_EQ(atlas->getLetterDefinitions().size(), 20u);
    EXPECT_EQ(FontAtlasCache::getAtlasForCharMap("res/fonts/digits.png", 16, 32, 48)->getTexture(0),
              atlas->getTexture(0))
        << "the image is loaded once through the texture cache";
}

TEST_F(BitmapFontTest, CharacterMapCellsOfNoSizeAreRefused)
{
    ScopedLogCapture capture;
    auto texture = test::blankTexture(160, 64);
    // Zero in either direction and a negative width are each refused, before any cell is cut.
    for (auto [w, h] : {std::pair{0, 32}, std::pair{16, 0}, std::pair{-16, 32}})
        EXPECT_EQ(FontCharMap::create(texture, w, h, 48), nullptr);
    EXPECT_TRUE(capture.contains("FONT: character map with cells of 0 x 32 refused"));
    root.write("res/fonts/empty.plist", R"(<?xml version="1.0"?><plist version="1.0"><dict>
<key>textureFilename</key><string>digits.png</string></dict></plist>)");
    EXPECT_EQ(FontAtlasCache::getAtlasForCharMap("res/fonts/empty.plist"), nullptr)
        << "a list without cell sizes";
    EXPECT_EQ(FontCharMap::create("res/fonts/none.png", 16, 32, 48), nullptr);
}

} // namespace
} // namespace kiln

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"

namespace kiln
{
namespace
{

TEST_F(BitmapFontTest, FontInASpriteFrameTakesTheFramesRectangle)
{
    root.write("fonts/f.fnt", kTextFont);
    auto texture = test::blankTexture(512, 512);
    // The size is that of the unrotated image; in the texture it takes up 300 across and 200 up.
    RefPtr<SpriteFrame> frame(
        SpriteFrame::createWithTexture(texture, Rect(100, 50, 200, 300), true, Vec2(), Size(200, 300)));
    auto sheet = std::make_shared<SpriteSheet>();
    SpriteFrameCache::getInstance()->insertFrame(sheet, "font-frame", frame);
    FontAtlas* atlas = FontAtlasCache::getAtlasForFNT("fonts/f.fnt", std::string("font-frame"));
    ASSERT_NE(atlas, nullptr);
    LetterDefinition a;
    ASSERT_TRUE(atlas->getLetterDefinition(U'A', a));
    EXPECT_TRUE(a.rotated);
    // The same rotated sum as in the rectangle test, here with points equal to pixels: U = 385 and
    // V = 52. Rectangle and rotation both come from the frame, as the call passes only its name.
    EXPECT_FLOAT_EQ(a.U, 100.f + 300.f - 3.f - 12.f);
    EXPECT_FLOAT_EQ(a.V, 50.f + 2.f);
    ScopedLogCapture capture;
    EXPECT_EQ(FontAtlasCache::getAtlasForFNT("fonts/f.fnt", std::string("no-frame")), nullptr);
    EXPECT_TRUE(capture.contains("FONT: sprite frame 'no-frame' of 'fonts/f.fnt' not found"));
    // The frame cache is a shared instance, so it is dropped to keep this frame out of later
    // tests.
    SpriteFrameCache::destroyInstance();
}

} // namespace
} // namespace kiln
