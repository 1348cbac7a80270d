// The bundle program's parts: the sheet packer and its descriptions, colours, the art kit's rules, one
// face out of a font collection, the music loops, and a whole run that makes again only what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "engine/audio/AudioDecoder.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "tests/engine/platform/TempFolder.h"
#include "tools/bundle/ArtKit.h"
#include "tools/bundle/Bundle.h"
#include "tools/bundle/BundleError.h"
#include "tools/bundle/Canvas.h"
#include "tools/bundle/Files.h"
#include "tools/bundle/Fonts.h"
#include "tools/bundle/Glyphs.h"
#include "tools/bundle/Pictures.h"
#include "tools/bundle/Sheet.h"
#include "tools/bundle/Sounds.h"

namespace Velmora::Bundle
{
namespace
{

namespace fs = std::filesystem;

// The tests draw with fonts installed on the machine, so the art kit tests that build a Glyphs
// need the Noto emoji and Roboto Condensed files at these paths.
const fs::path kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
const fs::path kLabelFont = "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf";

// The message of the BundleError the call throws; empty when it throws none.
template <class Call> std::string refusal(Call call)
{
    // Only a BundleError is caught. Another exception type leaves the helper and fails the test,
    // so a test that looks for words in the message also proves the kind of error.
    try
    {
        call();
    }
    catch (const BundleError& error)
    {
        return error.what();
    }
    return {};
}

Canvas solid(int width, int height, const Colour& colour)
{
    // A new canvas is transparent, so one blend at full coverage with an opaque colour leaves
    // exactly that colour in each pixel.
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            canvas.blend(x, y, colour, 1.0f);
    return canvas;
}

// "{{x,y},{w,h}}" as four numbers.
std::vector<int> rectOf(const std::string& text)
{
    std::vector<int> numbers;
    std::string digits;
    // The comma added at the end closes the last number when the text stops on a digit. Signs and
    // points only separate digits: "{-2,3}" reads as 2 and 3, and "-3.5" as 3 and 5. Use this for
    // whole numbers from zero up, and compare offsets as text.
    for (char c : text + ",")
        if (c >= '0' && c <= '9')
            digits += c;
        else if (!digits.empty())
        {
            numbers.push_back(std::stoi(digits));
            digits.clear();
        }
    return numbers;
}

TEST(SheetTest, FramesArePackedApartWithTheirEdgesRepeatedAndDescribedForTheFrameCache)
{
    kiln::testing::TempFolder temp;
    std::vector<SheetFrame> frames;
    // The remainders scatter the sizes without a random source, so each run packs the same set:
    // frame 0 is 6 x 4, frame 1 is 43 x 57, and none passes 95 x 123. The red of i / 24 moves by
    // more than ten steps of 255 from frame to frame, so a pixel taken from a wrong frame shows.
    for (int i = 0; i < 24; ++i)
    {
        // Sizes from thin to tall, each frame its own colour.
        const int width = 6 + (i * 37) % 90, height = 4 + (i * 53) % 120;
        frames.push_back({"f" + std::to_string(i) + ".png",
                          solid(width, height, Colour{static_cast<float>(i) / 24.0f, 0.5f, 1.0f, 1.0f})});
    }
    // Taller than the other frames by far, this one makes the sheet at least 404 pixels high: 400
    // and a margin of two at both ends.
    frames.push_back({"Background.png", solid(8, 400, Colour{0.2f, 0.3f, 0.4f, 1.0f})});
    const std::vector<Placement> placements = writeSheet(temp.path(), "Kit", frames);
    // The loops below pair placement i with frame i, so the packer has to answer in the order it
    // was given, whatever order it packs in.
    ASSERT_EQ(placements.size(), frames.size());

    kiln::Image image;
    ASSERT_TRUE(image.initWithImageFile(temp / "Kit.png"));
    const int width = image.getWidth(), height = image.getHeight();
    // A power of two has a single bit set, so it shares none with the number below it: 512 & 511
    // is 0, while 500 & 499 is 496. Only the width is held to this.
    EXPECT_EQ(width & (width - 1), 0) << "a power of two";
    const auto pixel = [&](int x, int y)
    {
        // The offset counts four bytes a pixel, rows from the top and no padding between rows.
        const unsigned char* p = image.getData() + (static_cast<std::size_t>(y) * width + x) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    for (std::size_t i = 0; i < placements.size(); ++i)
    {
        const Placement& a = placements[i];
        SCOPED_TRACE(a.name);
        // Two pixels stay free at the sheet's border, one of which takes the frame's repeated
        // edge.
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        EXPECT_LE(a.x + a.width + 2, width);
        EXPECT_LE(a.y + a.height + 2, height);
        for (std::size_t j = i + 1; j < placements.size(); ++j)
        {
            const Placement& b = placements[j];
            // Two rectangles are apart when one ends before the other begins on at least one axis.
            // The gap is two pixels, one for the repeated edge of each: a frame at x 2 that is 43
            // wide ends before 45, so its neighbour on the right may start at 47.
            const bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x ||
                               a.y + a.height + 2 <= b.y || b.y + b.height + 2 <= a.y;
            EXPECT_TRUE(apart) << "overlaps or touches " << b.name;
        }
        // The frame's pixels, and its edge repeated one pixel outward on each side.
        const std::uint32_t colour = frames[i].picture.rgba8(0, 0);
        // A packed pixel holds red in the low byte and alpha in the high one. The shift binds
        // tighter than the mask, so each term is shifted first and then cut to a byte.
        const std::vector<int> expected{static_cast<int>(colour & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
                                        static_cast<int>(colour >> 16 & 0xFF),
                                        static_cast<int>(colour >> 24)};
        // The first two points are opposite corners inside the frame, the last two lie diagonally
        // outside them. As the frame has one colour, the four must match; without the repeated
        // edge, filtering at the border would mix in the empty sheet.
        EXPECT_EQ(pixel(a.x, a.y), expected);
        EXPECT_EQ(pixel(a.x + a.width - 1, a.y + a.height - 1), expected);
        EXPECT_EQ(pixel(a.x - 1, a.y - 1), expected);
        EXPECT_EQ(pixel(a.x + a.width, a.y + a.height), expected);
    }

    // The description as the engine's property-list reader gives it to the frame cache.
    const kiln::ValueMap plist = kiln::FileUtils::getInstance()->readValueMapFromFile(temp / "Kit.plist");
    ASSERT_TRUE(plist.contains("frames"));
    const kiln::ValueMap& described = plist.at("frames").asValueMap();
    EXPECT_EQ(described.size(), frames.size());
    for (const Placement& p : placements)
    {
        ASSERT_TRUE(described.contains(p.name)) << p.name;
        const kiln::ValueMap& frame = described.at(p.name).asValueMap();
        // The rectangle is the place in the sheet, in the order x, y, width, height, and must
        // agree with the placement whose pixels were just checked.
        EXPECT_EQ(rectOf(frame.at("frame").asString()), (std::vector<int>{p.x, p.y, p.width, p.height}));
        // The pixel checks above read each frame upright, so the description may not claim a
        // turned one.
        EXPECT_FALSE(frame.at("rotated").asBool());
        EXPECT_EQ(rectOf(frame.at("sourceSize").asString()), (std::vector<int>{p.width, p.height}));
    }
    const kiln::ValueMap& metadata = plist.at("metadata").asValueMap();
    EXPECT_EQ(metadata.at("format").asInt(), 2);
    EXPECT_EQ(metadata.at("textureFileName").asString(), "Kit.png");
    EXPECT_EQ(rectOf(metadata.at("size").asString()), (std::vector<int>{width, height}));

    // "f3.png" is already in the list from the loop. The new one differs in size and colour, so
    // the refusal rests on the name alone, which is the key of a frame in the description.
    frames.push_back({"f3.png", solid(4, 4, Colour{})});
    EXPECT_NE(
        refusal([&] { writeSheet(temp.path(), "Twice", frames); }).find("two frames are named \"f3.png\""),
        std::string::npos);
}

TEST(SheetTest, TrimmedFramesKeepTheirOpaqueBoxWithAPixelAroundAndSayWhereItLayInThePicture)
{
    kiln::testing::TempFolder temp;
    // A 6 x 4 block at (5, 3) of a 20 x 16 picture, a block touching the picture's right edge, and a
    // picture with nothing in it.
    Canvas middle(20, 16);
    // The opaque part covers columns 5 to 10 and rows 3 to 6, with empty margin on all four sides,
    // so the kept box can grow by a pixel each way.
    middle.draw(solid(6, 4, Colour{1.0f, 0.0f, 0.0f, 1.0f}), 5, 3);
    Canvas edge(10, 10);
    edge.draw(solid(3, 10, Colour{0.0f, 1.0f, 0.0f, 1.0f}), 7, 0);
    const std::vector<SheetFrame> frames{
        {"middle.png", middle}, {"edge.png", edge}, {"empty.png", Canvas(8, 8)}};
    const std::vector<Placement> placements =
        writeSheet(temp.path(), "Trimmed", frames, Trim::TransparentMargins);
    ASSERT_EQ(placements.size(), 3u);

    struct Expected
    {
        int width, height, left, top;
        const char* offset;
    };
    // The offset runs from the picture's centre to the box's, with y upward. For the first, 6 x 4
    // at (5, 3) grows to 8 x 6 at (4, 2), its centre (8, 5) against (10, 8), hence {-2,3}. The
    // second cannot grow past the right, top or bottom edge, so it gains one column on the left
    // only. An empty picture keeps one pixel at its corner: 0.5 - 4 is -3.5 and 4 - 0.5 is 3.5.
    const Expected expected[] = {{8, 6, 4, 2, "{-2,3}"}, {4, 10, 6, 0, "{3,0}"}, {1, 1, 0, 0, "{-3.5,3.5}"}};
    const kiln::ValueMap plist = kiln::FileUtils::getInstance()->readValueMapFromFile(temp / "Trimmed.plist");
    ASSERT_TRUE(plist.contains("frames"));
    kiln::Image image;
    ASSERT_TRUE(image.initWithImageFile(temp / "Trimmed.png"));
    for (std::size_t i = 0; i < placements.size(); ++i)
    {
        const Placement& p = placements[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(p.name);
        EXPECT_EQ((std::vector<int>{p.width, p.height, p.left, p.top}),
                  (std::vector<int>{e.width, e.height, e.left, e.top}));
        const kiln::ValueMap& frame = plist.at("frames").asValueMap().at(p.name).asValueMap();
        // Compared as text because the sign and the half matter here, and rectOf would lose both.
        EXPECT_EQ(frame.at("offset").asString(), e.offset);
        EXPECT_EQ(rectOf(frame.at("sourceSize").asString()),
                  (std::vector<int>{frames[i].picture.width(), frames[i].picture.height()}));
        // The box is given in the untrimmed picture's own coordinates, from its top left corner,
        // unlike "frame", which is a place in the sheet.
        EXPECT_EQ(rectOf(frame.at("sourceColorRect").asString()),
                  (std::vector<int>{e.left, e.top, e.width, e.height}));
        // The kept box is the picture's own pixels there.
        for (int y = 0; y < p.height; ++y)
        {
            for (int x = 0; x < p.width; ++x)
            {
                // The same pixel is found twice: from (p.x, p.y) in the sheet and from (p.left,
                // p.top) in the picture. An error in either origin shifts one against the other
                // and shows at the block's border.
                const unsigned char* texel =
                    image.getData() + (static_cast<std::size_t>(p.y + y) * image.getWidth() + p.x + x) * 4;
                const std::uint32_t want = frames[i].picture.rgba8(p.left + x, p.top + y);
                ASSERT_EQ(texel[3], want >> 24) << x << "," << y;
                // Under zero alpha the colour is not visible and may differ, so it is compared
                // only where the pixel shows.
                if (texel[3] != 0)
                {
                    ASSERT_EQ(texel[0], want & 0xFF) << x << "," << y;
                }
            }
        }
    }
}

TEST(ColourTest, HexColoursParseAndAnythingElseIsRefused)
{
    // Pairs of hex digits are divided by 255, so 1C is 28 and gives about 0.11. Six digits leave
    // the alpha at 1; eight digits carry it in the last pair, so 80 gives 128 / 255.
    const Colour teal = Colour::parse("#1C5C6D");
    EXPECT_FLOAT_EQ(teal.r, 0x1C / 255.0f);
    EXPECT_FLOAT_EQ(teal.g, 0x5C / 255.0f);
    EXPECT_FLOAT_EQ(teal.b, 0x6D / 255.0f);
    EXPECT_FLOAT_EQ(teal.a, 1.0f);
    EXPECT_FLOAT_EQ(Colour::parse("#ffffff80").a, 128 / 255.0f);
    // The list holds a colour without its mark, lengths of five and seven digits, letters beyond
    // F, and nothing at all. The two with a sign have the right length, and a general number
    // reader would accept the sign as part of the number, so the digits have to be checked one by
    // one.
    for (const char* bad : {"1C5C6D", "#1C5C6", "#1C5C6DA", "#GG0000", "#-10000", "#+10000", "", "#"})
        EXPECT_FALSE(refusal([&] { (void)Colour::parse(bad); }).empty()) << bad;
}

// A painted icon takes the paint where its picture is red and keeps the rest: the shading of the red stays
// (a dark red stays darker than a mid red), other colours, greys and transparency are untouched.
TEST(ColourTest, RepaintingGivesTheRedsThePaintAndLeavesTheRest)
{
    struct Case
    {
        const char* name;
        const char* before;
        bool repainted;
    };
    // The order matters: a case's index is its pixel's x below, and the lightness check at the end
    // counts on mid red at 0 and dark red at 1.
    const std::vector<Case> cases = {
        {"mid red", "#E53935", true},      {"dark red", "#B71C1C", true},   {"orange-red", "#F4511E", true},
        {"window blue", "#9FD8F0", false}, {"tyre grey", "#5D5D5D", false}, {"green", "#43A047", false},
        {"white", "#FFFFFF", false},
    };
    const auto channel = [](std::uint32_t pixel, int c) { return static_cast<int>(pixel >> (8 * c) & 0xFF); };
    // The channels from the strongest to the weakest.
    const auto ranking = [](int r, int g, int b)
    {
        // Each value travels with its channel number, so after sorting from high to low the
        // numbers give the order: 30, 90, 168 becomes 2, 1, 0. Equal values put the higher channel
        // number first, the same way for the paint and the pixel.
        std::array<std::pair<int, int>, 3> by{{{r, 0}, {g, 1}, {b, 2}}};
        std::sort(by.begin(), by.end(), std::greater<>());
        return std::array<int, 3>{by[0].second, by[1].second, by[2].second};
    };
    // One paint in each sixth of the colour wheel the reds can be moved to.
    for (const char* paint : {"#D4A017", "#7CB342", "#25643F", "#1E5AA8", "#6A3FB5", "#C2185B"})
    {
        SCOPED_TRACE(paint);
        // One row with a pixel for each case, so a single repaint treats them all.
        Canvas picture(static_cast<int>(cases.size()), 1);
        for (std::size_t i = 0; i < cases.size(); ++i)
            picture.blend(static_cast<int>(i), 0, Colour::parse(cases[i].before), 0.5f);
        // The repaint changes the canvas in place, so the comparison needs a copy taken first.
        const Canvas before = picture;
        const Colour to = Colour::parse(paint);
        picture.repaintReds(to);
        const auto wanted =
            ranking(static_cast<int>(to.r * 255), static_cast<int>(to.g * 255), static_cast<int>(to.b * 255));
        for (std::size_t i = 0; i < cases.size(); ++i)
        {
            SCOPED_TRACE(cases[i].name);
            const std::uint32_t was = before.rgba8(static_cast<int>(i), 0);
            const std::uint32_t now = picture.rgba8(static_cast<int>(i), 0);
            EXPECT_EQ(now >> 24, was >> 24) << "the alpha stays";
            // A repainted pixel keeps its own shade, so only the order of its channels is compared
            // with the paint's, not the values. The others must come back bit for bit.
            if (cases[i].repainted)
                EXPECT_EQ(ranking(channel(now, 0), channel(now, 1), channel(now, 2)), wanted);
            else
                EXPECT_EQ(now, was);
        }
        // The plain sum of the channels is enough to compare two pixels of one hue. Before the
        // repaint the dark red adds up to 239 and the mid red to 339, and that order must survive
        // each paint.
        const auto lightness = [&](int x)
        {
            const std::uint32_t pixel = picture.rgba8(x, 0);
            return channel(pixel, 0) + channel(pixel, 1) + channel(pixel, 2);
        };
        EXPECT_LT(lightness(1), lightness(0)) << "the dark red's shade stays darker";
    }
}

// The small kits are written by the tests, but the style is the game's own, so colour names such
// as "primary" and "danger" must stay in its palette for these tests to pass.
class ArtKitTest : public ::testing::Test
{
protected:
    Style style() const { return Style::read(JsonTable(fs::path(VELMORA_RESOURCES_DIR) / "Art/Style.json")); }
    // The kit of one row, read.
    ArtKit kitOf(const std::string& row) const
    {
        // The text goes between the brackets of the list as it is, so it may hold several rows
        // parted by commas, as the case with the repeated name does. Each call writes Kit.json
        // anew.
        return ArtKit(JsonTable(fs::path(temp.write("Kit.json", "{\"frames\": [" + row + "]}"))), style());
    }
    // What reading the kit of one row refuses.
    std::string kitRefusal(const std::string& row) const
    {
        return refusal([&] { (void)kitOf(row); });
    }
    kiln::testing::TempFolder temp;
};

TEST_F(ArtKitTest, RowsKeepToTheStyleRules)
{
    struct Case
    {
        std::string row, message;
    };
    // Each row breaks one rule, and the message must name that one. With a radius of 24, an inset
    // that starts at 20 would stretch part of the rounding. A middle that starts at 32 and is 70
    // high ends at 102, beyond 96. An odd side would not give whole pixels at the density of 1.5:
    // 41 becomes 61.5. A misspelt key such as "color" is refused, not passed over.
    const std::vector<Case> cases = {
        {R"({"name": "P", "sheet": "S", "shape": "blob", "size": [96, 96]})", "unknown shape \"blob\""},
        {R"({"name": "P", "sheet": "S", "shape": "panel", "size": [96, 96], "radius": 24})",
         "a stretched shape needs its \"capInsets\""},
        {R"({"name": "P", "sheet": "S", "shape": "panel", "size": [96, 96], "radius": 24,
             "capInsets": [20, 32, 56, 24]})",
         "the cap insets cut into the corners"},
        {R"({"name": "P", "sheet": "S", "shape": "panel", "size": [96, 96], "radius": 24,
             "capInsets": [32, 32, 32, 70]})",
         "the cap insets' middle must lie inside the frame"},
        {R"({"name": "P", "sheet": "S", "shape": "badge", "size": [41, 40]})", "sizes must be even numbers"},
        {R"({"name": "P", "sheet": "S", "shape": "badge", "size": [40, 40], "colour": "mauve"})",
         "the palette has no colour \"mauve\""},
        {R"({"name": "P", "sheet": "S", "shape": "badge", "size": [40, 40], "color": "danger"})",
         "\"color\""},
        {R"({"name": "P", "sheet": "S", "shape": "emoji", "size": [40, 40]})", "needs an \"emoji\""},
        {R"({"name": "B", "sheet": "S", "shape": "badge", "size": [40, 40]},
            {"name": "B", "sheet": "S", "shape": "badge", "size": [40, 40]})",
         "a second frame \"B.png\" in sheet \"S\""},
    };
    for (const Case& c : cases)
    {
        const std::string message = kitRefusal(c.row);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.row << "\ngave: " << message;
    }
    // The counterpart of the panel cases: the middle starts at 32, past the radius of 24, and ends
    // at 64 and 56, inside 96. Without an accepted row, a reader that refused everything would
    // come close to passing.
    EXPECT_EQ(kitRefusal(R"({"name": "P", "sheet": "S", "shape": "panel", "size": [96, 96], "radius": 24,
                             "capInsets": [32, 32, 32, 24]})"),
              "");
}

