// The kit's sample screen, converted from its XML scene by the build, loaded through the framework's loader
// from the bundle and drawn on headless OpenGL at 1 pixel a point (the 2x art). The pixels checked follow
// from the scene's numbers and the kit's art. VELMORA_FRAME_DIR=<folder> writes the frame as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"

namespace Velmora::Bundle::testing
{
namespace
{

namespace fs = std::filesystem;
using kiln::Color4B;

// The bundle the build made, which the kit samples are read from.
const fs::path kSampleBundle = VELMORA_BUNDLE_DIR;
constexpr int kSide = 640;

// A pixel of a sheet's frame, straight RGBA, x and y from the frame's top left.
class SheetFrame
{
public:
    SheetFrame(const std::string& sheet, const std::string& frame)
    {
        const kiln::ValueMap plist =
            kiln::FileUtils::getInstance()->readValueMapFromFile((kSampleBundle / "2x" / sheet).string());
        const std::string rect =
            plist.at("frames").asValueMap().at(frame).asValueMap().at("frame").asString();
        EXPECT_EQ(std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &width, &height), 4);
        const std::string texture = plist.at("metadata").asValueMap().at("textureFileName").asString();
        EXPECT_TRUE(image.initWithImageFile((kSampleBundle / "2x" / texture).string()));
    }
    Color4B at(int fx, int fy) const
    {
        const unsigned char* p =
            image.getData() + (static_cast<std::size_t>(y + fy) * image.getWidth() + (x + fx)) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    int x = 0, y = 0, width = 0, height = 0;

private:
    kiln::Image image;
};

int distance(const Color4B& a, const Color4B& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class KitSampleTest : public kiln::testing::OffscreenPixelTest
{
protected:
    KitSampleTest() : OffscreenPixelTest(kSide) {}
    void SetUp() override
    {
        OffscreenPixelTest::SetUp();
        kiln::FileUtils* files = kiln::FileUtils::getInstance();
        savedSearchPaths = files->getSearchPaths();
        files->setSearchPaths({kSampleBundle.string(), (kSampleBundle / "2x").string()});
    }
    void TearDown() override
    {
        kiln::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        OffscreenPixelTest::TearDown();
    }
    std::vector<std::string> savedSearchPaths;
};

TEST_F(KitSampleTest, ThePanelTheBarAndTheUnstretchedCornersAreWhereTheSceneSays)
{
    const QethGames::KilnStudio::NodeLoader loader;
    const kiln::RefPtr<kiln::Node> root(loader.Load("Scenes/Kit/Sample.ksb"));
    ASSERT_NE(root, nullptr);
    const kiln::backend::PixelBuffer pixels = frame(root.get(), "kit_sample");
    ASSERT_EQ(pixels.width, kSide);

    // The panel: 600 x 600 at (20, 20); its art leaves 4 points of shadow room on each side, so its
    // outline starts at x 24 and its surface colour lies inside.
    const SheetFrame panel("StretchGUI.plist", "Panel.png");
    ASSERT_EQ(panel.width, 96);
    const Color4B surface = panel.at(48, 40);
    EXPECT_LE(distance(pixelAt(pixels, 320, 250), surface), 12);
    EXPECT_LE(distance(pixelAt(pixels, 40, 250), surface), 12);
    EXPECT_GT(distance(pixelAt(pixels, 25, 250), surface), 40);  // the outline
    EXPECT_GT(distance(pixelAt(pixels, 10, 250), surface), 100); // the background beside it

    // The corners are the art's own pixels, not stretched: the top left 32 x 32 of the panel frame
    // stands at x 20..52 and y 588..620 (y up), pixel for pixel where the art is opaque.
    int compared = 0;
    for (int fy = 0; fy < 32; ++fy)
        for (int fx = 0; fx < 32; ++fx)
        {
            const Color4B art = panel.at(fx, fy);
            if (art.a != 255)
                continue;
            ++compared;
            EXPECT_LE(distance(pixelAt(pixels, 20 + fx, 619 - fy), art), 2) << fx << "," << fy;
        }
    EXPECT_GT(compared, 400);

    // The bar: 360 x 36 at panel (40, 50), that is (60, 70); 40 % fills it to x 204.
    const SheetFrame fill("StretchGUI.plist", "BarFill.png");
    const SheetFrame track("StretchGUI.plist", "Bar.png");
    EXPECT_LE(distance(pixelAt(pixels, 150, 88), fill.at(90, 18)), 4);
    EXPECT_LE(distance(pixelAt(pixels, 200, 88), fill.at(140, 18)), 4);
    EXPECT_LE(distance(pixelAt(pixels, 210, 88), track.at(150, 18)), 4);
    EXPECT_LE(distance(pixelAt(pixels, 300, 88), track.at(240, 18)), 4);

    // The first row of the list (its top at panel y 390, so y 410 on screen) holds its button at
    // x 440..568 and y 328..404; the button's green face shows left of its title.
    const SheetFrame button("StretchGUI.plist", "ButtonGreen.png");
    EXPECT_LE(distance(pixelAt(pixels, 452, 372), button.at(12, 36)), 8);
    // The check box at panel (480, 40), 56 x 56, is checked: its mark's opaque pixels show through.
    const SheetFrame mark("IconsGUI.plist", "CheckBoxMark.png");
    int marked = 0;
    for (int fy = 0; fy < mark.height; ++fy)
        for (int fx = 0; fx < mark.width; ++fx)
            if (mark.at(fx, fy).a == 255)
            {
                ++marked;
                EXPECT_LE(distance(pixelAt(pixels, 500 + fx, 115 - fy), mark.at(fx, fy)), 2)
                    << fx << "," << fy;
            }
    EXPECT_GT(marked, 50);
}

} // namespace
} // namespace Velmora::Bundle::testing
