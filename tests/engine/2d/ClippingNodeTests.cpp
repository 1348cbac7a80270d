// Clipping nodes: the content shows exactly inside the stencil's shape (outside when inverted, only
// over the stencil's opaque texels with an alpha threshold), on headless OpenGL; the stencil's life
// follows the clipping node's.

#include <string>
#include <vector>

#include "engine/2d/ClippingNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

constexpr int kClipSize = 64;

// Renders real frames and compares pixels, for rules about where the content shows.
class ClippingNodePixelTest : public OffscreenPixelTest
{
protected:
    ClippingNodePixelTest() : OffscreenPixelTest(kClipSize) {}

    // Green over the whole target, clipped by a red 16 x 24 rectangle at (16, 16).
    ClippingNode* clippedSquare()
    {
        // Covers x 16..32 and y 16..40. The sides differ so that swapped axes would show, and red
        // is neither the content's colour nor the background's, so a stencil drawn in colour would
        // be noticed.
        LayerColor* shape = LayerColor::create(Color4B(255, 0, 0, 255), 16, 24);
        shape->setPosition(16, 16);
        ClippingNode* clip = ClippingNode::create(shape);
        // The content fills the target, so the edges seen in the frame come from the stencil
        // alone.
        clip->addChild(LayerColor::create(kGreen, kClipSize, kClipSize));
        return clip;
    }

    // "" when every pixel inside [x0, x1) x [y0, y1) is `inside` and every other one `outside`.
    static std::string coverage(const backend::PixelBuffer& pixels, int x0, int y0, int x1, int y1,
                                const Color4B& inside, const Color4B& outside)
    {
        // Stops at the first wrong pixel and returns its place and colour, which the comparison
        // with "" then prints on failure.
        for (int y = 0; y < kClipSize; ++y)
        {
            for (int x = 0; x < kClipSize; ++x)
            {
                // The upper bounds are excluded: for 16 to 32, column 16 is inside and column 32
                // is not.
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                const Color4B got = pixelAt(pixels, x, y);
                if (got != (in ? inside : outside))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                           std::to_string(got.r) + "," + std::to_string(got.g) + "," + std::to_string(got.b) +
                           "," + std::to_string(got.a);
            }
        }
        return "";
    }
};

TEST_F(ClippingNodePixelTest, TheContentShowsExactlyInsideTheStencilOrOutsideWhenInverted)
{
    ClippingNode* clip = clippedSquare();
    EXPECT_FALSE(clip->isInverted());
    EXPECT_EQ(clip->getAlphaThreshold(), 1.0f);
    EXPECT_EQ(coverage(frame(clip, "clipping"), 16, 16, 32, 40, kGreen, kBlack), "")
        << "the shape itself is never drawn in colour";

    clip->setInverted(true);
    // The same bounds with the two colours swapped.
    EXPECT_EQ(coverage(frame(clip, "clipping_inverted"), 16, 16, 32, 40, kBlack, kGreen), "");
}

TEST_F(ClippingNodePixelTest, NestedClippingNodesIntersectAndTheStencilMovesWithTheNode)
{
    ClippingNode* outer = clippedSquare();
    // The inner shape, 16 x 16 at (24, 8) inside the outer node: x 24..40, y 8..24.
    LayerColor* innerShape = LayerColor::create(Color4B(255, 255, 255, 255), 16, 16);
    innerShape->setPosition(24, 8);
    ClippingNode* inner = ClippingNode::create(innerShape);
    inner->addChild(LayerColor::create(Color4B(0, 0, 255, 255), kClipSize, kClipSize));
    // The higher order draws the inner node after the outer's green layer, which would otherwise
    // cover the blue.
    outer->addChild(inner, 1);
    const backend::PixelBuffer pixels = frame(outer, "clipping_nested");
    // The blue content only where both shapes are: x 24..32, y 16..24; the rest of the outer shape green.
    EXPECT_EQ(pixelAt(pixels, 24, 16), Color4B(0, 0, 255, 255));
    // With (24, 16) this is the opposite corner of the 8 x 8 overlap; the points below lie just
    // past its edges or in one shape only.
    EXPECT_EQ(pixelAt(pixels, 31, 23), Color4B(0, 0, 255, 255));
    EXPECT_EQ(pixelAt(pixels, 32, 20), kBlack) << "inside the inner shape only";
    EXPECT_EQ(pixelAt(pixels, 23, 20), kGreen) << "inside the outer shape only";
    EXPECT_EQ(pixelAt(pixels, 24, 24), kGreen);
    EXPECT_EQ(pixelAt(pixels, 28, 12), kBlack);

    // The whole clipping node moved: the clipped area moves with it.
    outer->removeChild(inner);
    // The inner node had to go first, as its blue would count as a wrong colour. Moving by (8, 4)
    // takes the shape from 16..32 by 16..40 to 24..40 by 20..44.
    outer->setPosition(8, 4);
    EXPECT_EQ(coverage(frame(outer, "clipping_moved"), 24, 20, 40, 44, kGreen, kBlack), "");
}