TEST_F(ArtKitTest, AButtonIsDrawnInItsThreeLooksAtBothDensities)
{
    const ArtKit kit = kitOf(R"({"name": "Go", "sheet": "S", "shape": "button", "size": [120, 96],
        "radius": 24, "colour": "primary", "capInsets": [32, 32, 56, 24]})");
    const Glyphs glyphs(kEmojiFont, kLabelFont);
    ASSERT_EQ(kit.rows().size(), 1u);
    // The names come from the row alone, without drawing, and stand in the order of the pictures
    // draw() returns; the checks below use 0 for normal, 1 for pressed and 2 for disabled.
    EXPECT_EQ(ArtKit::frameNames(kit.rows()[0]),
              (std::vector<std::string>{"Go.png", "GoPressed.png", "GoDisabled.png"}));
    const Colour primary = style().colour("primary");
    // Sizes in the kit are for a scale of 1. At 1.5 the 120 x 96 button becomes 180 x 144, and the
    // sample points are scaled along with it.
    for (const float scale : {1.0f, 1.5f})
    {
        const std::vector<SheetFrame> frames = kit.draw(kit.rows()[0], scale, glyphs);
        ASSERT_EQ(frames.size(), 3u);
        for (const SheetFrame& frame : frames)
        {
            SCOPED_TRACE(frame.name);
            EXPECT_EQ(frame.picture.width(), static_cast<int>(120 * scale));
            EXPECT_EQ(frame.picture.height(), static_cast<int>(96 * scale));
            // The corner is outside the rounded body; the middle of the stretched part is opaque.
            EXPECT_EQ(frame.picture.rgba8(0, 0) >> 24, 0u);
            // The insets are x, y, width and height of the stretched middle, so its centre is 32 +
            // 56 / 2 = 60 and 32 + 24 / 2 = 44.
            EXPECT_EQ(frame.picture.rgba8(static_cast<int>(60 * scale), static_cast<int>(44 * scale)) >> 24,
                      255u);
        }
        // The normal look is the primary colour near the middle, pressed is darker, disabled grey.
        const auto green = [&](const SheetFrame& frame) {
            return frame.picture.rgba8(static_cast<int>(60 * scale), static_cast<int>(48 * scale)) >> 8 &
                   0xFF;
        };
        // The margin of 24 steps leaves room for shading on the body. The pressed look is then
        // measured against the normal one, not against a fixed colour, so a new palette does not
        // upset it.
        EXPECT_NEAR(static_cast<float>(green(frames[0])), primary.g * 255.0f, 24.0f);
        EXPECT_LT(green(frames[1]), green(frames[0]));
        const std::uint32_t disabled =
            frames[2].picture.rgba8(static_cast<int>(60 * scale), static_cast<int>(48 * scale));
        // Grey means that the channels are about equal; red and green are compared here, within
        // three steps.
        EXPECT_NEAR(static_cast<int>(disabled & 0xFF), static_cast<int>(disabled >> 8 & 0xFF), 3);
    }
}

