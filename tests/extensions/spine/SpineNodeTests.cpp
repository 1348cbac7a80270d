// The skeleton node's triangles in the frame batches: what each slot becomes, which slots are skipped,
// colours, blend functions, clipping, the two-colour path, measuring, and the batches' growth and reset.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/base/EventDispatcher.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "tests/extensions/spine/SpineNodeTestSupport.h"

namespace spine::testing
{
namespace
{

using kiln::BlendFunc;
using kiln::Color4B;
using kiln::backend::BlendFactor;

struct Bounds
{
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

Bounds boundsOf(const SkeletonCommand& command)
{
    Bounds b;
    for (std::uint32_t i = 0; i < command.getVertexCount(); ++i)
    {
        const kiln::Vec3& p = command.getVertices()[i].vertices;
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

void expectBounds(const SkeletonCommand& command, float minX, float minY, float maxX, float maxY)
{
    const Bounds b = boundsOf(command);
    EXPECT_NEAR(b.minX, minX, 1e-3f);
    EXPECT_NEAR(b.minY, minY, 1e-3f);
    EXPECT_NEAR(b.maxX, maxX, 1e-3f);
    EXPECT_NEAR(b.maxY, maxY, 1e-3f);
}

void expectColour(Color4B actual, Color4B expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1);
    EXPECT_NEAR(actual.g, expected.g, 1);
    EXPECT_NEAR(actual.b, expected.b, 1);
    EXPECT_NEAR(actual.a, expected.a, 1);
}

class SpineNodeTest : public SpineRecordingTest
{
protected:
    SpineNodeTest() : SpineRecordingTest(64) {}

    void draw(SkeletonRenderer& node) { node.draw(&renderer, kiln::Mat4::IDENTITY, 0); }
    SkeletonBatch& batch() { return *SkeletonBatch::getInstance(); }
    SkeletonCommand& command(std::size_t i) { return *batch().getCommand(i); }

    kiln::Renderer renderer;
};

TEST_F(SpineNodeTest, EachDrawnSlotBecomesOneBatchedCommand)
{
    auto node = makeNode();
    draw(*node);
    // Body, cape and glow whole; the gem cut by the window (the clipping slot draws nothing).
    ASSERT_EQ(batch().getCommandsUsed(), 4u);
    expectBounds(command(0), -8, 0, 8, 16);
    expectBounds(command(1), -8, -16, 8, 0);
    expectBounds(command(2), 12, 4, 16, 12); // gem 8..16 x 4..12, window from x 12
    expectBounds(command(3), -16, 0, 0, 16);
    EXPECT_EQ(command(0).getIndexCount(), 6u);
    EXPECT_EQ(command(1).getIndexCount(), 6u);
    EXPECT_GE(command(2).getVertexCount(), 3u);

    // All from the one atlas page: the same texture, loaded premultiplied.
    auto* page = static_cast<kiln::Texture2D*>(skeleton.atlas->getPages()[0]->getRendererObject());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->hasPremultipliedAlpha());
    EXPECT_EQ(page->getPixelWidth(), 64);

    // Normal slots (one, one minus source alpha); the additive glow (one, one).
    EXPECT_TRUE((command(0).getBlendType() == BlendFunc{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA}));
    EXPECT_TRUE((command(3).getBlendType() == BlendFunc{BlendFactor::ONE, BlendFactor::ONE}));
    // Colours premultiplied: the glow slot's alpha 0x80 darkens its white.
    expectColour(command(0).getVertices()[0].colors, Color4B(255, 255, 255, 255));
    expectColour(command(3).getVertices()[0].colors, Color4B(128, 128, 128, 128));
    // Texture coordinates of the body: the page's left quarter.
    EXPECT_FLOAT_EQ(command(0).getVertices()[2].texCoords.u, 0.25f);
    // The gem's clipped vertices keep their place in the gem's image: u from 48/64 to 56/64.
    for (std::uint32_t i = 0; i < command(2).getVertexCount(); ++i)
    {
        const auto& v = command(2).getVertices()[i];
        EXPECT_NEAR(v.texCoords.u, (48.0f + (v.vertices.x - 8.0f)) / 64.0f, 1e-4f);
    }

    EXPECT_GT(batch().getVerticesUsed(), 12u);
    // The director's after-draw event hands everything back for the next frame.
    director->getEventDispatcher()->dispatchCustomEvent(kiln::Director::EVENT_AFTER_DRAW);
    EXPECT_EQ(batch().getCommandsUsed(), 0u);
    EXPECT_EQ(batch().getVerticesUsed(), 0u);
    EXPECT_EQ(batch().getIndicesUsed(), 0u);
    EXPECT_EQ(batch().getCommandPoolSize(), SkeletonBatch::kInitialCommands);
}

TEST_F(SpineNodeTest, SlotsThatShowNothingAreSkipped)
{
    struct Case
    {
        const char* what;
        std::function<void(SkeletonAnimation&)> change;
        std::uint32_t commands;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](SkeletonAnimation&) {}, 4},
        {"slot alpha 0",
         [](SkeletonAnimation& n) { n.getSkeleton()->findSlot(String("body"))->getColor().a = 0; }, 3},
        {"attachment alpha 0",
         [](SkeletonAnimation& n)
         {
             auto* body = n.getSkeleton()->findSlot(String("body"));
             dynamic_cast<RegionAttachment*>(body->getAttachment())->getColor().a = 0;
         },
         3},
        {"no attachment",
         [](SkeletonAnimation& n) { n.getSkeleton()->setAttachment(String("cape"), String("")); }, 3},
        {"inactive bone",
         [](SkeletonAnimation& n) { n.getSkeleton()->findBone(String("arm"))->setActive(false); }, 3},
        {"no clipping: the gem whole",
         [](SkeletonAnimation& n) { n.getSkeleton()->setAttachment(String("window"), String("")); }, 4},
        {"slots 0 to 1", [](SkeletonAnimation& n) { n.setSlotsRange(0, 1); }, 2},
        {"skeleton alpha 0", [](SkeletonAnimation& n) { n.getSkeleton()->getColor().a = 0; }, 0},
        {"node opacity 0", [](SkeletonAnimation& n) { n.setOpacity(0); }, 0},
    };
    for (const Case& c : cases)
    {
        auto node = makeNode();
        node->update(0); // the first draw's update comes first: pose now so that changes stay
        c.change(*node);
        node->SkeletonRenderer::draw(&renderer, kiln::Mat4::IDENTITY, 0);
        EXPECT_EQ(batch().getCommandsUsed(), c.commands) << c.what;
        director->getEventDispatcher()->dispatchCustomEvent(kiln::Director::EVENT_AFTER_DRAW);
        // Attachment colours belong to the shared data: put it back.
        auto* body = dynamic_cast<RegionAttachment*>(
            skeleton.data->getDefaultSkin()->getAttachment(0, String("body")));
        body->getColor().a = 1;
    }

