// A screen built from a layout document and drawn on headless OpenGL: a panel with a title text, a list
// view of 20 rows (an image, a text and a button each) and a timeline that moves the title. The pixels
// checked follow from the layout numbers alone. Set VELMORA_FRAME_DIR to a folder to get the frames as PNGs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::Color4B;
using kiln::Node;
using kiln::RefPtr;
using Common = LayoutBuilder::Common;

constexpr int kSide = 640;
constexpr int kRows = 20;
constexpr float kRowHeight = 100.f;
constexpr float kListHeight = 500.f;
constexpr int kTitleTag = 7;
const Color4B kBackground(40, 40, 40, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

class LayoutPixelTest : public kiln::testing::OffscreenPixelTest
{
protected:
    LayoutPixelTest() : OffscreenPixelTest(kSide) {}

    // A PNG of one opaque colour.
    std::string solidImage(const std::string& name, int width, int height, Color4B colour) const
    {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width * height) * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4)
        {
            rgba[i] = colour.r;
            rgba[i + 1] = colour.g;
            rgba[i + 2] = colour.b;
            rgba[i + 3] = colour.a;
        }
        const std::string path = (folder / name).string();
        EXPECT_TRUE(kiln::test::writePng(path, rgba.data(), width, height));
        return path;
    }

    // One row: an 80 x 80 red image at (10, 10), a text at (100, 50), a 100 x 60 blue button at (500, 20).
    flatbuffers::Offset<schema::NodeTree> row(LayoutBuilder& b, int index, const std::string& red,
                                              const std::string& blue)
    {
        Common image;
        image.name = "icon";
        image.x = 10.f;
        image.y = 10.f;
        image.width = 80.f;
        image.height = 80.f;
        auto imageNode =
            b.node("ImageView", schema::CreateImageViewOption(b.fbb, b.common(image), b.resource(red)));

        Common label;
        label.name = "label";
        label.x = 100.f;
        label.y = 50.f;
        auto textNode = b.text(label, "Row " + std::to_string(index), 24);

        Common button;
        button.name = "buy";
        button.x = 500.f;
        button.y = 20.f;
        button.width = 100.f;
        button.height = 60.f;
        auto buttonCommon = b.common(button);
        auto normal = b.resource(blue);
        schema::ButtonOptionBuilder buttonOption(b.fbb);
        buttonOption.add_nodeOptions(buttonCommon);
        buttonOption.add_normalFileData(normal);
        auto buttonNode = b.node("Button", buttonOption.Finish());

        Common panel;
        panel.name = "row" + std::to_string(index);
        panel.width = static_cast<float>(kSide);
        panel.height = kRowHeight;
        return b.node("Layout", schema::CreateLayoutOption(b.fbb, b.common(panel)),
                      {imageNode, textNode, buttonNode});
    }

    // The screen, with a timeline moving the title from y 600 (frame 0) to y 560 (frame 10).
    std::vector<std::uint8_t> screen()
    {
        LayoutBuilder b;
        const std::string red = solidImage("red.png", 80, 80, kRed);
        const std::string blue = solidImage("blue.png", 100, 60, kBlue);

        Common title;
        title.name = "title";
        title.actionTag = kTitleTag;
        title.x = 320.f;
        title.y = 600.f;
        title.anchorX = 0.5f;
        title.anchorY = 0.5f;
        auto titleNode = b.text(title, "Velmora", 32);

        std::vector<flatbuffers::Offset<schema::NodeTree>> rows;
        for (int i = 0; i < kRows; ++i)
            rows.push_back(row(b, i, red, blue));
        Common list;
        list.name = "list";
        list.width = static_cast<float>(kSide);
        list.height = kListHeight;
        auto listCommon = b.common(list);
        auto vertical = b.fbb.CreateString("Vertical");
        auto empty = b.fbb.CreateString("");
        schema::ListViewOptionBuilder listOption(b.fbb);
        listOption.add_nodeOptions(listCommon);
        listOption.add_directionType(vertical);
        listOption.add_horizontalType(empty);
        listOption.add_verticalType(empty);
        auto listNode = b.node("ListView", listOption.Finish(), rows);

        Common root;
        root.name = "screen";
        root.width = static_cast<float>(kSide);
        root.height = static_cast<float>(kSide);
        auto rootCommon = b.common(root);
        schema::LayoutOptionBuilder rootOption(b.fbb);
        const schema::ColorValue grey(255, kBackground.r, kBackground.g, kBackground.b);
        rootOption.add_nodeOptions(rootCommon);
        rootOption.add_singleColor(&grey);
        rootOption.add_comboBoxIndex(1);
        auto rootNode = b.node("Layout", rootOption.Finish(), {titleNode, listNode});

        const schema::Vec2Value start(320.f, 600.f), end(320.f, 560.f);
        std::vector<flatbuffers::Offset<schema::KeyFrameOption>> frames{
            schema::CreateKeyFrameOption(b.fbb, schema::CreatePositionKeyOption(b.fbb, 0, true, &start)),
            schema::CreateKeyFrameOption(b.fbb, schema::CreatePositionKeyOption(b.fbb, 10, true, &end))};
        std::vector<flatbuffers::Offset<schema::TimelineOption>> timelines{
            schema::CreateTimelineOptionDirect(b.fbb, "Position", kTitleTag, &frames)};
        b.action = schema::CreateTimelineActionOptionDirect(b.fbb, 10, 1.f, &timelines);
        return b.finish(rootNode);
    }

    // Whether any pixel of the rows [y0, y1) across the middle third differs from the background: the
    // title's glyphs.
    static bool inkBetween(const kiln::backend::PixelBuffer& pixels, int y0, int y1)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = kSide / 3; x < 2 * kSide / 3; ++x)
                if (pixelAt(pixels, x, y) != kBackground)
                    return true;
        return false;
    }

    kiln::testing::TempFolder temp;
    std::filesystem::path folder{temp.path()};
};