TEST_F(ArtKitTest, AFrameIsARingInItsColourAroundAnEmptyMiddle)
{
    const ArtKit kit = kitOf(R"({"name": "Ring", "sheet": "S", "shape": "frame", "size": [80, 80],
        "radius": 16, "colour": "danger", "capInsets": [24, 24, 32, 32]})");
    const Glyphs glyphs(kEmojiFont, kLabelFont);
    ASSERT_EQ(kit.rows().size(), 1u);
    const Colour danger = style().colour("danger");
    for (const float scale : {1.0f, 1.5f})
    {
        const std::vector<SheetFrame> frames = kit.draw(kit.rows()[0], scale, glyphs);
        ASSERT_EQ(frames.size(), 1u);
        const Canvas& picture = frames[0].picture;
        ASSERT_EQ(picture.width(), static_cast<int>(80 * scale));
        // Points are given in the kit's units and cut down to whole pixels after scaling, so the
        // same list serves both densities.
        const auto at = [&](float x, float y)
        { return picture.rgba8(static_cast<int>(x * scale), static_cast<int>(y * scale)); };
        // The middle and the stretched parts' insides are empty; the ring along each edge is opaque and red.
        for (const auto& [x, y] : {std::pair{40.f, 40.f}, std::pair{40.f, 10.f}, std::pair{10.f, 40.f}})
            EXPECT_EQ(at(x, y) >> 24, 0u) << x << ", " << y;
        // One point on each side of the ring. At a scale of 1 they fall on pixels 1 and 78 of 80,
        // at 1.5 on 1 and 117 of 120, so they stay one or two pixels in from the outermost one.
        for (const auto& [x, y] :
             {std::pair{40.f, 1.f}, std::pair{1.f, 40.f}, std::pair{78.5f, 40.f}, std::pair{40.f, 78.5f}})
        {
            const std::uint32_t pixel = at(x, y);
            EXPECT_EQ(pixel >> 24, 255u) << x << ", " << y;
            EXPECT_NEAR(static_cast<float>(pixel & 0xFF), danger.r * 255.0f, 2.0f) << x << ", " << y;
        }
        // The corner outside the rounding stays empty.
        EXPECT_EQ(at(0.f, 0.f) >> 24, 0u);
    }
}