    auto node = makeNode();
    node->getSkeleton()->setAttachment(String("window"), String(""));
    draw(*node);
    expectBounds(command(2), 8, 4, 16, 12);
}

TEST_F(SpineNodeTest, NodeColourAndStraightAlpha)
{
    auto node = makeNode();
    node->setColor(kiln::Color3B(255, 0, 0));
    node->setOpacity(255);
    node->setOpacityModifyRGB(false);
    draw(*node);
    ASSERT_EQ(batch().getCommandsUsed(), 4u);
    expectColour(command(0).getVertices()[0].colors, Color4B(255, 0, 0, 255));
    // Straight alpha: the colour is not scaled; the texture (premultiplied) still picks the factors.
    expectColour(command(3).getVertices()[0].colors, Color4B(255, 0, 0, 128));
    EXPECT_TRUE((command(3).getBlendType() == BlendFunc{BlendFactor::ONE, BlendFactor::ONE}));
    EXPECT_TRUE(
        (node->getBlendFunc() == BlendFunc{BlendFactor::ONE, BlendFactor::ONE})); // the last slot's function
}

TEST_F(SpineNodeTest, TwoColourTintCarriesTheDarkColour)
{
    auto node = makeNode();
    node->setTwoColorTint(true);
    draw(*node);
    EXPECT_EQ(batch().getCommandsUsed(), 0u);
    SkeletonTwoColorBatch& twoColor = *SkeletonTwoColorBatch::getInstance();
    ASSERT_EQ(twoColor.getCommandsUsed(), 4u);
    const TwoColorTriangles& glow = twoColor.getCommand(3)->getTriangles();
    ASSERT_EQ(glow.vertCount, 4u);
    expectColour(glow.verts[0].color, Color4B(128, 128, 128, 128));
    expectColour(glow.verts[0].color2, Color4B(0x20, 0x40, 0x60, 255));
    // Slots without a dark colour have black, alpha 1 when premultiplied.
    expectColour(twoColor.getCommand(0)->getTriangles().verts[0].color2, Color4B(0, 0, 0, 255));
    // The clipped gem on this path too.
    const TwoColorTriangles& gem = twoColor.getCommand(2)->getTriangles();
    for (std::uint32_t i = 0; i < gem.vertCount; ++i)
        EXPECT_GE(gem.verts[i].position.x, 12.0f - 1e-3f);

    director->getEventDispatcher()->dispatchCustomEvent(kiln::Director::EVENT_AFTER_DRAW);
    EXPECT_EQ(twoColor.getCommandsUsed(), 0u);
    EXPECT_EQ(twoColor.getVerticesUsed(), 0u);

    node->setOpacityModifyRGB(false);
    draw(*node);
    expectColour(twoColor.getCommand(3)->getTriangles().verts[0].color2, Color4B(0x20, 0x40, 0x60, 0));
}

TEST_F(SpineNodeTest, BoundingBoxCoversWhatIsDrawn)
{
    auto node = makeNode();
    const kiln::Rect box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, -16.0f);
    EXPECT_FLOAT_EQ(box.origin.y, -16.0f);
    EXPECT_FLOAT_EQ(box.size.width, 32.0f);
    EXPECT_FLOAT_EQ(box.size.height, 32.0f);
    node->setSlotsRange(0, 0);
    const kiln::Rect body = node->getBoundingBox();
    EXPECT_FLOAT_EQ(body.origin.x, -8.0f);
    EXPECT_FLOAT_EQ(body.size.height, 16.0f);
    node->setSlotsRange(2, 2); // the clipping slot alone measures nothing
    EXPECT_FLOAT_EQ(node->getBoundingBox().size.width, 0.0f);
}

