// Devanagari and Thai through the shaped path: the glyphs HarfBuzz makes of a run, the atlas keys and
// advances a label lays out with, and labels drawn on headless OpenGL compared with reference images
// (fixtures/shaping, looked at when they were made; VELMORA_FRAME_DIR writes the frames drawn), among
// them a wrapped Thai paragraph.

#include <gtest/gtest.h>

#include <png.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/Label.h"
#include "tests/engine/2d/TextPixelTestSupport.h"
#include "tests/engine/2d/TextTestSupport.h"

namespace kiln
{
namespace
{

// Debian faces with the layout tables of the two scripts (fonts-noto-core).
constexpr const char* kDevanagariFile = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
constexpr const char* kThaiFile = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";
constexpr const char* kDevanagari = "Fonts/Devanagari.ttf";
constexpr const char* kThai = "Fonts/Thai.ttf";

// The face's own glyph for a character, read with FreeType apart from the engine.
unsigned int glyphOf(const char* file, char32_t c)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return 0;
    FT_Face face = nullptr;
    unsigned int glyph = 0;
    if (FT_New_Face(library, file, 0, &face) == 0)
    {
        glyph = FT_Get_Char_Index(face, c);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyph;
}

class ShapedTextTest : public testing::TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        link(kDevanagariFile, kDevanagari);
        link(kThaiFile, kThai);
    }

    RefPtr<FontFreeType> font(const char* path, float size = 32.f)
    {
        return RefPtr<FontFreeType>(FontFreeType::create(path, GlyphSet::Dynamic, "", false, size, 0.f));
    }

    RefPtr<Label> label(const char* path, const char* text, float size = 32.f)
    {
        RefPtr<Label> made(Label::create());
        TTFConfig config(path, size);
        EXPECT_TRUE(made->setTTFConfig(config));
        made->setString(text);
        (void)made->getContentSize();
        return made;
    }
};

TEST_F(ShapedTextTest, OnlyDevanagariThaiAndTheJoinersAreShaped)
{
    for (char32_t c : {U'\u0915', U'\u093F', U'\u094D', U'\u0E17', U'\u0E48', U'\u200D', U'\u200C'})
        EXPECT_TRUE(FontFreeType::needsShaping(c)) << static_cast<std::uint32_t>(c);
    for (char32_t c : {U'a', U' ', U'1', U'\u00E9', U'\u4E2D', U'\uD55C', U'\u0E80', U'\u0980'})
        EXPECT_FALSE(FontFreeType::needsShaping(c)) << static_cast<std::uint32_t>(c);
}