TEST_F(ArtKitTest, WornClothesAreOneGarmentInTheColourOfTheItemsPicture)
{
    const Glyphs glyphs(kEmojiFont, kLabelFont);
    // Each garment is given by its identifier and the emoji of its item, here plain squares of one
    // colour, so the expected lead colour is known. Frame names are the model's name followed by
    // the identifier.
    const std::vector<SheetFrame> frames =
        drawCharacterFrames(style(), glyphs, 1.0f, {{"ClothesBlue", "🟦"}, {"ClothesRed", "🟥"}});
    // The pointer leads into the list above and stays valid because that list is not changed. A
    // name that is not found gives null, which the caller asserts on before use.
    const auto frame = [&](const std::string& name) -> const Canvas*
    {
        for (const SheetFrame& each : frames)
            if (each.name == name)
                return &each.picture;
        return nullptr;
    };
    struct Case
    {
        const char* name;
        int strong; // the channel that leads: 0 red, 2 blue
    };
    for (const Case& c : {Case{"JordanClothesBlue.png", 2}, Case{"MarcusClothesRed.png", 0}})
    {
        SCOPED_TRACE(c.name);
        const Canvas* picture = frame(c.name);
        ASSERT_NE(picture, nullptr);
        // Across the whole torso, edge to edge, one opaque colour, in which the picture's colour leads.
        const float side = static_cast<float>(picture->width());
        std::uint32_t first = 0;
        // The points are fractions of the side, across the torso and down it. A garment pasted as
        // a small picture on a shirt would change colour or turn transparent at the outer ones.
        for (const float u : {0.33f, 0.42f, 0.5f, 0.58f, 0.67f})
            for (const float v : {0.52f, 0.6f, 0.68f, 0.78f})
            {
                const std::uint32_t pixel =
                    picture->rgba8(static_cast<int>(u * side), static_cast<int>(v * side));
                ASSERT_EQ(pixel >> 24, 255u) << u << " " << v;
                // Zero can stand for "not set yet" because the pixel has just been found opaque,
                // so its high byte is 255. Later points are compared with this first one, within
                // six steps a channel.
                if (first == 0)
                    first = pixel;
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_NEAR(static_cast<int>(pixel >> (8 * channel) & 0xFF),
                                static_cast<int>(first >> (8 * channel) & 0xFF), 6)
                        << u << " " << v << " channel " << channel;
            }
        const int lead = static_cast<int>(first >> (8 * c.strong) & 0xFF);
        for (int channel = 0; channel < 3; ++channel)
        {
            if (channel == c.strong)
                continue;
            // The lead has to be clear: if the strong channel is 200, the two others must be below
            // 140.
            EXPECT_GT(lead, static_cast<int>(first >> (8 * channel) & 0xFF) + 60) << channel;
        }
    }
}

// A character stacks a head, a garment and the shared legs: each model's skin is one colour from the face to
// the hands, the old are bald on top, and each mood has a mouth of its own.
TEST_F(ArtKitTest, TheCharactersSkinRunsFromFaceToHandsAndItsFaceShowsAgeAndMood)
{
    const Glyphs glyphs(kEmojiFont, kLabelFont);
    const std::vector<SheetFrame> frames = drawCharacterFrames(style(), glyphs, 1.0f, {});
    const auto frame = [&](const std::string& name) -> const Canvas&
    {
        for (const SheetFrame& each : frames)
            if (each.name == name)
                return each.picture;
        // An ASSERT cannot be used in a lambda that returns a value, so the failure is recorded
        // and a stand-by canvas returned. It is static because the caller gets a reference.
        ADD_FAILURE() << "no frame " << name;
        static const Canvas none(1, 1);
        return none;
    };
    const auto near = [](std::uint32_t a, std::uint32_t b)
    {
        // The alpha counts as a channel too, so a transparent pixel is never near an opaque one.
        // Three steps absorb rounding.
        for (int channel = 0; channel < 4; ++channel)
            if (std::abs(static_cast<int>(a >> (8 * channel) & 0xFF) -
                         static_cast<int>(b >> (8 * channel) & 0xFF)) > 3)
                return false;
        return true;
    };
    // The head's circle, as the frames place it.
    const float s = static_cast<float>(kPortraitPoints), cx = 0.5f * s, cy = 0.27f * s, r = 0.17f * s;
    const auto at = [](const Canvas& picture, float x, float y)
    { return picture.rgba8(static_cast<int>(x), static_cast<int>(y)); };

    std::uint32_t skins[2] = {};
    int model = 0;
    for (const char* name : {"Jordan", "Marcus"})
    {
        SCOPED_TRACE(name);
        // The point sits a little above the middle of the face, well clear of the mouth's box
        // lower down. The skin read here from one head is the measure for the model's other heads
        // and hands.
        const std::uint32_t skin =
            at(frame(std::string("Head") + name + "YoungHappy.png"), cx, cy - 0.08f * r);
        ASSERT_EQ(skin >> 24, 255u);
        skins[model++] = skin;
        for (const char* age : {"Young", "Mature", "Old"})
        {
            std::vector<std::uint32_t> mouths;
            for (const char* mood : {"Sad", "Neutral", "Happy"})
            {
                const Canvas& head = frame(std::string("Head") + name + age + mood + ".png");
                EXPECT_TRUE(near(at(head, cx, cy - 0.08f * r), skin)) << age << mood;
                // Two truths are compared: the point just inside the top of the head must be skin
                // for the old and must not be for the two younger ages.
                EXPECT_EQ(near(at(head, cx, cy - 0.97f * r), skin), std::string(age) == "Old")
                    << age << mood << ": the crown is hair until old age";
                // The mouth's box, down the middle: a checksum of its column.
                std::uint32_t column = 0;
                for (float y = cy + 0.38f * r; y < cy + 0.7f * r; y += 1.0f)
                    column = column * 31u + at(head, cx, y);
                mouths.push_back(column);
            }
            // The three pairs are compared, as two moods with one mouth would slip past a check of
            // neighbours only.
            EXPECT_NE(mouths[0], mouths[1]) << age;
            EXPECT_NE(mouths[1], mouths[2]) << age;
            EXPECT_NE(mouths[0], mouths[2]) << age;
        }
        // The hands at the ends of the arms, in the plain shirt and in any garment, are the face's skin.
        const Canvas& clothes = frame(std::string(name) + "Clothes0.png");
        // For a side of 100 the hands are read at x 27.5 and 72.5, y 78, one on each side of the
        // body.
        for (const float side : {-1.0f, 1.0f})
            EXPECT_TRUE(near(at(clothes, cx + side * 0.225f * s, 0.78f * s), skin)) << side;
    }
    EXPECT_FALSE(near(skins[0], skins[1])) << "the two models share a skin";
}