TEST_F(ClippingNodePixelTest, AnAlphaThresholdClipsToTheStencilsOpaqueTexelsAndOneRestoresItsProgram)
{
    // A 2 x 1 stencil texture, transparent then opaque, shown 16 times larger at (16, 16): x 16..48,
    // y 16..32.
    const std::vector<std::uint8_t> texels = {0, 0, 0, 0, 255, 255, 255, 255};
    auto image = RefPtr<Image>::adopt(new Image());
    ASSERT_TRUE(image->initWithRawData(texels.data(), 8, 2, 1, 8, false));
    Texture2D* texture = director->getTextureCache()->addImageForKey(image.get(), "half");
    // Keeps the two texels apart when enlarged, so that each becomes a solid 16 x 16 block with a
    // sharp edge at x 32.
    texture->useNearestFiltering();
    Sprite* shape = Sprite::createWithTexture(texture);
    // With the anchor in the corner, (16, 16) is the bottom left and the scale grows the sprite
    // right and up from there.
    shape->setAnchorPoint(Vec2::ZERO);
    shape->setPosition(16, 16);
    shape->setScale(16);
    // Taken before the sprite becomes a stencil, to tell later whether its program was replaced
    // and put back.
    backend::ProgramState* original = shape->getProgramState();
    ClippingNode* clip = ClippingNode::create(shape);
    clip->addChild(LayerColor::create(kGreen, kClipSize, kClipSize));

    EXPECT_EQ(coverage(frame(clip, "clipping_no_threshold"), 16, 16, 48, 32, kGreen, kBlack), "")
        << "without a threshold every drawn pixel counts, transparent or not";

    clip->setAlphaThreshold(0.5f);
    // The left texel's alpha of 0 fails the threshold of 0.5 and the right one's passes, which
    // leaves x 32..48.
    EXPECT_EQ(coverage(frame(clip, "clipping_threshold"), 32, 16, 48, 32, kGreen, kBlack), "")
        << "only the opaque half";
    EXPECT_NE(shape->getProgramState(), original) << "the stencil drew with the alpha test";

    clip->setAlphaThreshold(1.0f);
    // The setter itself restores the program; no frame has been drawn since the call.
    EXPECT_EQ(shape->getProgramState(), original);
    EXPECT_EQ(coverage(frame(clip, "clipping_restored"), 16, 16, 48, 32, kGreen, kBlack), "");
}

// Works on a recording device and judges by the events the nodes log, not by pixels.
class ClippingNodeTest : public RecordingDeviceTest
{
protected:
    ClippingNodeTest() : RecordingDeviceTest(kClipSize) {}
};

TEST_F(ClippingNodeTest, TheStencilLivesWithTheClippingNodeAndDrawsOnlyWithContent)
{
    // Declared before the clipping node so that it is destroyed after it; the logging nodes are
    // given its address.
    std::vector<std::string> log;
    RefPtr<ClippingNode> clip(ClippingNode::create());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getStencil(), nullptr);
    LoggingNode* first = LoggingNode::create(&log, "first");
    clip->setStencil(first);
    clip->setStencil(first);
    EXPECT_TRUE(log.empty()) << "setting the same stencil again changes nothing";

    // The life cycle calls are made by hand because the node is in no scene. The stencil gets each
    // of them only through the clipping node.
    clip->onEnter();
    clip->onEnterTransitionFinished();
    EXPECT_THAT(log, ElementsAre("first.enter", "first.entered"));
    EXPECT_TRUE(clip->getChildren().empty()) << "the stencil is not a child";

    log.clear();
    Renderer* renderer = director->getRenderer();
    renderer->beginFrame();
    clip->visit(renderer, Mat4::IDENTITY, 0);
    EXPECT_TRUE(log.empty()) << "without content not even the stencil is drawn";
    // An empty node that draws nothing is already content enough for the stencil to be drawn.
    clip->addChild(Node::create());
    clip->visit(renderer, Mat4::IDENTITY, 0);
    EXPECT_THAT(log, ElementsAre("first.draw"));
    renderer->render();
    renderer->endFrame();

    log.clear();
    LoggingNode* second = LoggingNode::create(&log, "second");
    // Swapped while the clipping node is running: the old stencil leaves completely before the new
    // one enters, and the new one catches up on both enter calls.
    clip->setStencil(second);
    EXPECT_THAT(log, ElementsAre("first.exiting", "first.exit", "second.enter", "second.entered"));

    log.clear();
    clip->setCameraMask(4);
    EXPECT_EQ(second->getCameraMask(), 4) << "drawn by the same cameras";
    // The exit calls reach only the current stencil; the first one left when it was replaced and
    // logs nothing more.
    clip->onExitTransitionStarted();
    clip->onExit();
    EXPECT_THAT(log, ElementsAre("second.exiting", "second.exit"));
}

} // namespace
} // namespace kiln::testing