// What a reader expects of each cluster, in the glyphs the face gives it.
TEST_F(ShapedTextTest, ShapedRunsReorderJoinAndStackAsTheScriptWants)
{
    const RefPtr<FontFreeType> devanagari = font(kDevanagari);
    const RefPtr<FontFreeType> thai = font(kThai);
    ASSERT_NE(devanagari, nullptr);
    ASSERT_NE(thai, nullptr);
    const unsigned int matraI = glyphOf(kDevanagariFile, U'\u093F');
    const unsigned int ka = glyphOf(kDevanagariFile, U'\u0915');
    const unsigned int virama = glyphOf(kDevanagariFile, U'\u094D');
    const unsigned int ssa = glyphOf(kDevanagariFile, U'\u0937');
    ASSERT_NE(matraI, 0u);
    ASSERT_NE(ka, 0u);

    {
        SCOPED_TRACE("कि: the vowel sign i is drawn before the consonant it follows");
        const std::vector<ShapedGlyph> glyphs = devanagari->shapeRun(U"\u0915\u093F");
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_NE(glyphs[0].glyphIndex, ka); // the sign, in the form that fits the consonant's width
        EXPECT_EQ(glyphs[1].glyphIndex, ka);
        EXPECT_GT(glyphs[0].xAdvance, 0);
    }
    {
        SCOPED_TRACE("क्षि: one conjunct glyph, no visible virama, the vowel sign first and wider");
        const std::vector<ShapedGlyph> glyphs = devanagari->shapeRun(U"\u0915\u094D\u0937\u093F");
        const std::vector<ShapedGlyph> ki = devanagari->shapeRun(U"\u0915\u093F");
        ASSERT_EQ(glyphs.size(), 2u);
        ASSERT_EQ(ki.size(), 2u);
        for (const ShapedGlyph& glyph : glyphs)
        {
            EXPECT_NE(glyph.glyphIndex, ka);
            EXPECT_NE(glyph.glyphIndex, ssa);
            EXPECT_NE(glyph.glyphIndex, virama);
        }
        // The sign's stem reaches over the wider conjunct.
        EXPECT_NE(glyphs[0].glyphIndex, ki[0].glyphIndex);
        EXPECT_NE(glyphs[0].glyphIndex, matraI);
    }
    {
        SCOPED_TRACE("स्त्री: the three consonants make fewer glyphs than characters");
        const std::vector<ShapedGlyph> glyphs = devanagari->shapeRun(U"\u0938\u094D\u0924\u094D\u0930\u0940");
        EXPECT_LT(glyphs.size(), 4u);
        for (const ShapedGlyph& glyph : glyphs)
            EXPECT_NE(glyph.glyphIndex, virama);
    }
    {
        SCOPED_TRACE("ที่ against ท่: the tone mark climbs over the upper vowel");
        const std::vector<ShapedGlyph> stacked = thai->shapeRun(U"\u0E17\u0E35\u0E48");
        const std::vector<ShapedGlyph> alone = thai->shapeRun(U"\u0E17\u0E48");
        ASSERT_EQ(stacked.size(), 3u);
        ASSERT_EQ(alone.size(), 2u);
        // Raised by its offset or swapped for a higher form: either way not the same glyph at the same place.
        const bool raised = stacked[2].yOffset > alone[1].yOffset;
        const bool otherForm = stacked[2].glyphIndex != alone[1].glyphIndex;
        EXPECT_TRUE(raised || otherForm);
        EXPECT_EQ(stacked[1].xAdvance, 0) << "the vowel sits on its consonant";
        EXPECT_EQ(stacked[2].xAdvance, 0) << "the tone mark sits on its consonant";
    }
}

TEST_F(ShapedTextTest, TheAtlasKeepsOtherTextAndKeysShapedGlyphsWithTheirAdvances)
{
    const RefPtr<FontFreeType> devanagari = font(kDevanagari);
    ASSERT_NE(devanagari, nullptr);
    auto atlas = RefPtr<FontAtlas>::adopt(devanagari->createAtlas());

    EXPECT_EQ(atlas->shapeText(U"Coins 12"), U"Coins 12");

    const std::u32string hindi = U"\u0915\u093F \u0915\u093F";
    const std::u32string keys = atlas->shapeText(hindi);
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[2], U' ');
    // The same cluster twice is the same two keys.
    EXPECT_EQ(keys.substr(0, 2), keys.substr(3, 2));
    const std::vector<ShapedGlyph> glyphs = devanagari->shapeRun(U"\u0915\u093F");
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(FontAtlas::isShapedGlyph(keys[i]));
        LetterDefinition definition;
        ASSERT_TRUE(atlas->getLetterDefinition(keys[i], definition));
        EXPECT_EQ(definition.xAdvance, glyphs[i].xAdvance);
    }
    // Each key tells the character it starts from: the vowel sign drawn first shares its consonant's.
    std::vector<std::size_t> sources{9};
    EXPECT_EQ(atlas->shapeText(hindi, &sources), keys);
    EXPECT_EQ(sources, (std::vector<std::size_t>{0, 0, 2, 3, 3}));
    EXPECT_EQ(atlas->shapeText(U"Coins 12", &sources), U"Coins 12");
    EXPECT_TRUE(sources.empty()) << "nothing shaped: the text's own indices";
    // A purge forgets the keys with the pages; shaping again makes them anew.
    atlas->rebuild();
    LetterDefinition gone;
    EXPECT_FALSE(atlas->getLetterDefinition(keys[0], gone));
    EXPECT_EQ(atlas->shapeText(hindi), keys);
    // A key the atlas never made stays without a letter rather than drawing the missing-glyph box.
    EXPECT_FALSE(atlas->prepareLetters(std::u32string(1, FontAtlas::kShapedGlyphBase + 99)));
}