TEST_F(SpineNodeTest, BatchesGrowWithoutLosingEarlierTriangles)
{
    // Enough skeletons to outgrow the vertex storage several times.
    std::vector<kiln::RefPtr<SkeletonAnimation>> nodes;
    for (int i = 0; i < 300; ++i)
    {
        nodes.push_back(makeNode());
        nodes.back()->getSkeleton()->x = static_cast<float>(i);
        nodes.back()->getSkeleton()->updateWorldTransform();
        draw(*nodes.back());
    }
    ASSERT_EQ(batch().getCommandsUsed(), 1200u);
    expectBounds(command(0), -8, 0, 8, 16);
    expectBounds(command(4 * 150), 142, 0, 158, 16);
    expectBounds(command(4 * 299 + 1), 291, -16, 307, 0);

    // Past the command pool: it grows, earlier commands stay put.
    SkeletonCommand* first = &command(0);
    kiln::TexturedVertex quad[4] = {};
    unsigned short indices[6] = {0, 1, 2, 2, 3, 0};
    kiln::Triangles triangles{quad, indices, 4, 6};
    auto* page = static_cast<kiln::Texture2D*>(skeleton.atlas->getPages()[0]->getRendererObject());
    while (batch().getCommandsUsed() <= SkeletonBatch::kInitialCommands)
        (void)batch().addCommand(&renderer, 0, page, nullptr, BlendFunc{}, triangles, kiln::Mat4::IDENTITY,
                                 0);
    EXPECT_GT(batch().getCommandPoolSize(), SkeletonBatch::kInitialCommands);
    EXPECT_EQ(&command(0), first);
    expectBounds(command(4), -7, 0, 9, 16); // the second skeleton's body, at x 1
}

} // namespace
} // namespace spine::testing
