// The fixture skeleton drawn on headless OpenGL: regions, the weighted mesh, the clipped gem, the
// additive glow, skins, the two-colour tint, animation and debug drawing. Set VELMORA_FRAME_DIR to a
// folder to get the frames as PNGs.

#include <gtest/gtest.h>

#include "tests/extensions/spine/SpineNodeTestSupport.h"

namespace spine::testing
{
namespace
{

using kiln::Color4B;

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kYellow(255, 255, 0, 255);
const Color4B kGold(255, 200, 0, 255);
const Color4B kHalfWhite(128, 128, 128, 255);
const Color4B kRedAndHalfWhite(255, 128, 128, 255);

class SpinePixelTest : public SpinePixelTestBase
{
protected:
    SpinePixelTest() : SpinePixelTestBase(64) {}

    kiln::RefPtr<SkeletonAnimation> placedNode()
    {
        auto node = makeNode();
        node->setPosition(32, 32);
        return node;
    }

    // Within one step of each channel (the glow's half is 0x80 of 255).
    static void expectNear(Color4B actual, Color4B expected, const char* where)
    {
        EXPECT_NEAR(actual.r, expected.r, 1) << where;
        EXPECT_NEAR(actual.g, expected.g, 1) << where;
        EXPECT_NEAR(actual.b, expected.b, 1) << where;
    }
};

TEST_F(SpinePixelTest, SetupPoseWithMeshClippingAndAnAdditiveGlow)
{
    auto node = placedNode();
    const auto pixels = frame(node.get(), "spine-setup");
    EXPECT_EQ(pixelAt(pixels, 36, 40), kRed);                  // body, 24..40 x 32..48
    EXPECT_EQ(pixelAt(pixels, 32, 24), kGreen);                // the cape mesh below it
    EXPECT_EQ(pixelAt(pixels, 25, 17), kGreen);                //   down to y 16
    expectNear(pixelAt(pixels, 20, 40), kHalfWhite, "glow");   // glow alone, added at half
    expectNear(pixelAt(pixels, 28, 40), kRedAndHalfWhite, ""); // glow added over the body
    EXPECT_EQ(pixelAt(pixels, 46, 40), kYellow);               // gem inside the window (x from 44)
    EXPECT_EQ(pixelAt(pixels, 42, 40), kBlack);                // gem cut off left of the window
    EXPECT_EQ(pixelAt(pixels, 50, 40), kBlack);                // window but no gem
    EXPECT_EQ(pixelAt(pixels, 5, 5), kBlack);
}

TEST_F(SpinePixelTest, SkinTwoColourTintAndDebugOutline)
{
    auto node = placedNode();
    node->setSkin("golden");
    node->setTwoColorTint(true);
    // The gem slot gets a dark colour: its image's black blue channel takes it.
    skeleton.data->findSlot(String("gem"))->setHasDarkColor(true);
    node->getSkeleton()->findSlot(String("gem"))->getDarkColor().set(0.0f, 0.0f, 0.5f, 1.0f);
    node->setDebugBoundingRectEnabled(true);
    const auto pixels = frame(node.get(), "spine-golden-tinted");
    EXPECT_EQ(pixelAt(pixels, 36, 40), kGold);
    EXPECT_EQ(pixelAt(pixels, 32, 24), kGreen);
    expectNear(pixelAt(pixels, 20, 40), kHalfWhite, "glow, two-colour path");
    expectNear(pixelAt(pixels, 46, 40), Color4B(255, 255, 128, 255), "gem with its dark colour");
    EXPECT_EQ(pixelAt(pixels, 42, 40), kBlack);
    // The bounding rectangle 16..48 around the node, outlined in green: one-pixel lines on its edges
    // land in the pixels below and left of them.
    EXPECT_EQ(pixelAt(pixels, 15, 24), kGreen);
    EXPECT_EQ(pixelAt(pixels, 47, 24), kGreen);
    EXPECT_EQ(pixelAt(pixels, 40, 47), kGreen);
    EXPECT_EQ(pixelAt(pixels, 20, 15), kGreen);
    EXPECT_EQ(pixelAt(pixels, 20, 24), kBlack);
    EXPECT_EQ(pixelAt(pixels, 12, 24), kBlack);
}

TEST_F(SpinePixelTest, AnimationMovesAndHidesAttachments)
{
    auto node = placedNode();
    node->setAnimation(0, "idle", true);
    node->update(0.5f);
    // The torso stepped up by 4: the body now 36..52; the gem still on the arm, inside the window.
    const auto half = frame(node.get(), "spine-idle-half");
    EXPECT_EQ(pixelAt(half, 36, 50), kRed);
    EXPECT_EQ(pixelAt(half, 36, 34), kGreen); // the cape followed it up
    EXPECT_EQ(pixelAt(half, 46, 44), kYellow);
    node->update(0.35f); // the gem keyed away at 0.8; the torso on its way down, at 1.4 above its setup
    const auto later = frame(node.get(), "spine-idle-later");
    EXPECT_EQ(pixelAt(later, 46, 44), kBlack);
    EXPECT_EQ(pixelAt(later, 36, 48), kRed);
    EXPECT_EQ(pixelAt(later, 36, 50), kBlack);
}

} // namespace
} // namespace spine::testing