// The victory story's character is the guide the tutorial shows, smiling as there, or beaming with its eyes
// shut and red in the face.
TEST_F(ArtKitTest, TheVictoryStoryShowsTheGuideOfTheTutorial)
{
    const ArtKit kit(JsonTable(fs::path(VELMORA_RESOURCES_DIR) / "Art/Kit.json"), style());
    // The map holds pointers to the kit's own rows, so the kit has to outlive it. A name used in
    // several sheets keeps the last row.
    std::map<std::string, const KitRow*> rows;
    for (const KitRow& row : kit.rows())
        rows[row.name] = &row;
    for (const char* name : {"TutorialGuide", "tutor_sramp_smile", "tutor_sramp_red"})
    {
        // Asserted before the lookups with [], which would add a null pointer for an absent name
        // and then follow it.
        ASSERT_TRUE(rows.count(name)) << name;
        EXPECT_EQ(rows[name]->shape, "guide") << name;
    }
    EXPECT_EQ(rows["tutor_sramp_smile"]->text, rows["TutorialGuide"]->text);

    // Red is in the cheeks of the beaming face only, whose eyes are shut: skin where the smile's are open.
    const int side = 320;
    const Canvas smile = drawGuide(style(), "smile", side, side);
    const Canvas red = drawGuide(style(), "red", side, side);
    // The head's place within the picture, in the drawing's own proportions: at 320 the radius is
    // 70.4 around (160, 115.2). The points below are given in radii from that centre.
    const float r = 0.22f * side, cx = 0.5f * side, cy = 0.36f * side;
    const auto redness = [](const Canvas& picture, float x, float y)
    {
        const std::uint32_t pixel = picture.rgba8(static_cast<int>(x), static_cast<int>(y));
        // Red less green, as signed numbers, since the difference may fall below zero. Skin has
        // some redness of its own, which is why the two faces are compared with each other and not
        // with a fixed value.
        return static_cast<int>(pixel & 0xFF) - static_cast<int>(pixel >> 8 & 0xFF);
    };
    for (const float dx : {-0.58f, 0.58f})
        EXPECT_GT(redness(red, cx + dx * r, cy + 0.32f * r),
                  redness(smile, cx + dx * r, cy + 0.32f * r) + 40);
    const auto dark = [](const Canvas& picture, float x, float y)
    {
        const std::uint32_t pixel = picture.rgba8(static_cast<int>(x), static_cast<int>(y));
        // The three channels add up to 765 at most, so a sum below 200 means nearly black, as an
        // open eye is; skin lies far above.
        return (pixel & 0xFF) + (pixel >> 8 & 0xFF) + (pixel >> 16 & 0xFF) < 200;
    };
    for (const float dx : {-0.36f, 0.36f})
    {
        EXPECT_TRUE(dark(smile, cx + dx * r, cy + 0.08f * r)) << dx;
        EXPECT_FALSE(dark(red, cx + dx * r, cy + 0.08f * r)) << dx;
    }
    // A mood the guide does not have is refused, so a misspelt text in a kit row stops the run
    // instead of drawing some default face.
    EXPECT_THROW((void)drawGuide(style(), "wink", side, side), BundleError);
}

TEST_F(ArtKitTest, TheIntrosPortraitKeepsTheShouldersWithinItsDisc)
{
    const int side = 360;
    const Colour ground = style().colour("happiness");
    const Canvas portrait = drawPortrait(style(), "Jordan", side, side, ground);
    // The disc's radius is a little less than half the side, 172.8 of 360, around the centre at
    // 180.
    const float c = 0.5f * side, r = 0.48f * side;
    // The bottom corners of the shirt lie beyond the disc: cleared there, shirt just inside.
    for (const float dx : {-0.25f, 0.25f})
    {
        const float x = c + dx * side, y = 0.93f * side;
        // This guards the test's own geometry: 90 across and 154.8 down is about 179 from the
        // centre, outside 172.8 and the two pixels allowed for the soft edge. If the disc grew,
        // the alpha check would otherwise fail for a reason hard to see.
        ASSERT_GT(std::hypot(x - c, y - c), r + 2.0f) << dx;
        EXPECT_EQ(portrait.alphaAt(static_cast<int>(x), static_cast<int>(y)), 0.0f) << dx;
    }
    // Straight RGBA, red in the low byte: the chest is the blue shirt, opaque, not the yellow ground.
    const std::uint32_t chest = portrait.rgba8(static_cast<int>(c), static_cast<int>(0.9f * side));
    EXPECT_EQ(chest >> 24, 0xFFu) << std::hex << chest;
    // Blue must lead red by more than 80. In a yellow, red is the stronger of the two, so the
    // ground showing through would fail here.
    EXPECT_GT(chest >> 16 & 0xFF, (chest & 0xFF) + 80) << std::hex << chest;
    EXPECT_THROW((void)drawPortrait(style(), "Nobody", side, side, ground), BundleError);
}

TEST(FontsTest, OneFaceOfACollectionBecomesAFontOfItsOwn)
{
    const fs::path collection = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    // Face 1 of the collection is the Korean one, which the family name read back below confirms.
    // The empty list at the end means that nothing is merged in.
    const std::string bytes =
        fontBytes(FontRow{"Fonts/NotoSansKR-Bold.ttf", "fonts-noto-cjk", collection, 1, {}});
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    // FreeType reads a memory face straight from the buffer and keeps no copy, so the bytes must
    // stay alive until the face is closed.
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                 static_cast<FT_Long>(bytes.size()), 0, &face),
              0);
    EXPECT_EQ(face->num_faces, 1);
    EXPECT_STREQ(face->family_name, "Noto Sans CJK KR");
    EXPECT_STREQ(face->style_name, "Bold");
    // Index 0 stands for a character the font does not have. Loading the glyph afterwards shows
    // that its outline came along and not only its entry in the character map.
    EXPECT_NE(FT_Get_Char_Index(face, U'한'), 0u);
    EXPECT_EQ(FT_Load_Char(face, U'한', FT_LOAD_DEFAULT), 0);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    const std::string file = readFile(collection);
    const std::vector<unsigned char> whole(file.begin(), file.end());
    // The refusals go from a face number past the collection's last, to bytes without a
    // collection's opening tag, to a collection cut off after 4096 bytes, whose font tables lie
    // beyond the end. Each must end in a message and not in a read past the buffer.
    EXPECT_NE(refusal([&] { (void)extractCollectionFace(whole, 99); }).find("has no face 99"),
              std::string::npos);
    const std::vector<unsigned char> plain(64, 0);
    EXPECT_NE(refusal([&] { (void)extractCollectionFace(plain, 0); }).find("not a font collection"),
              std::string::npos);
    const std::vector<unsigned char> cut(whole.begin(), whole.begin() + 4096);
    EXPECT_NE(refusal([&] { (void)extractCollectionFace(cut, 1); }).find("font collection"),
              std::string::npos);
    // A file that is not installed is reported by the package that brings it, since that is what
    // the person running the program can act on.
    EXPECT_NE(refusal(
                  [&] {
                      (void)fontBytes(FontRow{"Fonts/X.ttf", "fonts-x", "/nonexistent/x.ttf", -1, {}});
                  })
                  .find("install the Debian package fonts-x"),
              std::string::npos);
}

