// Labels drawn on headless OpenGL (Mesa) with the Debian fonts and read back. Each frame is compared,
// pixel by pixel, with the colour that follows from the glyph texels of the label's atlas page (or the
// system-font bitmap) where the layout places them and the blend of its passes.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/2d/DrawNode.h"
#include "engine/2d/FontAtlas.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/2d/TextPixelTestSupport.h"

namespace
{
using namespace kiln;
using kiln::testing::GameFonts;

// The frame is a square of this many pixels a side: the fixture passes it to its base and
// mismatches scans exactly this range. Glyphs and shadows must land inside it to be compared,
// which is why the tests put their glyph box's top-left corner at (12, 56), near the upper left
// with y pointing up.
constexpr int kLabelSize = 64;

// A glyph texel: fill coverage (alpha) and, on outlined pages, outline coverage (red).
struct Texel
{
    // Both values run from 0 to 1. The zero defaults matter: value_or(Texel{}) turns "no glyph
    // under this pixel" into zero coverage.
    float fill = 0.f;
    float outline = 0.f;
};

float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

Color4B opaque(float r, float g, float b)
{
    // Clamping comes before the narrowing to a byte, so a sum slightly above 1 stays 255 instead
    // of wrapping. Rounding is to nearest: 0.5 becomes 127.5 and then 128.
    const auto byte = [](float v)
    { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return Color4B(byte(r), byte(g), byte(b), 255);
}

// Expected colours are worked out on the CPU: glyphAt finds the texel the layout puts under a
// pixel, the test blends it by its own formula, and mismatches compares the result with the frame.
// Pixel coordinates have y growing upwards throughout.
class LabelPixelTest : public kiln::testing::TextPixelTest
{
protected:
    LabelPixelTest() : TextPixelTest(kLabelSize) {}

    // A one-letter TrueType label placed so that its glyph box's top-left corner is pixel corner (x, y).
    RefPtr<Label> glyphLabel(const char* text, const TTFConfig& config, float x, float y)
    {
        RefPtr<Label> label(Label::create());
        EXPECT_TRUE(label->setTTFConfig(config));
        label->setString(text);
        label->setAnchorPoint(Vec2::ZERO);
        (void)label->getContentSize();
        // An empty label is reported but does not end the test here, so the next line needs its
        // own check before it calls front().
        EXPECT_FALSE(label->getQuads().empty()) << text;
        const Vec2 corner = label->getQuads().empty() ? Vec2::ZERO : label->getQuads().front().position;
        // Quad positions are relative to the label, so subtracting the corner moves the box onto
        // the requested pixel: a corner at (1, 30) with (12, 56) asked for gives position (11,
        // 26). The zero anchor keeps position plus quad position equal to the place in the frame,
        // the sum glyphAt uses.
        label->setPosition(x - corner.x, y - corner.y);
        return label;
    }

    // The texel of the label's glyphs under pixel (x, y) of the frame, if any.
    static std::optional<Texel> glyphAt(const Label& label, int x, int y)
    {
        // Holds for labels that are neither scaled nor rotated, sit directly in frame coordinates
        // and have their glyphs on the atlas's current page. Quads are read anew at each call, so
        // an effect that changes them after placement is followed.
        const FontAtlas* atlas = label.getFontAtlas();
        const std::vector<unsigned char>& page = atlas->getCurrentPagePixels();
        // A page counts as four bytes a texel if either its format or its byte count says so;
        // otherwise it is read as one byte a texel.
        const bool rgba =
            atlas->getPagePixelFormat() == backend::PixelFormat::RGBA8 ||
            page.size() == static_cast<std::size_t>(FontAtlas::kPageWidth) * FontAtlas::kPageHeight * 4;
        const Vec2 origin = label.getPosition();
        for (const LabelLayout::Quad& quad : label.getQuads())
        {
            const int left = static_cast<int>(std::lround(origin.x + quad.position.x));
            const int top = static_cast<int>(std::lround(origin.y + quad.position.y));
            const int width = static_cast<int>(std::lround(quad.textureRect.size.width));
            const int height = static_cast<int>(std::lround(quad.textureRect.size.height));
            // With y up, the box covers rows top - height to top - 1: top 56 and height 30 give
            // rows 26 to 55. The first quad that contains the pixel decides, so where boxes
            // overlap the later ones are not consulted.
            if (x < left || x >= left + width || y >= top || y < top - height)
                continue;
            const std::size_t column =
                static_cast<std::size_t>(std::lround(quad.textureRect.origin.x)) + (x - left);
            // Page rows run downwards while frame rows run upwards, hence the flip: with top 56,
            // pixel row 55 reads the first row of the glyph's rectangle and row 54 the second.
            const std::size_t row =
                static_cast<std::size_t>(std::lround(quad.textureRect.origin.y)) + (top - 1 - y);
            const std::size_t at = row * FontAtlas::kPageWidth + column;
            // In four-byte pages, alpha is the fill and red the outline. One-byte pages carry fill
            // alone, so their outline is reported as 0.
            if (rgba)
                return Texel{page[at * 4 + 3] / 255.f, page[at * 4] / 255.f};
            return Texel{page[at] / 255.f, 0.f};
        }
        // Empty means the pixel lies outside all glyph boxes, which differs from a texel with zero
        // coverage inside one.
        return std::nullopt;
    }

    // Compares every pixel with the expected colour (nothing expected: skipped); the count of pixels
    // off by more than the tolerance in a channel, the first of them named.
    static int mismatches(const backend::PixelBuffer& pixels,
                          const std::function<std::optional<Color4B>(int, int)>& expected, int tolerance = 2)
    {
        // The callback runs exactly once for each pixel of the frame, so tests can count pixels
        // inside it as a side effect.
        int count = 0;
        for (int y = 0; y < kLabelSize; ++y)
            for (int x = 0; x < kLabelSize; ++x)
            {
                const std::optional<Color4B> want = expected(x, y);
                if (!want)
                    continue;
                const Color4B got = pixelAt(pixels, x, y);
                // The channels are compared as integers, so a small tolerance absorbs rounding in
                // the blend and in the conversion to bytes. Alpha is not compared.
                const bool off = std::abs(got.r - want->r) > tolerance ||
                                 std::abs(got.g - want->g) > tolerance ||
                                 std::abs(got.b - want->b) > tolerance;
                // The short circuit raises the count for wrong pixels only, and the post-increment
                // lets just the first of them write a message; the rest show up in the returned
                // total.
                if (off && count++ == 0)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g)
                                  << "," << int(got.b) << ", expected " << int(want->r) << "," << int(want->g)
                                  << "," << int(want->b);
            }
        return count;
    }
};

// ---- Glyph programs ------------------------------------------------------------------------------

struct EffectCase
{
    const char* name;
    // Applied after the label is placed, so the case's effect acts on an existing layout.
    std::function<void(Label&)> apply;
    TTFConfig config;
    // The colour over black from the texel; nothing where the case does not pin it down.
    std::function<std::optional<Color4B>(const Texel&)> colour;
    // Checked apart from the pixels, so a right-looking frame drawn with another program still
    // fails.
    std::uint32_t program;
};

TEST_F(LabelPixelTest, EachEffectDrawsItsGlyphCoverageWhereTheLayoutPutsIt)
{
    const std::vector<EffectCase> cases = {
        {"label_normal", [](Label&) {}, TTFConfig(GameFonts::roboto, 40.f),
         [](const Texel& t) { return std::optional<Color4B>(opaque(t.fill, t.fill, t.fill)); },
         backend::ProgramType::LABEL_NORMAL},
        {"label_coloured", [](Label& l) { l.setTextColor(Color4B(255, 128, 0, 255)); },
         TTFConfig(GameFonts::roboto, 40.f),
         [](const Texel& t) { return std::optional<Color4B>(opaque(t.fill, t.fill * 128.f / 255.f, 0.f)); },
         backend::ProgramType::LABEL_NORMAL},
        // Red outline under white fill: the outline pass covers the ring outside the fill only.
        {"label_outline", [](Label& l) { l.enableOutline(Color4B(255, 0, 0, 255), 3); },
         TTFConfig(GameFonts::roboto, 40.f),
         [](const Texel& t)
         {
             // The outline is weakened by the fill once here, and once more when the fill is
             // blended over it on the next line. With outline 1 and fill 0.25, ring is 0.75 and
             // red is 0.25 + 0.75 * 0.75 = 0.8125, giving (207, 64, 64).
             const float ring = t.outline * (1.f - t.fill);
             return std::optional<Color4B>(opaque(t.fill + (1.f - t.fill) * ring, t.fill, t.fill));
         },
         backend::ProgramType::LABEL_OUTLINE},
        {"label_distance_field", [](Label&) {},
         TTFConfig(GameFonts::roboto, 40.f, GlyphSet::Dynamic, nullptr, true),
         [](const Texel& t)
         {
             // The page holds a distance, not a coverage: 0.5 is the glyph's edge. Values up to
             // 0.46 come out black, values from 0.54 white.
             const float a = smoothstep(0.46f, 0.54f, t.fill);
             return std::optional<Color4B>(opaque(a, a, a));
         },
         backend::ProgramType::LABEL_DISTANCE_FIELD},
        // Blue glow around white text; the blend at the edge itself is left to the program.
        {"label_glow", [](Label& l) { l.enableGlow(Color4B(0, 0, 255, 255)); },
         TTFConfig(GameFonts::roboto, 40.f),
         [](const Texel& t) -> std::optional<Color4B>
         {
             // This band lies inside the 0.46 to 0.54 ramp and slightly beyond it, so the pixels
             // left to compare have text at exactly 0 or 1.
             if (t.fill > 0.45f && t.fill < 0.55f)
                 return std::nullopt;
             const float text = smoothstep(0.46f, 0.54f, t.fill);
             // The square root widens the glow: it starts at a fill of 0.25, where the root is
             // 0.5, well outside the edge. A fill of 0.36 gives a root of 0.6 and a glow of 0.104,
             // so the pixel is (0, 0, 27).
             const float glow = smoothstep(0.5f, 1.f, std::sqrt(t.fill));
             const float alpha = std::max(text, glow);
             // Blue equals alpha because white text and blue glow both have full blue; red and
             // green come from the text alone.
             return opaque(text * alpha, text * alpha, alpha);
         },
         backend::ProgramType::LABEL_DISTANCE_FIELD_GLOW},
    };
    for (const EffectCase& each : cases)
    {
        SCOPED_TRACE(each.name);
        RefPtr<Label> label = glyphLabel("R", each.config, 12.f, 56.f);
        each.apply(*label);
        (void)label->getContentSize();
        const backend::PixelBuffer pixels = frame(label.get(), each.name);
        EXPECT_EQ(label->getProgramType(), each.program);
        // Guards against an empty match: a label without visible glyphs would agree with an
        // all-black expectation, so bright pixels are counted too.
        int covered = 0;
        EXPECT_EQ(mismatches(pixels,
                             [&](int x, int y)
                             {
                                 const std::optional<Texel> texel = glyphAt(*label, x, y);
                                 if (!texel)
                                     return std::optional<Color4B>(Color4B(0, 0, 0, 255));
                                 const std::optional<Color4B> colour = each.colour(*texel);
                                 if (colour && std::max({colour->r, colour->g, colour->b}) > 230)
                                     ++covered;
                                 return colour;
                             }),
                  0);
        EXPECT_GT(covered, 40) << "the glyph has a body";
        // Order matters: the comparison above reads the atlas page through the label, and the
        // label is let go before the atlases are purged, so it is not left holding one.
        label = nullptr;
        FontAtlasCache::purgeAll();
    }
}

TEST_F(LabelPixelTest, AnOutlinedGlyphHasItsOutlineColourAroundItsFill)
{
    RefPtr<Label> label = glyphLabel("O", TTFConfig(GameFonts::roboto, 40.f), 12.f, 56.f);
    label->enableOutline(Color4B(255, 0, 0, 255), 3);
    (void)label->getContentSize();
    const backend::PixelBuffer pixels = frame(label.get(), "label_outline_ring");
    // Along the middle row: black, red ring, white stroke, red ring, black hole, ..., black outside.
    const LabelLayout::Quad& quad = label->getQuads().front();
    // The quad's position is its top edge, so half the height is subtracted to reach the middle
    // row.
    const int y =
        static_cast<int>(label->getPositionY() + quad.position.y - quad.textureRect.size.height / 2.f);
    std::string runs;
    for (int x = 0; x < kLabelSize; ++x)
    {
        const Color4B c = pixelAt(pixels, x, y);
        // Blended pixels between two colours match none of the three kinds and become '~'.
        const char kind = c.r > 200 && c.g < 40 ? 'r' : c.r > 200 && c.g > 200 ? 'w' : c.r < 40 ? '.' : '~';
        // Equal neighbours collapse into one letter and '~' is dropped, so soft edges neither
        // split a run nor add one: black, blend, red, red, blend, white reads ".rw".
        if (kind != '~' && (runs.empty() || runs.back() != kind))
            runs += kind;
    }
    EXPECT_EQ(runs, ".rwr.rwr.") << "the ring, the stroke and the hole across the O";
}

TEST_F(LabelPixelTest, AShadowIsTheGlyphInItsColourMovedByItsOffset)
{
    const Size offset(5.f, -4.f);
    RefPtr<Label> label = glyphLabel("L", TTFConfig(GameFonts::roboto, 40.f), 12.f, 56.f);
    label->enableShadow(Color4B(0, 0, 255, 255), offset);
    const backend::PixelBuffer pixels = frame(label.get(), "label_shadow");
    int shadowOnly = 0;
    EXPECT_EQ(mismatches(pixels,
                         [&](int x, int y)
                         {
                             const float text = glyphAt(*label, x, y).value_or(Texel{}).fill;
                             // The shadow at a pixel is the glyph texel one offset back. With
                             // offset (5, -4), pixel (20, 30) looks up (15, 34).
                             const float shadow = glyphAt(*label, x - static_cast<int>(offset.width),
                                                          y - static_cast<int>(offset.height))
                                                      .value_or(Texel{})
                                                      .fill;
                             if (text == 0.f && shadow > 0.9f)
                                 ++shadowOnly;
                             // White text over a blue shadow: red and green follow the text, while
                             // blue adds the shadow where the text leaves room.
                             return std::optional<Color4B>(opaque(text, text, text + (1.f - text) * shadow));
                         }),
              0);
    EXPECT_GT(shadowOnly, 20) << "the shadow shows beside the glyph";
}

TEST_F(LabelPixelTest, UnderlinesAreDrawnUnderTheLineInTheColourOfTheGlyphs)
{
    RefPtr<Label> label(Label::createWithTTF("ab", GameFonts::roboto, 30.f));
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(8.f, 20.f);
    label->enableUnderline();
    // The node's colour and the text colour both tint the glyphs, and so the line.
    struct Case
    {
        Color3B node;
        Color4B text;
        // The channel-wise product of the two colours above: (255, 255, 0) with (0, 255, 128)
        // leaves (0, 255, 0).
        Color3B shows;
        const char* shot;
    };
    // The cases share one label and run in this order. The last two have the same node colour, so
    // the last one checks that a text colour change alone recolours a line already drawn.
    for (const Case& c : {Case{Color3B(0, 255, 0), Color4B::WHITE, Color3B(0, 255, 0), "label_underline"},
                          Case{Color3B(255, 0, 0), Color4B::WHITE, Color3B(255, 0, 0), "label_underline_red"},
                          Case{Color3B::WHITE, Color4B(160, 48, 48, 255), Color3B(160, 48, 48),
                               "label_underline_text_colour"},
                          Case{Color3B(255, 255, 0), Color4B(0, 255, 128, 255), Color3B(0, 255, 0),
                               "label_underline_both_colours"},
                          Case{Color3B(255, 255, 0), Color4B(255, 0, 0, 255), Color3B(255, 0, 0),
                               "label_underline_text_colour_changed"}})
    {
        SCOPED_TRACE(c.shot);
        if (label->getColor() != c.node) // the last case changes the text colour alone
            label->setColor(c.node);
        label->setTextColor(c.text);
        const backend::PixelBuffer pixels = frame(label.get(), c.shot);
        ASSERT_EQ(label->getUnderlines().size(), 1u);
        const LabelLayout::Line line = label->getUnderlines().front();
        const Vec2 at = label->getPosition();
        int underlined = 0;
        EXPECT_EQ(mismatches(pixels,
                             [&](int x, int y) -> std::optional<Color4B>
                             {
                                 // Pixel centres, moved into the label's own space, where the
                                 // line's end points are given.
                                 const float cx = static_cast<float>(x) + 0.5f - at.x;
                                 const float cy = static_cast<float>(y) + 0.5f - at.y;
                                 const float half = line.thickness / 2.f;
                                 // Pixels whose centre is less than half a pixel from an edge may
                                 // be partly covered, so they are not judged. The two end tests
                                 // ignore the height and therefore skip whole columns, glyph
                                 // pixels included.
                                 if (std::fabs(std::fabs(cy - line.from.y) - half) < 0.5f ||
                                     std::fabs(cx - line.from.x) < 0.5f || std::fabs(cx - line.to.x) < 0.5f)
                                     return std::nullopt; // the rectangle's edge pixels
                                 // Tested before the glyphs, so inside the line the full colour is
                                 // expected whatever texel lies there.
                                 if (cx > line.from.x && cx < line.to.x && std::fabs(cy - line.from.y) < half)
                                 {
                                     ++underlined;
                                     return Color4B(c.shows.r, c.shows.g, c.shows.b, 255);
                                 }
                                 const float fill = glyphAt(*label, x, y).value_or(Texel{}).fill;
                                 // Only texels of coverage exactly 0 or 1 are compared, since
                                 // partial ones depend on how the glyph falls between pixels.
                                 if (fill > 0.f && fill < 1.f)
                                     return std::nullopt; // glyph pixels between texels
                                 return opaque(c.shows.r / 255.f * fill, c.shows.g / 255.f * fill,
                                               c.shows.b / 255.f * fill);
                             }),
                  0);
        EXPECT_GT(underlined, 10);
    }
}

TEST_F(LabelPixelTest, ASystemFontLabelIsOneSpriteOfItsBitmapWithItsShadowBehind)
{
    RefPtr<Label> label(Label::createWithSystemFont("Hi", "Helvetica", 24.f));
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(8.f, 20.f);
    (void)label->getContentSize();
    ASSERT_NE(label->getTextSprite(), nullptr);
    EXPECT_TRUE(label->getBatchNodes().empty());
    const Data bitmap = label->getSystemFontBitmap();
    const Size size = label->getContentSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    // Must hold before the lookup below, which indexes the bitmap by this width and height without
    // a further check of its size.
    ASSERT_EQ(bitmap.getSize(), static_cast<std::size_t>(width) * height * 4);
    // Premultiplied RGBA, top row first.
    const auto texel = [&](int x, int y) -> Color4B
    {
        const int column = x - 8;
        // The 8 and 20 are the label's position. The row is flipped because the bitmap starts at
        // the top: with height 30, y = 20 reads row 29 and y = 49 reads row 0.
        const int row = height - 1 - (y - 20);
        if (column < 0 || column >= width || row < 0 || row >= height)
            return Color4B(0, 0, 0, 0);
        const unsigned char* p = bitmap.getBytes() + (static_cast<std::size_t>(row) * width + column) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    int lit = 0;
    EXPECT_EQ(mismatches(frame(label.get(), "label_system_font"),
                         [&](int x, int y)
                         {
                             const Color4B t = texel(x, y);
                             lit += t.a > 200;
                             // Premultiplied colour over black is the colour itself, so no
                             // multiplication by alpha is needed.
                             return std::optional<Color4B>(Color4B(t.r, t.g, t.b, 255));
                         }),
              0);
    EXPECT_GT(lit, 20);

    label->enableShadow(Color4B(0, 0, 255, 255), Size(3.f, -3.f));
    ASSERT_NE(label->getShadowSprite(), nullptr);
    EXPECT_EQ(mismatches(frame(label.get(), "label_system_font_shadow"),
                         [&](int x, int y)
                         {
                             const Color4B t = texel(x, y);
                             // The offset is (3, -3), so the shadow's source lies 3 to the left
                             // and 3 up. Its alpha alone counts, as the colour comes from the
                             // shadow.
                             const float shadow = texel(x - 3, y + 3).a / 255.f;
                             const float a = t.a / 255.f;
                             return std::optional<Color4B>(
                                 opaque(t.r / 255.f, t.g / 255.f, t.b / 255.f + (1.f - a) * shadow));
                         }),
              0);
}

TEST_F(LabelPixelTest, ACharacterMapLabelDrawsOneQuadCommandAndItsShadowThroughTheBatchPath)
{
    // Two 1 x 1 cells: 'A' white, 'B' grey.
    const std::vector<std::uint8_t> cells = {255, 255, 255, 255, 128, 128, 128, 255};
    auto image = RefPtr<Image>::adopt(new Image());
    ASSERT_TRUE(image->initWithRawData(cells.data(), static_cast<long long>(cells.size()), 2, 1, 8, false));
    Texture2D* texture = director->getTextureCache()->addImageForKey(image.get(), "cells");
    // At a scale of 8, linear filtering would mix the white and grey cells; nearest keeps them
    // flat, so exact colours can be expected.
    texture->useNearestFiltering();
    RefPtr<Label> label(Label::create());
    // The map starts at 'A', so 'A' is the first cell and 'B' the second; the text "BA" therefore
    // shows grey on the left and white on the right.
    ASSERT_TRUE(label->setCharMap(texture, 1, 1, 'A'));
    label->setString("BA");
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(8.f, 32.f);
    label->setScale(8.f); // each cell 8 x 8 pixels
    backend::PixelBuffer pixels = frame(label.get(), "label_charmap");
    // The text covers x 8 to 23 and y 32 to 39, so these samples fall well inside the 'B', the 'A'
    // and the empty space after them.
    EXPECT_EQ(pixelAt(pixels, 12, 36), Color4B(128, 128, 128, 255));
    EXPECT_EQ(pixelAt(pixels, 20, 36), Color4B(255, 255, 255, 255));
    EXPECT_EQ(pixelAt(pixels, 28, 36), Color4B(0, 0, 0, 255)) << "nothing past the text";

    // The offset is in frame pixels and is not multiplied by the label's scale: the shadow covers
    // x 16 to 31 and y 24 to 31, as the samples below expect.
    label->enableShadow(Color4B(0, 0, 255, 255), Size(8.f, -8.f)); // one cell right and down
    pixels = frame(label.get(), "label_charmap_shadow");
    EXPECT_EQ(pixelAt(pixels, 12, 36), Color4B(128, 128, 128, 255)) << "the text over its shadow";
    EXPECT_EQ(pixelAt(pixels, 20, 36), Color4B(255, 255, 255, 255));
    EXPECT_EQ(pixelAt(pixels, 20, 28), Color4B(0, 0, 128, 255))
        << "the grey cell's shadow: its texels in blue";
    EXPECT_EQ(pixelAt(pixels, 28, 28), Color4B(0, 0, 255, 255)) << "the white cell's shadow";
    // Below the text but left of the shadow, so it stays black.
    EXPECT_EQ(pixelAt(pixels, 12, 28), Color4B(0, 0, 0, 255));
}

} // namespace