TEST_F(LayoutPixelTest, TheScreenDrawsWhereItsLayoutPutsItAndItsTimelineMovesTheTitle)
{
    const std::vector<std::uint8_t> bytes = screen();
    RefPtr<Node> root(kiln::StudioLoader::createNode(toData(bytes)));
    ASSERT_NE(root, nullptr);
    RefPtr<timeline::ActionTimeline> action(kiln::StudioLoader::createTimeline(toData(bytes), "screen.ksb"));
    ASSERT_NE(action, nullptr);

    kiln::backend::PixelBuffer pixels = frame(root.get(), "layout_screen");
    ASSERT_EQ(pixels.width, kSide);
    // The panel's own colour where nothing stands on it.
    EXPECT_EQ(pixelAt(pixels, 5, 520), kBackground);
    EXPECT_EQ(pixelAt(pixels, 620, 630), kBackground);
    // The list lays its rows out from its top (y 500) down, 100 points each: row r's image covers
    // x 10..90 and y 410 - 100 r .. 490 - 100 r, its button x 500..600 and y 420 - 100 r .. 480 - 100 r.
    for (int r = 0; r < 5; ++r)
    {
        const int bottom = static_cast<int>(kListHeight - kRowHeight * static_cast<float>(r + 1));
        EXPECT_EQ(pixelAt(pixels, 11, bottom + 11), kRed) << "row " << r;
        EXPECT_EQ(pixelAt(pixels, 88, bottom + 88), kRed) << "row " << r;
        EXPECT_EQ(pixelAt(pixels, 9, bottom + 50), kBackground) << "row " << r;
        EXPECT_EQ(pixelAt(pixels, 91, bottom + 50), kBackground) << "row " << r;
        EXPECT_EQ(pixelAt(pixels, 50, bottom + 5), kBackground) << "between rows " << r;
        EXPECT_EQ(pixelAt(pixels, 501, bottom + 21), kBlue) << "row " << r;
        EXPECT_EQ(pixelAt(pixels, 598, bottom + 78), kBlue) << "row " << r;
        EXPECT_EQ(pixelAt(pixels, 602, bottom + 50), kBackground) << "row " << r;
    }
    // The title stands centred on y 600 before the timeline runs.
    EXPECT_TRUE(inkBetween(pixels, 585, 615));
    EXPECT_FALSE(inkBetween(pixels, 520, 550));

    // Frame 10 of the timeline puts the title at y 560.
    action->startWithTarget(root.get());
    action->pauseAtFrame(10);
    Node* title = root->getChildByName("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getPosition(), kiln::Vec2(320.f, 560.f));
    pixels = frame(root.get(), "layout_screen_moved");
    EXPECT_TRUE(inkBetween(pixels, 545, 575));
    EXPECT_FALSE(inkBetween(pixels, 590, 615));
    EXPECT_EQ(pixelAt(pixels, 11, 411), kRed) << "the rows stay";
}

} // namespace
} // namespace kilnstudio::testing