TEST(FontsTest, AMergedFontHasTheCharactersAndTheLayoutOfEveryFile)
{
    const fs::path noto = "/usr/share/fonts/truetype/noto";
    // The first file is the base and the list names what is merged into it. Empty ranges take the
    // merged file whole.
    const FontRow row{"Fonts/Unicode.ttf",
                      "fonts-noto-core",
                      noto / "NotoSansDevanagari-Regular.ttf",
                      -1,
                      {{"fonts-noto-core", noto / "NotoSansThai-Regular.ttf", ""}}};
    const std::string bytes = fontBytes(row);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                 static_cast<FT_Long>(bytes.size()), 0, &face),
              0);
    // The first two characters are Devanagari, from the base; the other three are a Thai
    // consonant, a vowel sign and a tone mark, from the merged file.
    for (const char32_t c : {U'क', U'ष', U'ท', U'ี', U'่'})
        EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << static_cast<std::uint32_t>(c);
    // The shaping tables of both scripts: the substitutions of the merge hold each file's script.
    FT_ULong length = 0;
    // Called without a buffer, FreeType only tells the table's length; the second call, with a
    // buffer of that length, fetches the bytes.
    ASSERT_EQ(FT_Load_Sfnt_Table(face, FT_MAKE_TAG('G', 'S', 'U', 'B'), 0, nullptr, &length), 0);
    std::vector<FT_Byte> gsub(length);
    ASSERT_EQ(FT_Load_Sfnt_Table(face, FT_MAKE_TAG('G', 'S', 'U', 'B'), 0, gsub.data(), &length), 0);
    const std::string table(gsub.begin(), gsub.end());
    // Script tags are stored in the table as four plain letters, so a text search finds them
    // without reading its structure. A merge that kept the base's table only would lack "thai",
    // and Thai marks would lose their substitutions.
    EXPECT_NE(table.find("dev2"), std::string::npos);
    EXPECT_NE(table.find("thai"), std::string::npos);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    FontRow missing = row;
    missing.merge.push_back({"fonts-y", "/nonexistent/y.ttf", ""});
    EXPECT_NE(refusal([&] { (void)fontBytes(missing); }).find("install the Debian package fonts-y"),
              std::string::npos);
    // Outlines of another kind cannot be merged: the run stops and says so.
    FontRow cff = row;
    // This file is added whole, without ranges. A merged file that is cut to ranges has its cubic
    // outlines turned into quadratic ones, as a later test shows.
    cff.merge.push_back({"fonts-mplus", "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf", ""});
    EXPECT_NE(refusal([&] { (void)fontBytes(cff); }).find("the font merge failed"), std::string::npos);
}

const fs::path kCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
const fs::path kCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kSimplifiedChinese = 2; // the faces of Noto Sans CJK: 0 JP, 1 KR, 2 SC, 3 TC, 4 HK

