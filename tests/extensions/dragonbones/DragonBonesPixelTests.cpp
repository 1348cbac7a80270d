// The fixture armature drawn on headless OpenGL: image slots in draw order, the weighted mesh over the
// body, the additive glow, the turned fin the right way round, the nested gem, and the clock's pose. Set
// VELMORA_FRAME_DIR to a folder to get the frames as PNGs.

#include <gtest/gtest.h>

#include "tests/extensions/dragonbones/DragonBonesNodeTestSupport.h"

namespace dragonBones::testing
{
namespace
{

using kiln::Color4B;

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kCyan(0, 255, 255, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kMagenta(255, 0, 255, 255);
const Color4B kYellow(255, 255, 0, 255);

class DragonBonesPixelTest : public DragonBonesNodeTestOf<kiln::testing::OffscreenPixelTest>
{
protected:
    DragonBonesPixelTest() : DragonBonesNodeTestOf(64) {}

    static void expectNear(Color4B actual, Color4B expected, const char* where)
    {
        EXPECT_NEAR(actual.r, expected.r, 2) << where;
        EXPECT_NEAR(actual.g, expected.g, 2) << where;
        EXPECT_NEAR(actual.b, expected.b, 2) << where;
    }
};

TEST_F(DragonBonesPixelTest, ArmatureDrawsWhereItsBonesPutIt)
{
    KLArmatureDisplay* display = dragon();
    display->setPosition(32, 32);
    const auto setup = frame(display, "dragonbones-setup");
    EXPECT_EQ(pixelAt(setup, 30, 32), kRed);  // body, 24..40
    EXPECT_EQ(pixelAt(setup, 38, 32), kCyan); // the tail mesh over the body
    EXPECT_EQ(pixelAt(setup, 50, 26), kCyan); //   out to x 52
    expectNear(pixelAt(setup, 16, 32), Color4B(127, 127, 127, 255), "glow alone, half white added");
    expectNear(pixelAt(setup, 26, 32), Color4B(255, 127, 127, 255), "glow over the body");
    EXPECT_EQ(pixelAt(setup, 28, 48), kBlue);    // the fin's left half
    EXPECT_EQ(pixelAt(setup, 36, 48), kMagenta); //   and its right
    EXPECT_EQ(pixelAt(setup, 44, 20), kYellow);  // the nested gem
    EXPECT_EQ(pixelAt(setup, 5, 5), kBlack);

    // Half a second on the clock: the gem keyed away, the glow fading, the tail turning down.
    tick(0.5f);
    const auto half = frame(display, "dragonbones-half");
    EXPECT_EQ(pixelAt(half, 44, 20), kBlack);
    expectNear(pixelAt(half, 16, 32), Color4B(63, 63, 63, 255), "glow at a quarter");
    EXPECT_EQ(pixelAt(half, 30, 32), kRed);
    EXPECT_EQ(pixelAt(half, 50, 38), kBlack); // the tail's top right corner has turned away
    EXPECT_EQ(pixelAt(half, 44, 20), kBlack);
}

} // namespace
} // namespace dragonBones::testing
