// A screen of the game's vocabulary drawn on headless OpenGL: a background of tiles over a gradient, a
// panel of buttons stacked by a box layout and fitted to its parent, a canvas, a tinted and a duotone
// sprite, a portrait shaped by a mask and a list. VELMORA_FRAME_DIR=<folder> writes the frames as
// "vocabulary_screen.png" and "vocabulary_screen_scrolled.png".

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Character/CharacterComponent.h"
#include "game/Kiln/List.h"
#include "game/Kiln/ShaderComponents.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/CharacterTestSupport.h"
#include "tests/game/Kiln/ToolkitPixelSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/KilnContextTestSupport.h"

namespace Velmora
{
namespace
{

using kiln::Color4B;
using kiln::Node;
using kiln::RefPtr;
using Testing::Custom;
using Testing::Element;
using Testing::Panel;
using Testing::Plain;

constexpr int kSize = 256;
const Color4B kGreen(0, 255, 0, 255);
const Color4B kYellow(255, 255, 0, 255);

using Testing::Near;

std::string Show(const Color4B& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

// Straight RGBA texels, rows top first, written as a PNG in the resource root.
void WritePicture(const std::string& path, int width, int height,
                  const std::function<Color4B(int x, int y)>& texel)
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const Color4B c = texel(x, y);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    ASSERT_TRUE(kiln::testing::writePng(path, pixels.data(), width, height, 4));
}

Element At(Element element, float x, float y, float width, float height, const char* anchor = "0")
{
    element.x = x;
    element.y = y;
    element.width = width;
    element.height = height;
    element.records += std::string("<AnchorPoint ScaleX=\"") + anchor + "\" ScaleY=\"" + anchor + "\"/>";
    return element;
}

Element Picture(const char* name, const char* handlers, const char* file, float x, float y, float scale)
{
    Element sprite = At(Testing::Sprite(name, handlers), x, y, 0, 0);
    sprite.records += std::string("<FileData Type=\"Normal\" Path=\"") + file + "\"/><Scale ScaleX=\"" +
                      std::to_string(scale) + "\" ScaleY=\"" + std::to_string(scale) + "\"/>";
    return sprite;
}

class VocabularyPixelTest : public Testing::ToolkitPixelTest
{
protected:
    VocabularyPixelTest() : ToolkitPixelTest(kSize) {}

    void SetUp() override
    {
        ToolkitPixelTest::SetUp();
        platform::filesystem::setResourceRoot(files.path());
        kiln::FileUtils::destroyInstance();
        files.write("Localization/en/texts.json", R"({"Title": "Velmora"})");
        // Tiles: opaque on the left half of each 16-point column, transparent on the right.
        WritePicture(files.path() + "/pattern.png", 16, 16,
                     [](int x, int) { return x < 8 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0); });
        WritePicture(files.path() + "/button.png", 80, 30, [](int, int) { return kYellow; });
        // White then black, two texels each, so that filtering blends nothing inside either half.
        WritePicture(files.path() + "/swatch.png", 4, 1,
                     [](int x, int) { return x < 2 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 255); });
        // The portrait's shape: an opaque disc of radius 24 on a transparent square.
        WritePicture(files.path() + "/disc.png", 48, 48,
                     [](int x, int y)
                     {
                         const bool inside = std::hypot(x + 0.5f - 24.0f, y + 0.5f - 24.0f) < 24.0f;
                         return inside ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
                     });
        Testing::WriteCharacterFiles(files);
        loader = Testing::GameLoader();
    }

    void TearDown() override
    {
        loader = nullptr;
        ToolkitPixelTest::TearDown();
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
    }

    kiln::testing::TempFolder files;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
};