// A face of a font file or of the bytes of one, closed with the library.
class OpenFace
{
public:
    OpenFace(const fs::path& file, int index)
    {
        if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, file.c_str(), index, &face) != 0)
            face = nullptr;
    }
    // The bytes are copied into the object because FreeType goes on reading them for the life of
    // the face. A caller may therefore pass a temporary, such as the result of fontBytes().
    explicit OpenFace(const std::string& bytes) : bytes_(bytes)
    {
        if (FT_Init_FreeType(&library) == 0 &&
            FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                               static_cast<FT_Long>(bytes_.size()), 0, &face) != 0)
            face = nullptr;
    }
    ~OpenFace()
    {
        // The face goes first: closing the library frees the faces still open in it, and closing
        // one after that would touch freed memory. The bytes are a member and so outlast both
        // calls.
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
    // A copy would close the same handles a second time, and its face would still read from the
    // first object's bytes.
    OpenFace(const OpenFace&) = delete;
    OpenFace& operator=(const OpenFace&) = delete;

    // The character's coverage at 64 pixels per em in a box of 96 x 96, its baseline at row 80.
    std::vector<int> draw(char32_t c) const
    {
        std::vector<int> box(96 * 96, 0);
        // Any failure gives an empty box, which counts as no ink. A character the font lacks is no
        // failure: FreeType draws glyph 0 in its place, so tests check the character index
        // separately. Hinting is off so that it cannot move the edges of outlines that are to be
        // compared.
        if (face == nullptr || FT_Set_Pixel_Sizes(face, 0, 64) != 0 ||
            FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
            return box;
        const FT_GlyphSlot glyph = face->glyph;
        for (unsigned row = 0; row < glyph->bitmap.rows; ++row)
            for (unsigned column = 0; column < glyph->bitmap.width; ++column)
            {
                const int x = glyph->bitmap_left + static_cast<int>(column);
                // The bitmap's top is counted upward from the baseline, while rows run downward: a
                // glyph that rises 56 pixels starts at row 24. Fixing the baseline makes drawings
                // from different fonts comparable pixel by pixel.
                const int y = 80 - glyph->bitmap_top + static_cast<int>(row);
                if (x >= 0 && x < 96 && y >= 0 && y < 96)
                    box[static_cast<std::size_t>(y * 96 + x)] =
                        glyph->bitmap.buffer[row * static_cast<unsigned>(glyph->bitmap.pitch) + column];
            }
        return box;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;

private:
    std::string bytes_;
};

// The summed coverage of the characters, in whole pixels.
double inkOf(const OpenFace& font, std::u32string_view text)
{
    double ink = 0.0;
    for (const char32_t c : text)
        for (const int coverage : font.draw(c))
            ink += coverage / 255.0;
    return ink;
}

// The pixels, in whole pixels of coverage, where two drawings of the character differ.
double differenceOf(const OpenFace& a, const OpenFace& b, char32_t c)
{
    const std::vector<int> first = a.draw(c), second = b.draw(c);
    double difference = 0.0;
    for (std::size_t i = 0; i < first.size(); ++i)
        difference += std::abs(first[i] - second[i]) / 255.0;
    return difference;
}

// One face of a collection of cubic outlines cut to ranges: its characters come in as quadratic outlines
// drawn as the face draws them, the face's own forms (直 is drawn otherwise in Japanese), nothing beyond
// the ranges.
TEST(FontsTest, ACubicFaceOfACollectionCutToRangesMergesAsQuadraticOutlinesOfThatFace)
{
    const fs::path noto = "/usr/share/fonts/truetype/noto";
    // The base gives the Latin letters, and the merge takes sixteen code points in a row and one
    // on its own from the chosen face of the collection.
    const FontRow row{"Fonts/Unicode.ttf",
                      "fonts-noto-core",
                      noto / "NotoSans-Bold.ttf",
                      -1,
                      {{"fonts-noto-cjk", kCjkBold, "4E00-4E0F,76F4", kSimplifiedChinese}}};
    const OpenFace merged(fontBytes(row));
    ASSERT_NE(merged.face, nullptr);
    // A letter of the base, the first and last character of the range, and the single one, so that
    // both ends of a range are shown to be included.
    for (const char32_t c : {U'A', U'一', U'丏', U'直'})
        EXPECT_NE(FT_Get_Char_Index(merged.face, c), 0u) << static_cast<std::uint32_t>(c);
    EXPECT_EQ(FT_Get_Char_Index(merged.face, U'丐'), 0u) << "U+4E10 lies beyond the ranges";
    FT_ULong length = 0;
    // Without a buffer the call only asks whether the table is there: quadratic outlines live in
    // "glyf", cubic ones in "CFF ", whose tag is filled up with a blank.
    EXPECT_EQ(FT_Load_Sfnt_Table(merged.face, FT_MAKE_TAG('g', 'l', 'y', 'f'), 0, nullptr, &length), 0);
    EXPECT_NE(FT_Load_Sfnt_Table(merged.face, FT_MAKE_TAG('C', 'F', 'F', ' '), 0, nullptr, &length), 0);
    // Unscaled loading gives the outline's points as the font stores them. The count is asserted
    // first, because the loop over an empty outline would prove nothing.
    ASSERT_EQ(FT_Load_Char(merged.face, U'直', FT_LOAD_NO_SCALE), 0);
    const FT_Outline& outline = merged.face->glyph->outline;
    ASSERT_GT(outline.n_points, 0);
    for (short i = 0; i < outline.n_points; ++i)
        ASSERT_NE(FT_CURVE_TAG(outline.tags[i]), FT_CURVE_TAG_CUBIC) << "point " << i;

    const OpenFace chinese(kCjkBold, kSimplifiedChinese), japanese(kCjkBold, 0);
    ASSERT_NE(chinese.face, nullptr);
    ASSERT_NE(japanese.face, nullptr);
    // The differences are measured against the character's own ink: if that is 1000 pixels, the
    // merged drawing may differ by less than 30 from the Chinese one and must differ by more than
    // 100 from the Japanese. Cubic curves are only approximated by quadratic ones, so an exact
    // match cannot be asked for.
    const double ink = inkOf(chinese, U"直");
    EXPECT_LT(differenceOf(merged, chinese, U'直'), 0.03 * ink) << "drawn as the face draws it";
    EXPECT_GT(differenceOf(merged, japanese, U'直'), 0.1 * ink) << "not the Japanese form";
}

// Chinese is drawn from "Unicode.ttf" for titles and text alike: its glyphs are the bold ones, with about
// the ink of Noto Sans CJK SC Bold and clearly more than its Regular.
TEST(FontsTest, TheBundlesUnicodeFontDrawsChineseInBold)
{
    // This is the font in the made bundle, not one made by the test, so the bundle has to be built
    // before the test can pass.
    const fs::path bundled = fs::path(VELMORA_BUNDLE_DIR) / "Fonts/Unicode.ttf";
    const OpenFace unicode(bundled, 0), bold(kCjkBold, kSimplifiedChinese),
        regular(kCjkRegular, kSimplifiedChinese);
    ASSERT_NE(unicode.face, nullptr) << bundled;
    ASSERT_NE(bold.face, nullptr);
    ASSERT_NE(regular.face, nullptr);
    const std::u32string_view titles = U"商店银行金币工作健康幸福";
    const double ours = inkOf(unicode, titles);
    EXPECT_GT(ours, 1.15 * inkOf(regular, titles)) << "the strokes of a regular face";
    // The ink may lie at most three hundredths above or below the bold face's. Together with the
    // line above, this tells bold from regular by measure and not by the font's name.
    EXPECT_NEAR(ours / inkOf(bold, titles), 1.0, 0.03);
    // Its line is that of the faces with the scripts' layout: the tallest of Noto Sans and Noto Sans Thai
    // (the CJK's em box lies within it), so that Hindi, Thai and Chinese labels keep their height.
    const fs::path noto = "/usr/share/fonts/truetype/noto";
    const OpenFace latin(noto / "NotoSans-Bold.ttf", 0), thai(noto / "NotoSansThai-Bold.ttf", 0);
    ASSERT_NE(latin.face, nullptr);
    ASSERT_NE(thai.face, nullptr);
    // Descenders are negative, so the deepest is the smallest number: of -200 and -300 the line
    // needs -300.
    EXPECT_EQ(unicode.face->ascender, std::max(latin.face->ascender, thai.face->ascender));
    EXPECT_EQ(unicode.face->descender, std::min(latin.face->descender, thai.face->descender));
}

// The font list's merged files: their ranges read as code points, and a malformed one refused with its
// row rather than handed on to the merge or to whoever reads the rows.
TEST(FontsTest, TheRangesOfAMergedFileAreReadOrRefusedWithTheRow)
{
    const kiln::testing::TempFolder folder;
    const auto read = [&](const std::string& ranges)
    {
        const fs::path list = fs::path(folder.path()) / "Fonts.json";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before it is read. The ranges are pasted between quotes and must contain none
        // themselves.
        std::ofstream(list) << R"({"fonts": [{"name": "Fonts/U.ttf", "package": "p", "file": "/u.ttf",
            "merge": [{"package": "q", "file": "/v.ttf", "ranges": ")"
                            << ranges << "\"}]}]}";
        return readFontRows(JsonTable(list));
    };
    using Ranges = std::vector<std::pair<char32_t, char32_t>>;
    const struct
    {
        const char* ranges;
        Ranges read;
    } good[] = {
        {"", {}},
        {"D55C", {{0xD55C, 0xD55C}}},
        {"0900-097F,3130", {{0x0900, 0x097F}, {0x3130, 0x3130}}},
        {"ac00-d7a3", {{0xAC00, 0xD7A3}}},
    };
    for (const auto& [ranges, expected] : good)
    {
        SCOPED_TRACE(ranges);
        const std::vector<FontRow> rows = read(ranges);
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].merge.size(), 1u);
        EXPECT_EQ(codePointRanges(rows[0].merge[0]), expected);
    }
    // Refused are empty items, ranges without a start or an end, a doubled dash, a start above its
    // end, a number past the last code point 10FFFF, one with seven digits, and a letter that is
    // not hex.
    for (const char* ranges :
         {"-", ",", "D55C,", ",D55C", "D55C-", "-D55C", "D55C--D56C", "D56C-D55C", "110000", "1234567", "G1"})
    {
        SCOPED_TRACE(ranges);
        EXPECT_NE(refusal([&] { (void)read(ranges); }).find("fonts[0].merge[0]"), std::string::npos);
        // The same text is also refused when the ranges are read from a row built in code, which
        // never passed through the list's reader.
        EXPECT_FALSE(refusal([&] { (void)codePointRanges({"q", "/v.ttf", ranges}); }).empty());
    }
}

TEST(SoundsTest, EveryMusicLoopOfTheTableRunsIntoItsStartWithoutAClick)
{
    const JsonTable table(fs::path(VELMORA_RESOURCES_DIR) / "Sounds/Sounds.json");
    int loops = 0;
    for (const SoundRow& row : readSoundRows(table))
    {
        if (!row.spec->HasMember("music"))
            continue;
        SCOPED_TRACE(row.name);
        ++loops;
        const Audio audio = makeSound(table, row, "/usr/share/sounds/freedesktop/stereo");
        ASSERT_GT(audio.frames(), static_cast<std::size_t>(audio.rate)); // longer than a second
        EXPECT_LT(loopSeamRatio(audio), 1.0f);
        // Not silence: the loop has a body.
        const float peak =
            std::abs(*std::max_element(audio.samples.begin(), audio.samples.end(),
                                       [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
        // The same table gives the same samples.
        if (loops == 1)
        {
            EXPECT_EQ(makeSound(table, row, "/usr/share/sounds/freedesktop/stereo").samples, audio.samples);
        }
    }
    // The count fails when the table gains or loses a loop and must then be changed with it. It
    // also keeps the test from passing when no row has "music".
    EXPECT_EQ(loops, 4);

    // A cut in the middle of a wave is what the seam measure catches.
    Audio cut;
    cut.channels = 1;
    for (int i = 0; i < 1000; ++i)
        cut.samples.push_back(0.5f * std::sin(static_cast<float>(i) * 0.05f));
    EXPECT_GT(loopSeamRatio(cut), 5.0f);
}

TEST(SoundsTest, EachFormatDecodesInTheEngineToTheFramesWritten)
{
    // Half a second of a 440 Hz tone, louder on the left.
    Audio tone;
    for (int i = 0; i < 22050; ++i)
    {
        const float wave = std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / 44100.0f);
        tone.samples.push_back(0.6f * wave);
        tone.samples.push_back(0.3f * wave);
    }
    // The decoders have to be set up before one can be created for a file.
    ASSERT_TRUE(kiln::AudioDecoderManager::init());
    const kiln::testing::TempFolder temp;
    for (const char* name : {"tone.wav", "tone.ogg", "tone.mp3"})
    {
        SCOPED_TRACE(name);
        const std::string path = (fs::path(temp.path()) / name).string();
        writeSound(path, tone);
        std::unique_ptr<kiln::AudioDecoder> decoder = kiln::AudioDecoderManager::createDecoder(path);
        ASSERT_NE(decoder, nullptr);
        ASSERT_TRUE(decoder->open(path));
        EXPECT_EQ(decoder->getSampleRate(), 44100u);
        ASSERT_EQ(decoder->getChannelCount(), 2u);
        // The lossy formats too give exactly the frames written: no padding, so loops stay loops.
        ASSERT_EQ(decoder->getTotalFrames(), tone.frames());
        std::vector<std::int16_t> pcm(tone.samples.size());
        // The request counts frames, while the buffer is handed over as bytes: a frame is two
        // samples of 16 bits, four bytes, so 22050 frames fill 88200.
        ASSERT_EQ(decoder->readFixedFrames(tone.frames(), reinterpret_cast<char*>(pcm.data())),
                  tone.frames());
        decoder->close();
        // Each channel keeps its level, in its place.
        double left = 0, right = 0, error = 0;
        for (std::size_t i = 0; i < pcm.size(); i += 2)
        {
            left += std::abs(pcm[i] / 32768.0);
            right += std::abs(pcm[i + 1] / 32768.0);
            // The levels alone would not notice a delay, as a shifted tone is just as loud.
            // Comparing the left channel sample by sample does, within what the lossy formats
            // change.
            error += std::abs(pcm[i] / 32768.0 - tone.samples[i]);
        }
        const double frames = static_cast<double>(tone.frames());
        // The mean size of a sine wave is its peak times two over pi: 0.6 gives about 0.382 and
        // 0.3 about 0.191. The tolerance of 0.02 is far below the gap between them, so swapped
        // channels fail.
        EXPECT_NEAR(left / frames, 0.6 * 2 / 3.14159265, 0.02);
        EXPECT_NEAR(right / frames, 0.3 * 2 / 3.14159265, 0.02);
        EXPECT_LT(error / frames, 0.02);
    }
}

class BundleRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture sources are copied because the tests edit and delete them. Output and cache
        // lie in the same temporary folder, so each test starts with neither.
        fs::copy(fs::path(VELMORA_FIXTURES_DIR) / "source", source, fs::copy_options::recursive);
        options.source = source;
        options.output = fs::path(temp.path()) / "Resources";
        options.cache = fs::path(temp.path()) / "cache";
        options.jobs = 2;
        // Three identifiers keep the icon sheets small: one with its own emoji, one with its kind's, one
        // with none (a labelled tile).
        options.icons = {{"Coins1", 19}, {"Income1", 19}, {"Health1", 14}};
    }
    void edit(const std::string& name, const std::string& from, const std::string& to) const
    {
        std::string text = readFile(source / name);
        // An ASSERT leaves only this function, and the test goes on with the file unchanged. Only
        // the first place where the text occurs is replaced, so it has to be long enough to pick
        // the right row.
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
        writeFile(source / name, text);
    }
    bool made(const std::string& name) const { return fs::exists(options.output / name); }

    // The folder must be declared before the source path, which is built from it when the fixture
    // is made.
    kiln::testing::TempFolder temp;
    fs::path source = fs::path(temp.path()) / "source";
    BundleOptions options;
};

TEST_F(BundleRunTest, OnlyWhatChangedIsMadeAgainAndWhatIsGoneIsRemoved)
{
    const BundleReport first = buildBundle(options);
    // Nothing can be kept when the cache is empty.
    EXPECT_EQ(first.kept, 0);
    for (const char* file :
         {"2x/StretchGUI.png", "2x/StretchGUI.plist", "3x/IconsGUI.plist", "2x/StoreIcons.png",
          "3x/HealthIcons.plist", "Fonts/RobotoCondensed-Bold.ttf", "Sounds/Beep.wav",
          "Localization/en/Common.json", "Settings/Towers.csv", "Particles/Dust.plist", "Info.plist"})
        EXPECT_TRUE(made(file)) << file;
    const kiln::ValueMap store = kiln::FileUtils::getInstance()->readValueMapFromFile(
        (options.output / "2x/StoreIcons.plist").string());
    EXPECT_TRUE(store.at("frames").asValueMap().contains("StoreCoins1.png"));
    EXPECT_TRUE(store.at("frames").asValueMap().contains("StoreIncome1.png"));

    const BundleReport again = buildBundle(options);
    EXPECT_EQ(again.written, 0);
    // The second run keeps exactly as many as the first one wrote, so no output is forgotten or
    // counted twice.
    EXPECT_EQ(again.kept, first.written);
    EXPECT_EQ(again.removed, 0);

    // One kit row changes: its sheet at both densities is made again, nothing else.
    edit("Art/Kit.json", "\"colour\": \"danger\"", "\"colour\": \"premium\"");
    const BundleReport recoloured = buildBundle(options);
    // A sheet's picture and its description are made and counted as one: two stands for the 2x and
    // the 3x sheet.
    EXPECT_EQ(recoloured.written, 2);

    // A sound row goes: its file goes; a new text file is copied; a deleted output is made again.
    edit("Sounds/Sounds.json", R"({ "name": "Sounds/Beep.wav")", R"({ "name": "Sounds/Boop.wav")");
    writeFile(source / "Localization/en/More.json", "{\"Farewell\": \"Bye\"}\n");
    // Only the picture is removed, not its description. The sources are unchanged, so the run has
    // to look at the outputs themselves and not just compare the inputs with the cache.
    fs::remove(options.output / "2x/StretchGUI.png");
    const BundleReport changed = buildBundle(options);
    EXPECT_EQ(changed.written, 2); // the new sound and the StretchGUI sheet at 2x
    // The renamed row is a new sound for the program, and the file under the old name belongs to
    // no row any more. The copied text file is in neither count.
    EXPECT_EQ(changed.removed, 1);
    EXPECT_FALSE(made("Sounds/Beep.wav"));
    EXPECT_TRUE(made("Sounds/Boop.wav"));
    EXPECT_TRUE(made("Localization/en/More.json"));
    EXPECT_TRUE(made("2x/StretchGUI.png"));
}

TEST_F(BundleRunTest, AFaultOfTheSourcesStopsTheRunNamingIt)
{
    struct Case
    {
        std::string file, from, to, message;
    };
    // Each case makes one fault in a source and names the words the message must hold. "Coins99"
    // is refused because the options list only three identifiers, and "coin" because four letters
    // do not join into one glyph.
    const std::vector<Case> cases = {
        {"Fonts/Fonts.json", "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf",
         "/usr/share/fonts/none/Missing-Bold.ttf", "install the Debian package fonts-roboto-unhinted"},
        {"Art/Emoji.json", R"("Coins1": "🪙")", R"("Coins99": "🪙")", "\"Coins99\" is no identifier"},
        {"Art/Emoji.json", R"("Coins1": "🪙")", R"("Coins1": "coin")", "no single glyph"},
        {"Art/Emoji.json", R"("Coins1": "🪙")", R"("Coins1": { "emoji": "🪙", "paint": "#12345" })",
         "is not #RRGGBB"},
        {"Art/Emoji.json", R"("Coins1": "🪙")", R"("Coins1": { "emoji": "🪙", "colour": "#123456" })",
         "colour"},
        {"Art/Style.json", R"("ink": "#24323F")", R"("ink": "#24323")", "is not #RRGGBB"},
        {"Sounds/Sounds.json", R"("A5")", R"("H5")", "is not a note name"},
        {"Sounds/Sounds.json", "Beep.wav", "Beep.flac", "Beep.flac"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The file is put back after each case, so the faults do not pile up and each message
        // comes from its own.
        const std::string before = readFile(source / c.file);
        edit(c.file, c.from, c.to);
        const std::string message = refusal([&] { (void)buildBundle(options); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        writeFile(source / c.file, before);
    }
    // This comes last because the folder is not restored, and the cases above need the sources
    // whole.
    fs::remove_all(source / "Localization");
    EXPECT_NE(refusal([&] { (void)buildBundle(options); }).find("Localization is missing"),
              std::string::npos);
}

TEST(BundleProgramTest, ArgumentsAreCheckedBeforeAnythingIsMade)
{
    // A result of 2 means that the arguments are wrong: none given, the cache left out, no jobs at
    // all, or a number followed by other text.
    EXPECT_EQ(runBundleTool({}), 2);
    EXPECT_EQ(runBundleTool({"--source", "a", "--output", "b"}), 2);
    EXPECT_EQ(runBundleTool({"--source", "a", "--output", "b", "--cache", "c", "--jobs", "0"}), 2);
    EXPECT_EQ(runBundleTool({"--source", "a", "--output", "b", "--cache", "c", "--jobs", "3x"}), 2);
    // Here the arguments themselves are in order, and "--jobs" may be left out. The source folder
    // does not exist, so the run itself fails, which gives 1 and lets a caller tell the two apart.
    EXPECT_EQ(runBundleTool({"--source", "/nonexistent", "--output", "b", "--cache", "c"}), 1);
}

} // namespace
} // namespace Velmora::Bundle