// The right edge of the glyph boxes a label draws.
float drawnRight(const Label& label)
{
    float right = 0.f;
    for (const LabelLayout::Quad& quad : label.getQuads())
        right = std::max(right, quad.position.x + quad.textureRect.size.width);
    return right;
}

TEST_F(ShapedTextTest, LabelsMeasureAndWrapByTheShapedAdvances)
{
    const RefPtr<FontFreeType> devanagari = font(kDevanagari);
    ASSERT_NE(devanagari, nullptr);
    const std::u32string word = U"\u0938\u094D\u0924\u094D\u0930\u0940";
    const std::vector<ShapedGlyph> glyphs = devanagari->shapeRun(word);
    const int shapedWidth = std::accumulate(glyphs.begin(), glyphs.end(), 0,
                                            [](int sum, const ShapedGlyph& g) { return sum + g.xAdvance; });
    ASSERT_GT(shapedWidth, 0);

    // The stem and headline of its last sign reach past the pen: the label is as wide as it draws.
    const RefPtr<Label> one = label(kDevanagari, "स्त्री");
    const float drawn = drawnRight(*one);
    ASSERT_GT(drawn, static_cast<float>(shapedWidth));
    EXPECT_FLOAT_EQ(one->getContentSize().width, drawn);
    EXPECT_EQ(one->getQuads().size(), glyphs.size());

    // Two words fit a line as wide as both, not one a pixel narrower.
    const RefPtr<Label> two = label(kDevanagari, "स्त्री स्त्री");
    const float both = two->getContentSize().width;
    EXPECT_FLOAT_EQ(both, drawnRight(*two));
    EXPECT_EQ(two->getStringNumLines(), 1);
    two->setMaxLineWidth(both);
    EXPECT_EQ(two->getStringNumLines(), 1);
    two->setMaxLineWidth(both - 1.f);
    EXPECT_EQ(two->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(two->getContentSize().width, drawn);
}

// ---- Pictures ----------------------------------------------------------------------------------------

constexpr int kFrameSize = 128;

struct Grey
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // top row first
};

Grey readGreyPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Grey grey;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return grey;
    image.format = PNG_FORMAT_GRAY;
    grey.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, grey.pixels.data(), 0, nullptr) == 0)
    {
        png_image_free(&image);
        return {};
    }
    grey.width = static_cast<int>(image.width);
    grey.height = static_cast<int>(image.height);
    return grey;
}

bool writeGreyPng(const std::string& path, const Grey& grey)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(grey.width);
    image.height = static_cast<png_uint_32>(grey.height);
    image.format = PNG_FORMAT_GRAY;
    return png_image_write_to_file(&image, path.c_str(), 0, grey.pixels.data(), 0, nullptr) != 0;
}

// The red channel of a frame (white text over black) as a grey picture, top row first.
Grey greyOf(const backend::PixelBuffer& pixels)
{
    Grey grey{pixels.width, pixels.height, {}};
    for (int i = 0; i < pixels.width * pixels.height; ++i)
        grey.pixels.push_back(pixels.data.getBytes()[static_cast<std::size_t>(i) * 4]);
    return grey;
}