TEST_F(VocabularyPixelTest, AScreenOfTheVocabularyDrawsWhereItsLayoutPutsIt)
{
    Element colorPanel = At(Panel("Color"), 0, 0, kSize, kSize);
    colorPanel.attributes = "ComboBoxIndex=\"2\" BackColorAlpha=\"255\"";
    Element pattern = Picture("Pattern", "", "pattern.png", 0, 0, 1);
    Element tiles = At(Custom("TileSprite", "Tiles", "", {pattern}), 0, 0, kSize, 64);
    Element background = At(Custom("Background", "background",
                                   "Background(FF0000FF,0000FFFF,00FF00FF,00FF00FF)", {colorPanel, tiles}),
                            0, 0, kSize, kSize);

    // Three 80-point buttons 10 apart: 260 points, fitted between margins of 20.
    std::vector<Element> buttons;
    for (const char* name : {"first", "second", "third"})
    {
        Element button = At(Testing::Button(name), 0, 0, 80, 30);
        button.records += "<NormalFileData Type=\"Normal\" Path=\"button.png\"/>";
        buttons.push_back(button);
    }
    Element panel =
        At(Panel("buttons", "BoxLayout(h,10,0.5);Fit(parent(20,20,*,*))", buttons), 128, 210, 100, 30, "0.5");

    Element fill = At(Panel("fill"), 32, 32, 48, 48);
    fill.attributes = "ComboBoxIndex=\"1\" BackColorAlpha=\"255\"";
    fill.records += "<SingleColor R=\"255\" G=\"255\" B=\"255\"/>";
    Element canvas = At(Custom("Canvas", "canvas", "", {fill}), 16, 96, 64, 64);

    // A 48-point portrait at (96, 96): the body fills it, the head above the clothes in the middle; the
    // disc shapes it.
    Element content =
        At(Plain("Content", "Character",
                 {Picture("Body", "", "Body.png", 0, 0, 12), Picture("Head", "", "Body.png", 12, 24, 6),
                  Picture("Clothes", "", "Body.png", 12, 0, 6)}),
           0, 0, 48, 48);
    Element portrait =
        At(Panel("portrait", "MaskComponent", {Picture("Mask", "", "disc.png", 0, 0, 1), content}), 96, 96,
           48, 48);

    // A list of 48 x 120 points at (200, 70): rows 30 tall, 10 apart.
    Element scroll = At(Testing::Of("ScrollViewObjectData", "Scroll"), 0, 0, 48, 120);
    scroll.attributes = "ScrollDirectionType=\"Vertical\" ClipAble=\"True\"";
    Element rows = At(Custom("List", "list", "List(10)", {scroll}), 200, 70, 48, 120);
    QethGames::KilnStudio::NodeLoader screenLoader(*loader);
    screenLoader.RegisterFactory(
        "List",
        Testing::FactoryOf(
            [] { return Kiln::List::Create(std::make_shared<Testing::ColourRows>(100, 30.0f, 40.0f)); }));

    const RefPtr<Node> screen = Testing::LoadScene(
        At(Panel("screen", "",
                 {background, panel, canvas,
                  Picture("tinted", "ColorShader(FF0000)", "swatch.png", 160, 100, 8),
                  Picture("duotone", "GradientShader(FFFF00,00FFFF)", "swatch.png", 160, 130, 8), portrait,
                  rows}),
           0, 0, kSize, kSize),
        files.path() + "/screen.ksb", screenLoader);
    ASSERT_NE(screen, nullptr);
    // The screen shows the player: Jordan, 25, happy, in the default clothes.
    auto* character =
        QethGames::Kiln::GetComponent<CharacterComponent>(QethGames::Kiln::FindNode(screen.get(), "Content"));
    ASSERT_NE(character, nullptr);
    character->SetPortrait(Testing::PortraitOf(CharacterModel::Jordan, 25, 85.0));
    auto* list = dynamic_cast<Kiln::List*>(QethGames::Kiln::FindNode(screen.get(), "list"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetScrollView(), nullptr);
    // Game code turns the tint on.
    QethGames::Kiln::GetComponent<Kiln::ColorShaderComponent>(
        QethGames::Kiln::FindNode(screen.get(), "tinted"))
        ->SetEnabled(true);

    // The layout's numbers: the stack is 260 wide and scaled to the 216 points between the margins.
    Node* stack = QethGames::Kiln::FindNode(screen.get(), "buttons");
    ASSERT_EQ(stack->getContentSize(), kiln::Size(260, 30));
    const float scale = 216.0f / 260.0f;
    EXPECT_NEAR(stack->getScaleX(), scale, 1e-5f);
    EXPECT_FLOAT_EQ(QethGames::Kiln::FindNode(screen.get(), "second")->getPositionX(), 90);

    // A check of a frame's pixel, within 2 of the expected colour.
    const auto checkerOf = [](const kiln::backend::PixelBuffer& drawn)
    {
        return [&drawn](int x, int y, const Color4B& expected, const char* what)
        {
            const Color4B got = pixelAt(drawn, x, y);
            EXPECT_TRUE(Near(got, expected, 2)) << what << " at (" << x << ", " << y << "): " << Show(got);
        };
    };
    const kiln::backend::PixelBuffer pixels = frame(screen.get(), "vocabulary_screen");
    const auto expect = checkerOf(pixels);

    // The gradient runs from red at the top to blue at the bottom: at height y its red is 255 (y + 0.5) /
    // 256.
    const auto gradient = [](int y)
    {
        const float share = (static_cast<float>(y) + 0.5f) / kSize;
        return Color4B(static_cast<std::uint8_t>(std::lround(255 * share)), 0,
                       static_cast<std::uint8_t>(std::lround(255 * (1 - share))), 255);
    };
    expect(128, 180, gradient(180), "the gradient");
    expect(236, 60, gradient(60), "the gradient through a transparent tile half");
    expect(4, 32, kGreen, "an opaque tile half");
    expect(20, 32, kGreen, "the next tile");
    expect(12, 32, gradient(32), "between tiles");
    expect(4, 70, gradient(70), "above the tiles");

    // Buttons at 20 + x * scale across, 210 -/+ 15 * scale up.
    const auto across = [scale](float x) { return static_cast<int>(20 + x * scale); };
    expect(across(40), 210, kYellow, "the first button");
    expect(across(130), 210, kYellow, "the second button");
    expect(across(220), 210, kYellow, "the third button");
    expect(across(85), 210, gradient(210), "the gap between two buttons");
    expect(across(130), 196, gradient(196), "below the buttons");

    // The canvas shows its child inside its own 64 points only.
    expect(60, 140, Color4B(255, 255, 255, 255), "the canvas's picture");
    expect(79, 159, Color4B(255, 255, 255, 255), "the canvas's last pixel");
    expect(81, 150, gradient(150), "past the canvas's right edge");
    expect(60, 161, gradient(161), "past the canvas's top edge");
    expect(40, 120, gradient(120), "the canvas where its child is not");

    // The tint over white and black; the duotone's two ends.
    expect(164, 104, Color4B(255, 0, 0, 255), "tinted white");
    expect(188, 104, Color4B(191, 0, 0, 255), "tinted black");
    expect(164, 134, kYellow, "the duotone's start on white");
    expect(188, 134, Color4B(0, 255, 255, 255), "the duotone's end on black");

    // The portrait inside the disc of radius 24 around (120, 120): the head's and the clothes' frames
    // over the body; outside the disc, the background.
    expect(120, 140, Testing::kColours[0], "the happy young head");
    expect(120, 104, Testing::kColours[2], "the default clothes");
    expect(100, 120, Testing::kBody, "the body at the disc's left");
    expect(96, 120, Testing::kBody, "the disc's leftmost column");
    expect(104, 104, Testing::kBody, "inside the disc's lower left");
    expect(102, 102, gradient(102), "outside the disc's lower left");
    expect(141, 141, gradient(141), "outside the disc's upper right");
    expect(135, 135, Testing::kBody, "inside the disc's upper right");

    // The rows from the list's top at 190 down, clipped at its bottom at 70.
    const auto row = [](std::size_t index)
    {
        const kiln::Color3B colour = Testing::kRowColours[index % Testing::kRowColours.size()];
        return Color4B(colour.r, colour.g, colour.b, 255);
    };
    expect(224, 188, row(0), "the first row");
    expect(224, 161, row(0), "the first row's bottom");
    expect(224, 155, gradient(155), "the gap below it");
    expect(201, 135, row(1), "the second row at the list's left edge");
    expect(247, 95, row(2), "the third row at the list's right edge");
    expect(224, 75, gradient(75), "the gap below the third row");
    expect(224, 65, gradient(65), "the fourth row, clipped");
    expect(224, 192, gradient(192), "above the list");

    // Moved up by 25 points: the first row shows its last 5 points under the list's top edge, the fourth
    // its first 25 above the bottom edge.
    kiln::ui::ScrollView* view = list->GetScrollView();
    view->setInnerContainerPosition(view->getInnerContainerPosition() + kiln::Vec2(0.0f, 25.0f));
    const kiln::backend::PixelBuffer scrolled = frame(screen.get(), "vocabulary_screen_scrolled");
    const auto after = checkerOf(scrolled);
    after(224, 188, row(0), "the first row's end");
    after(224, 192, gradient(192), "clipped at the list's top");
    after(224, 180, gradient(180), "the gap below the first row");
    after(224, 160, row(1), "the second row");
    after(224, 120, row(2), "the third row");
    after(224, 100, gradient(100), "the gap below the third row");
    after(224, 80, row(3), "the fourth row");
    after(224, 71, row(3), "the fourth row at the list's bottom");
    after(224, 68, gradient(68), "clipped at the list's bottom");
    after(120, 140, Testing::kColours[0], "the portrait stays");
}

} // namespace
} // namespace Velmora
