// Bone and skeleton markers rendered on headless OpenGL (Mesa) into an off-screen target and read back.
#include "extensions/kilnstudio/bone/BoneNode.h"
#include "extensions/kilnstudio/bone/SkeletonNode.h"

#include "tests/engine/2d/OffscreenPixelTestSupport.h"

namespace
{
using namespace kiln;
using kiln::testing::OffscreenPixelTest;
using kilnstudio::timeline::BoneNode;
using kilnstudio::timeline::SkeletonNode;

constexpr int kSize = 32;

class BoneMarkerPixelTest : public OffscreenPixelTest
{
protected:
    BoneMarkerPixelTest() : OffscreenPixelTest(kSize) {}

    // The pixels of the colour.
    static int count(const backend::PixelBuffer& pixels, const Color4B& colour)
    {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                n += pixelAt(pixels, x, y) == colour ? 1 : 0;
        return n;
    }
};

TEST_F(BoneMarkerPixelTest, ABoneMarkerCoversItsDiamond)
{
    BoneNode* bone = BoneNode::create();
    bone->setMarkerShown(true);
    bone->setMarkerLength(20);
    bone->setMarkerWidth(10);
    bone->setMarkerColor(Color4F(1, 0, 0, 1));
    bone->setPosition(4, 16);
    // The diamond (6, 11), (4, 16), (6, 21), (24, 16): 10 + 90 pixels of area.
    const backend::PixelBuffer pixels = frame(bone, "bone-marker");
    const Color4B red(255, 0, 0, 255);
    const Color4B black(0, 0, 0, 255);
    EXPECT_EQ(pixelAt(pixels, 6, 16), red);
    EXPECT_EQ(pixelAt(pixels, 15, 15), red);
    EXPECT_EQ(pixelAt(pixels, 20, 16), red);
    EXPECT_EQ(pixelAt(pixels, 6, 22), black);
    EXPECT_EQ(pixelAt(pixels, 2, 16), black);
    EXPECT_EQ(pixelAt(pixels, 25, 16), black);
    EXPECT_EQ(pixelAt(pixels, 20, 20), black);
    EXPECT_NEAR(count(pixels, red), 100, 6);
}

TEST_F(BoneMarkerPixelTest, SkeletonBatchBlendsItsBoneMarkers)
{
    SkeletonNode* skeleton = SkeletonNode::create();
    skeleton->setMarkerShown(true);
    skeleton->setPosition(4, 8);
    BoneNode* bone = BoneNode::create();
    skeleton->addChild(bone);
    bone->setMarkerLength(24);
    bone->setMarkerWidth(8);
    bone->setPosition(0, 8);
    // Half-transparent green over black with source alpha, one minus source alpha: green 128.
    bone->setMarkerColor(Color4F(0, 1, 0, 0.5f));
    const backend::PixelBuffer pixels = frame(skeleton, "skeleton-batch");
    const Color4B centre = pixelAt(pixels, 14, 16);
    EXPECT_EQ(centre.r, 0);
    EXPECT_NEAR(centre.g, 128, 1);
    EXPECT_EQ(centre.b, 0);
    EXPECT_EQ(pixelAt(pixels, 14, 22), Color4B(0, 0, 0, 255));
    // The skeleton's own marker stays transparent: its crossing at (4, 8) shows the background.
    EXPECT_EQ(pixelAt(pixels, 4, 8), Color4B(0, 0, 0, 255));
}

} // namespace