// The drawing matches fixtures/shaping/<name>.png, a square of `frameSize`, but for anti-aliasing
// noise, and the reference lights more than `minimumLit` pixels. VELMORA_WRITE_REFERENCES names a
// folder to write the drawing to.
void expectAsReference(const Grey& drawn, const std::string& name, int frameSize, int minimumLit)
{
    const std::string reference = std::string(VELMORA_FIXTURES_DIR) + "/shaping/" + name + ".png";
    if (const char* folder = std::getenv("VELMORA_WRITE_REFERENCES"); folder != nullptr)
        EXPECT_TRUE(writeGreyPng(std::string(folder) + "/" + name + ".png", drawn));
    const Grey expected = readGreyPng(reference);
    if (expected.width != frameSize || expected.height != frameSize ||
        drawn.pixels.size() != expected.pixels.size())
    {
        ADD_FAILURE() << reference << " is missing, unreadable or not of the frame's size";
        return;
    }
    int lit = 0;
    int off = 0;
    for (std::size_t i = 0; i < drawn.pixels.size(); ++i)
    {
        lit += expected.pixels[i] > 128;
        off += std::abs(drawn.pixels[i] - expected.pixels[i]) > 48;
    }
    EXPECT_GT(lit, minimumLit) << "the reference shows the text";
    EXPECT_LE(off, 8) << "pixels that differ from the reference by more than noise";
}

class ShapedTextPixelTest : public testing::TextPixelTest
{
protected:
    ShapedTextPixelTest() : TextPixelTest(kFrameSize) {}

    void SetUp() override
    {
        TextPixelTest::SetUp();
        testing::linkFont(root.path(), kDevanagariFile, kDevanagari);
        testing::linkFont(root.path(), kThaiFile, kThai);
    }

    // The label in white over black, its red channel as a grey picture, top row first.
    Grey draw(const char* path, const char* text, const char* name)
    {
        RefPtr<Label> made(Label::create());
        TTFConfig config(path, 40.f);
        EXPECT_TRUE(made->setTTFConfig(config));
        made->setString(text);
        made->setPosition(kFrameSize / 2.f, kFrameSize / 2.f);
        return greyOf(frame(made.get(), name));
    }
};

struct PictureCase
{
    const char* name;
    const char* font;
    const char* text;
};

// Each drawing matches its reference but for anti-aliasing noise; the code-point drawing of the same
// text puts the vowel sign after its consonant, the virama and the half forms side by side and the tone
// mark into the vowel, and misses by hundreds of pixels.
TEST_F(ShapedTextPixelTest, ConjunctsPreBaseVowelsAndStackedMarksLookAsTheirReferences)
{
    const PictureCase cases[] = {
        {"shaped_hindi_kshi_ki", kDevanagari, "क्षि कि"},
        {"shaped_hindi_stri", kDevanagari, "स्त्री"},
        {"shaped_thai_thi_ni", kThai, "ที่ นี้"},
    };
    for (const PictureCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        expectAsReference(draw(c.font, c.text, c.name), c.name, kFrameSize, 200);
    }
}

// A Thai paragraph wrapped at 220 points, centred: three lines, each ending where a word ends (no word
// split at a line's end), every tone mark over its vowel. Compared as the drawings above.
class WrappedThaiPixelTest : public testing::TextPixelTest
{
protected:
    static constexpr int kParagraphFrame = 256;
    WrappedThaiPixelTest() : TextPixelTest(kParagraphFrame) {}

    void SetUp() override
    {
        TextPixelTest::SetUp();
        testing::linkFont(root.path(), kThaiFile, kThai);
    }
};

TEST_F(WrappedThaiPixelTest, AParagraphWrapsBetweenWordsAsItsReference)
{
    const char* name = "wrapped_thai_paragraph";
    RefPtr<Label> made(Label::create());
    ASSERT_TRUE(made->setTTFConfig(TTFConfig(kThai, 24.f)));
    made->setString("ผู้เล่นสามารถซื้อบ้าน"
                    "และรถยนต์ได้ในร้านค้า"
                    " เมื่อมีเงินเพียงพอ");
    made->setMaxLineWidth(220.f);
    made->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    made->setPosition(kParagraphFrame / 2.f, kParagraphFrame / 2.f);
    const std::vector<std::string> lines{
        "ผู้เล่นสามารถซื้อบ้าน",
        "และรถยนต์ได้ในร้านค้า ",
        "เมื่อมีเงินเพียงพอ",
    };
    EXPECT_EQ(made->getLineTexts(), lines);
    expectAsReference(greyOf(frame(made.get(), name)), name, kParagraphFrame, 1000);
}

} // namespace
} // namespace kiln
