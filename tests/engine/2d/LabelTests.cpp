/*
 * Checks labels from text to draw calls: which font source they use, how they measure, wrap and
 * shrink, what effects change, and which quads and draws come out. Layout is lazy, so most tests
 * change a label and then force a layout with getContentSize or visit before reading lines, quads
 * or batch nodes. The font atlas cache is shared state: labels with the same font hold one atlas,
 * and purging the cache makes live labels rebuild. The fixture puts a recording device and a small
 * bitmap font in place first, so draws can be counted and bitmap sizes worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/DrawNode.h"
#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureAtlas.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace kiln
{
namespace
{

using testing::GameFonts;

// A bitmap font rendered at 32 pixels with 37-pixel lines; every letter 10 x 12 advancing 11.
std::string bitmapFont()
{
    // The size and line height set the scale for the tests below: at 20 points a line is 37 x 20 /
    // 32 = 23.1 high.
    std::string text = "info face=\"Test\" size=32\ncommon lineHeight=37\npage id=0 file=\"page.png\"\n";
    // Only the letters a to z get an entry, so texts set in this font must stay within lower case.
    // They share one rectangle of the page, because the tests look at positions, colours and
    // counts and not at glyph shapes.
    for (char c = 'a'; c <= 'z'; ++c)
        text += "char id=" + std::to_string(static_cast<int>(c)) +
                " x=0 y=0 width=10 height=12 xoffset=0 yoffset=0 xadvance=11\n";
    return text;
}

// Adds the recording device and the bitmap font to the text fixture. A test that uses no bitmap
// font can ignore the files written here.
class LabelTest : public testing::TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        kiln::test::useRecordingDevice();
        // 64 x 64 pixels of four bytes, each 255, make an opaque white page, so the colour of a
        // bitmap letter comes from its quad alone.
        std::vector<unsigned char> page(64 * 64 * 4, 255);
        // The name has to match the page entry in bitmapFont. A failed ASSERT here ends SetUp, and
        // the test body is then not run.
        ASSERT_TRUE(testing::writePng(root / "fonts/page.png", page.data(), 64, 64, 4));
        root.write("fonts/test.fnt", bitmapFont());
    }

    void TearDown() override
    {
        // The device is released last, so whatever the base fixture tears down still finds the
        // recording device in place.
        TextTest::TearDown();
        kiln::test::releaseDevice();
    }

    // The RefPtr keeps the label alive for the whole test. It holds null when the font cannot be
    // loaded, which is why some tests assert on it before going on.
    RefPtr<Label> ttf(const std::string& text, float size = 20.f)
    {
        return RefPtr<Label>(Label::createWithTTF(text, GameFonts::roboto, size));
    }
};

// Pins the defaults. The STRING_TEXTURE type is also what a label falls back to when a font source
// fails to load.
TEST_F(LabelTest, ANewLabelIsASystemFontLabel)
{
    RefPtr<Label> label(Label::create());
    EXPECT_EQ(label->getLabelType(), Label::LabelType::STRING_TEXTURE);
    EXPECT_EQ(label->getSystemFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 12.f);
    EXPECT_EQ(label->getTextColor(), Color4B::WHITE);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(label->isWrapEnabled());
    EXPECT_EQ(label->getOverflow(), Label::Overflow::NONE);
    label->setTag(5);
    label->setString("ab");
    EXPECT_EQ(label->getDescription(), "<Label | Tag = 5, Label = >ab");
}

TEST_F(LabelTest, SettingTheSameTextRaisesNoFlag)
{
    RefPtr<Label> label = ttf("ab");
    ASSERT_NE(label, nullptr);
    // Asking for the size runs the pending layout and clears the dirty flag. Without this call the
    // flag raised by creating the label would hide what setString does.
    label->getContentSize();
    EXPECT_FALSE(label->isContentDirty());
    label->setString("ab");
    EXPECT_FALSE(label->isContentDirty());
    label->setString("abc");
    EXPECT_TRUE(label->isContentDirty());
}

TEST_F(LabelTest, TrueTypeLabelsShareTheirAtlasAndMeasureTheirText)
{
    RefPtr<Label> a = ttf("Velmora");
    RefPtr<Label> b = ttf("Velmora\nsecond line");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getFontAtlas(), b->getFontAtlas());
    EXPECT_EQ(a->getFontAtlas()->getReferenceCount(), 3u) << "the cache and two labels";
    // A loose lower bound, since the exact width depends on the glyphs of the font. The heights
    // below can be exact because they are whole multiples of the line height.
    EXPECT_GT(a->getContentSize().width, 40.f);
    EXPECT_FLOAT_EQ(a->getContentSize().height, a->getFontAtlas()->getLineHeight());
    EXPECT_EQ(b->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(b->getContentSize().height, 2 * b->getFontAtlas()->getLineHeight());
    // A font that cannot be found gives no label at all, so callers of createWithTTF have to check
    // for null.
    EXPECT_EQ(Label::createWithTTF("x", "Fonts/None.ttf", 20.f), nullptr);
}

TEST_F(LabelTest, ResizeHeightKeepsTheWidthAndWraps)
{
    RefPtr<Label> label = ttf("one two three four five six seven eight");
    // Wrapping is switched off and a height is set first, so that the overflow mode has something
    // to override: it must turn wrapping on and drop the 30.
    label->enableWrap(false);
    label->setDimensions(80.f, 30.f);
    label->setOverflow(Label::Overflow::RESIZE_HEIGHT);
    EXPECT_EQ(label->getDimensions(), Size(80.f, 0.f));
    EXPECT_TRUE(label->isWrapEnabled());
    label->setDimensions(80.f, 50.f);
    EXPECT_EQ(label->getDimensions(), Size(80.f, 0.f)) << "the height stays 0";
    // The text is far wider than 80, so it has to break. The height then follows from the number
    // of lines, for example 4 lines give 4 x the line height.
    EXPECT_GT(label->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 80.f);
    EXPECT_FLOAT_EQ(label->getContentSize().height,
                    static_cast<float>(label->getStringNumLines()) * label->getFontAtlas()->getLineHeight());
}

// The outline and the distance field exclude each other, and the outline wins when a config asks
// for both. The stored config is corrected too, so reading it back tells what is really in use.
TEST_F(LabelTest, AnOutlineTurnsTheDistanceFieldOff)
{
    RefPtr<Label> label(Label::create());
    TTFConfig config(GameFonts::roboto, 20.f);
    config.distanceFieldEnabled = true;
    config.outlineSize = 2;
    ASSERT_TRUE(label->setTTFConfig(config));
    EXPECT_FALSE(label->getTTFConfig().distanceFieldEnabled);
    EXPECT_FALSE(label->isDistanceFieldEnabled());
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::OUTLINE);
    // Taking the outline away must also set its size in the font config back to 0, not just the
    // effect type.
    label->disableEffect(LabelEffect::OUTLINE);
    EXPECT_EQ(label->getTTFConfig().outlineSize, 0);
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::NORMAL);
    // Glow works the other way round from the outline: enabling it switches the distance field on
    // although nobody asked for it.
    label->enableGlow(Color4B(255, 0, 0, 255));
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::GLOW);
    EXPECT_TRUE(label->isDistanceFieldEnabled());
}

// Bold is made of a shadow shifted by 0.9 and one extra unit of kerning. The second enableBold
// must not add another unit, or disabling once would leave a kerning of 1 behind.
TEST_F(LabelTest, BoldAddsOneKerningOnceAndTakesItBack)
{
    RefPtr<Label> label = ttf("ab");
    label->enableBold();
    label->enableBold();
    EXPECT_FLOAT_EQ(label->getAdditionalKerning(), 1.f);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), Size(0.9f, 0.f));
    label->disableEffect(LabelEffect::BOLD);
    EXPECT_FLOAT_EQ(label->getAdditionalKerning(), 0.f);
    EXPECT_FALSE(label->isShadowEnabled());

    // These three go on together so that disableEffect without an argument has to clear the skew
    // of the italics and both line effects in one call.
    label->enableItalics();
    label->enableUnderline();
    label->enableStrikethrough();
    label->disableEffect();
    EXPECT_FLOAT_EQ(label->getRotationSkewX(), 0.f);
    EXPECT_FALSE(label->isUnderlineEnabled());
    EXPECT_FALSE(label->isStrikethroughEnabled());
}

TEST_F(LabelTest, UnderlinesRunUnderEveryLine)
{
    RefPtr<Label> label = ttf("ab\nabc\na");
    // Set before the underline is enabled, because the new node has to take over the global order
    // the label already has.
    label->setGlobalZOrder(7.f);
    label->enableUnderline();
    // The node is there at once, before any layout, above every letter and in the label's global order.
    DrawNode* underline = label->getUnderlineNode();
    ASSERT_NE(underline, nullptr);
    EXPECT_EQ(underline->getParent(), label.get());
    EXPECT_EQ(underline->getLocalZOrder(), 100000);
    EXPECT_FLOAT_EQ(underline->getGlobalZOrder(), 7.f);
    label->enableUnderline();
    EXPECT_EQ(label->getUnderlineNode(), underline) << "enabling twice keeps the one node";
    // The strokes are worked out during layout, so the list is filled by this call and not by
    // enableUnderline.
    label->getContentSize();
    const float height = label->getContentSize().height;
    ASSERT_EQ(label->getUnderlines().size(), 3u);
    // Strokes lie on the bottom edge of their line, with y counted upwards from the bottom of the
    // label. With three lines and a height of 60, the first is at 40, the last at 0, and the
    // thickness is a sixth of a line, 20 / 6 = 3.3.
    EXPECT_FLOAT_EQ(label->getUnderlines()[0].from.y, height * 2.f / 3.f);
    EXPECT_FLOAT_EQ(label->getUnderlines()[2].from.y, 0.f);
    EXPECT_FLOAT_EQ(label->getUnderlines()[0].thickness, height / 3.f / 6.f);
    label->enableStrikethrough();
    label->getContentSize();
    // A strikethrough runs half a line above the bottom edge: with a height of 60 and lines of 20,
    // the last one is at 10.
    EXPECT_FLOAT_EQ(label->getUnderlines()[2].from.y, height / 6.f);
}

TEST_F(LabelTest, AFailedFontSourceResetsTheLabel)
{
    RefPtr<Label> label = ttf("keep");
    // The capture has to exist before the failing call, or the message would be logged unseen.
    ScopedLogCapture capture;
    // A failed load does not leave the old TrueType font in use: the label drops its atlas and
    // goes back to the system font type.
    EXPECT_FALSE(label->setBMFontFilePath("fonts/none.fnt"));
    EXPECT_TRUE(capture.contains("FONT: bitmap font 'fonts/none.fnt' is missing or empty"));
    EXPECT_EQ(label->getLabelType(), Label::LabelType::STRING_TEXTURE);
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getFontAtlas(), nullptr);
}

TEST_F(LabelTest, LabelsSurviveAnAtlasRebuild)
{
    RefPtr<Label> label = ttf("Velmora");
    const Size before = label->getContentSize();
    // Kept for comparing addresses only. The purge may free this atlas, so the pointer must not be
    // followed afterwards.
    FontAtlas* old = label->getFontAtlas();
    const float lineHeight = label->getLineHeight();
    FontAtlasCache::purgeAll();
    ASSERT_NE(label->getFontAtlas(), nullptr);
    EXPECT_NE(label->getFontAtlas(), old) << "a fresh atlas from the cache";
    // The rebuilt atlas is back in the cache, so a label created next with the same font can share
    // it.
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 1u);
    EXPECT_FLOAT_EQ(label->getLineHeight(), lineHeight);
    EXPECT_EQ(label->getContentSize(), before);
    // An equal size alone could come from a kept value. The quads show that the letters were laid
    // out again on the new atlas.
    EXPECT_FALSE(label->getQuads().empty());
}

TEST_F(LabelTest, ShrinkingStepsTheBitmapFontDownAndStartsAgainForNewText)
{
    RefPtr<Label> label(Label::create());
    ASSERT_TRUE(label->setBMFontFilePath("fonts/test.fnt", 20.f));
    label->setBMFontSize(20.f);
    label->setString("abc");
    // The width is no limit here: three letters take about 3 x 11 x 20 / 32 = 20.6 of the 200. The
    // height of 20 alone decides how far the font shrinks.
    label->setDimensions(200.f, 20.f);
    label->setOverflow(Label::Overflow::SHRINK);
    // Lines of 37 pixels at 32: 20 needs 23.1 points, 19 needs 22.0, 18 needs 20.8, 17 fits with 19.7.
    label->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_FLOAT_EQ(label->getBMFontSize(), 17.f);
    // Shrinking changes the font size several times during the visit. It must end with a clean
    // layout, or the label would be laid out again on the next visit.
    EXPECT_FALSE(label->isContentDirty());
    // Without going back to 20, a size once reduced could never grow again, even for a text that
    // needs less room.
    label->setString("abcd");
    label->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_FLOAT_EQ(label->getBMFontSize(), 17.f) << "restored to 20 first, then shrunk again";
}

TEST_F(LabelTest, SystemFontLabelsAreRenderedByTheDeviceTextService)
{
    RefPtr<Label> label(Label::createWithSystemFont("Hello\nworld", "Helvetica", 20.f));
    const Size size = label->getContentSize();
    // The bounds are loose because the platform's text service decides the exact glyph sizes.
    EXPECT_GT(size.width, 30.f);
    EXPECT_GT(size.height, 40.f) << "two lines";
    EXPECT_FALSE(label->getSystemFontBitmap().isNull());
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(label->getFontDefinition()._fontSize, 20);
    label->setTextColor(Color4B(255, 0, 0, 255));
    EXPECT_TRUE(label->isContentDirty()) << "the bitmap must be rendered again";
}

TEST_F(LabelTest, LettersAreSpritesOverTheQuadsOfTheirPage)
{
    RefPtr<Label> label = ttf("ab c");
    // getLetter takes an index into the text and not into the quads. In "ab c" the space at 2 has
    // no quad, so the two ways of counting part after it; index 4 is one past the end.
    Sprite* b = label->getLetter(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(label->getLetter(1), b) << "the same sprite again";
    EXPECT_EQ(label->getLetter(2), nullptr) << "a space has no quad";
    EXPECT_EQ(label->getLetter(4), nullptr);
    EXPECT_EQ(label->getLetter(-1), nullptr);
    ASSERT_EQ(label->getBatchNodes().size(), 1u);
    TextureAtlas* atlas = label->getBatchNodes()[0]->getTextureAtlas();
    ASSERT_EQ(atlas->getTotalQuads(), 3u) << "a, b and c";
    const std::size_t index = static_cast<std::size_t>(b->getAtlasIndex());
    // Copied by value, because updateTransform writes into the same array and would otherwise
    // change the figures to compare with.
    const TexturedQuad built = atlas->getQuads()[index];

    // Writes the sprite's own transform into its quad. An untouched letter has to reproduce the
    // layout, apart from float rounding, or it would jump the first time it is updated.
    b->updateTransform();
    const TexturedQuad& quad = atlas->getQuads()[index];
    EXPECT_NEAR(quad.bl.vertices.x, built.bl.vertices.x, 1e-3f) << "the letter stands on its laid-out quad";
    EXPECT_NEAR(quad.tr.vertices.y, built.tr.vertices.y, 1e-3f);
    b->setPosition(b->getPosition() + Vec2(10.f, 0.f));
    b->updateTransform();
    EXPECT_NEAR(atlas->getQuads()[index].bl.vertices.x, built.bl.vertices.x + 10.f, 1e-3f)
        << "moving rewrites it";

    // Only the alpha changes. Taking the quad out instead would shift the indices that the letters
    // behind it hold.
    b->setVisible(false);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(atlas->getQuads()[index].tl.colors.a, 0) << "a hidden letter keeps its place, with alpha 0";
    EXPECT_EQ(atlas->getQuads()[index].bl.vertices.x, built.bl.vertices.x + 10.f);

    FontAtlasCache::purgeAll(); // the atlas is rebuilt: the letters move to the new pages
    EXPECT_EQ(label->getLetter(1), b);
    ASSERT_EQ(label->getBatchNodes().size(), 1u);
    // If the letter kept its former atlas, moving it would write into quads the label no longer
    // draws.
    EXPECT_EQ(b->getTextureAtlas(), label->getBatchNodes()[0]->getTextureAtlas());
    EXPECT_EQ(b->getTexture(), label->getFontAtlas()->getTexture(0));

    // Holds the sprite past its removal from the label, so that its parent can still be read.
    RefPtr<Sprite> kept(b);
    label->setString("a");
    (void)label->getContentSize();
    EXPECT_EQ(kept->getParent(), nullptr) << "letters beyond a shorter text are removed";
    EXPECT_EQ(label->getChildrenCount(), 0);
}

// Compares a label with a history against one laid out directly with the same text, width and
// colour. The drawn quads must not show which of the two it was.
TEST_F(LabelTest, ALabelLaidOutSeveralTimesBeforeItIsDrawnDrawsItsLastLayout)
{
    RefPtr<Label> direct = ttf("xyz");
    direct->setDimensions(40.f, 0.f);
    direct->setColor(Color3B(10, 200, 30));
    direct->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);

    // The first text is longer than the second on purpose: quads left over from it would raise the
    // total above 3.
    RefPtr<Label> label = ttf("a longer text");
    (void)label->getContentSize();
    label->setString("xyz");
    label->setDimensions(40.f, 0.f);
    (void)label->getContentSize();
    // The colour comes after the last forced layout, so the visit has to bring it into quads that
    // are already built.
    label->setColor(Color3B(10, 200, 30));
    label->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);

    ASSERT_EQ(label->getBatchNodes().size(), 1u);
    ASSERT_EQ(direct->getBatchNodes().size(), 1u);
    TextureAtlas* drawn = label->getBatchNodes()[0]->getTextureAtlas();
    TextureAtlas* expected = direct->getBatchNodes()[0]->getTextureAtlas();
    ASSERT_EQ(drawn->getTotalQuads(), 3u) << "x, y and z, nothing of the first text";
    ASSERT_EQ(drawn->getTotalQuads(), expected->getTotalQuads());
    for (std::size_t i = 0; i < drawn->getTotalQuads(); ++i)
    {
        const TexturedQuad& a = drawn->getQuads()[i];
        const TexturedQuad& b = expected->getQuads()[i];
        EXPECT_NEAR(a.bl.vertices.x, b.bl.vertices.x, 1e-3f) << i;
        EXPECT_NEAR(a.tr.vertices.y, b.tr.vertices.y, 1e-3f) << i;
        EXPECT_EQ(a.tl.colors, b.tl.colors) << i;
    }
}

// A system font text is one sprite showing one bitmap, so there is no quad to hand out even for an
// index within the text.
TEST_F(LabelTest, SystemFontLabelsHaveNoLetters)
{
    RefPtr<Label> label(Label::createWithSystemFont("abc", "Helvetica", 20.f));
    (void)label->getContentSize();
    EXPECT_NE(label->getTextSprite(), nullptr);
    EXPECT_EQ(label->getLetter(0), nullptr);
}

TEST_F(LabelTest, TheBlendFunctionDecidesWhetherQuadColoursArePremultiplied)
{
    RefPtr<Label> bitmap(Label::create());
    ASSERT_TRUE(bitmap->setBMFontFilePath("fonts/test.fnt", 32.f));
    bitmap->setString("ab");
    bitmap->setColor(Color3B(200, 100, 50));
    bitmap->setOpacity(128);
    (void)bitmap->getContentSize();
    // Reads the first quad of the first page, so the label must have text and a finished layout
    // before this is called.
    const auto firstColour = [](const Label& label)
    { return label.getBatchNodes().front()->getTextureAtlas()->getQuads()[0].tl.colors; };
    EXPECT_TRUE(bitmap->isOpacityModifyRGB());
    // Each channel is scaled by the opacity and truncated: 200 x 128 / 255 = 100.4 gives 100, 100
    // gives 50 and 50 gives 25.
    EXPECT_EQ(firstColour(*bitmap), Color4B(100, 50, 25, 128))
        << "premultiplied for {ONE, ONE_MINUS_SRC_ALPHA}";
    // The quads already hold premultiplied colours at this point. The next visit has to rewrite
    // them, or the straight blend function would apply the opacity twice.
    bitmap->setBlendFunc(BLEND_STRAIGHT);
    bitmap->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_FALSE(bitmap->isOpacityModifyRGB());
    EXPECT_EQ(firstColour(*bitmap), Color4B(200, 100, 50, 128));

    // The label programs blend straight colour whatever the function.
    RefPtr<Label> label = ttf("ab");
    label->setColor(Color3B(200, 100, 50));
    label->setOpacity(128);
    (void)label->getContentSize();
    EXPECT_FALSE(label->isOpacityModifyRGB());
    EXPECT_EQ(firstColour(*label), Color4B(200, 100, 50, 128));
}

// The text costs one draw, and a shadow and an outline add one each, so both together make 3. The
// texts fit on a single page; more pages would multiply the count.
TEST_F(LabelTest, EachPageDrawsItsShadowOutlineAndTextPasses)
{
    struct Case
    {
        const char* name;
        // A function and not a finished label, so each label is built inside the loop, after the
        // renderer has been initialised.
        std::function<RefPtr<Label>()> make;
        std::size_t draws;
    };
    const auto bitmap = []
    {
        RefPtr<Label> label(Label::create());
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot stand
        // in a lambda that returns a label.
        EXPECT_TRUE(label->setBMFontFilePath("fonts/test.fnt", 32.f));
        label->setString("ab");
        return label;
    };
    const std::vector<Case> cases = {
        {"plain", [&] { return ttf("ab"); }, 1},
        {"shadow",
         [&]
         {
             RefPtr<Label> l = ttf("ab");
             l->enableShadow();
             return l;
         },
         2},
        {"outline",
         [&]
         {
             RefPtr<Label> l = ttf("ab");
             l->enableOutline(Color4B::RED, 2);
             return l;
         },
         2},
        {"outline and shadow",
         [&]
         {
             RefPtr<Label> l = ttf("ab");
             l->enableOutline(Color4B::RED, 2);
             l->enableShadow();
             return l;
         },
         3},
        {"bitmap font", bitmap, 1},
        {"bitmap font with shadow",
         [&]
         {
             RefPtr<Label> l = bitmap();
             l->enableShadow();
             return l;
         },
         2},
    };
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->init();
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.name);
        RefPtr<Label> label = each.make();
        label->setPosition(32.f, 32.f);
        // Cleared after the label is built, so that only what this frame draws is counted.
        kiln::test::recording().clear();
        renderer->beginFrame();
        // The visit queues the label's commands and render turns them into draws, so the recording
        // is complete only after both.
        label->visit(renderer, Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
        renderer->render();
        renderer->endFrame();
        EXPECT_EQ(kiln::test::recording().draws().size(), each.draws);
    }
}

} // namespace
} // namespace kiln
