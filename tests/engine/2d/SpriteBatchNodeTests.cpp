/*
 * Checks that a batch node keeps its child tree, its flat list of descendants and the quads of its
 * texture atlas in step. Adding a sprite appends it and its children to the list and gives each an
 * atlas index, sorting puts both into drawing order, and removal closes the gap. Vertex positions
 * reach the atlas in a separate step, so the tests call updateTransform before they read quads.
 * Quads inserted directly bypass the child tree, though they fill the same atlas and make it grow
 * by the same rule.
 */
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureAtlas.h"
#include "tests/engine/2d/SpriteTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

class SpriteBatchNodeTest : public SpriteTest
{
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        sheet = texture(64, 64, "sheet");
    }

    // All sprites show the same 8 x 8 part of the sheet, so their quads differ only by position;
    // half the size, 4, is the offset in the expected vertices.
    Sprite* sprite() { return Sprite::createWithTexture(sheet, Rect(0, 0, 8, 8)); }

    // Each descendant's atlas index, in descendant order.
    static std::vector<long long> atlasIndices(const SpriteBatchNode* batch)
    {
        std::vector<long long> indices;
        for (const Sprite* s : batch->getDescendants())
        {
            indices.push_back(s->getAtlasIndex());
        }
        return indices;
    }

    Texture2D* sheet = nullptr;
};

TEST_F(SpriteBatchNodeTest, TheAtlasGrowsByAThirdPlusOne)
{
    // A requested capacity of 0 is replaced by the default of 29, so the batch can take children
    // at once.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 0);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    for (int i = 0; i < 29; ++i)
    {
        batch->addChild(sprite());
    }
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    // Growth comes with the child that no longer fits, not when the atlas becomes full. The new
    // capacity is (29 + 1) * 4 / 3 = 40; 29 + 29 / 3 + 1 in integers would give 39.
    batch->addChild(sprite());
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 30u);

    batch->reserveCapacity(35);
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40u) << "reserving less changes nothing";
    // An explicit reserve gives exactly the number asked for, without the extra third that adding
    // a child brings.
    batch->reserveCapacity(50);
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 50u);

    EXPECT_EQ(SpriteBatchNode::createWithTexture(nullptr, 4), nullptr);
}

TEST_F(SpriteBatchNodeTest, SpritesEnterTheAtlasParentFirstAndSortIntoDrawingOrder)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 4);
    Sprite* parent = sprite();
    Sprite* behind = sprite();
    Sprite* front = sprite();
    // The child with the higher z is added first, so that the order of adding and the drawing
    // order differ and the sort has something to do.
    parent->addChild(front, 1);
    parent->addChild(behind, -1);
    batch->addChild(parent);
    EXPECT_THAT(batch->getDescendants(), ElementsAre(parent, front, behind)) << "appended in child order";
    EXPECT_THAT(atlasIndices(batch), ElementsAre(0, 1, 2));
    EXPECT_EQ(parent->getBatchNode(), batch);
    EXPECT_EQ(front->getRenderMode(), Sprite::RenderMode::QUAD_BATCHNODE);

    // The quads carry the sprites' positions once transformed: tell them apart by x.
    parent->setPosition(100, 0);
    front->setPosition(10, 0);
    behind->setPosition(20, 0);
    // Negative z draws before the parent, the rest after it. The indices are numbered anew along
    // the list, so they read 0, 1, 2 again although they now belong to other sprites.
    batch->sortAllChildren();
    EXPECT_THAT(batch->getDescendants(), ElementsAre(behind, parent, front));
    EXPECT_THAT(atlasIndices(batch), ElementsAre(0, 1, 2));
    // This writes the positions into the atlas; without it the quads would not yet show the
    // positions set above.
    batch->updateTransform();
    const TexturedQuad* quads = batch->getTextureAtlas()->getQuads();
    // Anchor (0.5, 0.5) of an 8 x 8 sprite: the quad starts 4 points left of the position.
    EXPECT_FLOAT_EQ(quads[0].bl.vertices.x, 100 + 20 - 4 - 4);
    // A child's position counts from its parent's bottom-left corner, here x = 96, which is why
    // the children subtract 4 twice: behind starts at 96 + 20 - 4 = 112, front at 96 + 10 - 4 =
    // 102.
    EXPECT_FLOAT_EQ(quads[1].bl.vertices.x, 100 - 4);
    EXPECT_FLOAT_EQ(quads[2].bl.vertices.x, 100 + 10 - 4 - 4);
}

TEST_F(SpriteBatchNodeTest, RemovingASpriteShiftsTheLaterIndices)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 4);
    Sprite* a = sprite();
    Sprite* b = sprite();
    Sprite* c = sprite();
    batch->addChild(a);
    batch->addChild(b);
    batch->addChild(c);
    // Taking out the first sprite moves b from index 1 to 0 and c from 2 to 1; a stale index would
    // make a sprite write into its neighbour's quad.
    batch->removeChild(a);
    EXPECT_THAT(batch->getDescendants(), ElementsAre(b, c));
    EXPECT_THAT(atlasIndices(batch), ElementsAre(0, 1));
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 2u);
    batch->removeChild(nullptr);

    // The extra reference keeps b alive after the batch lets go of it, so that its reset state can
    // be read.
    RefPtr<Sprite> kept(b);
    batch->removeAllChildrenWithCleanup(true);
    EXPECT_TRUE(batch->getDescendants().empty());
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_EQ(kept->getBatchNode(), nullptr);
    EXPECT_EQ(kept->getRenderMode(), Sprite::RenderMode::QUAD) << "it draws itself again";
    EXPECT_EQ(kept->getAtlasIndex(), -1);
}

TEST_F(SpriteBatchNodeTest, ReorderingToTheSameOrderDoesNotMarkTheBatch)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 4);
    Sprite* a = sprite();
    batch->addChild(a, 3);
    // Sorting clears the mark that the added child left, so the checks below see only what
    // reorderChild does.
    batch->sortAllChildren();
    ASSERT_FALSE(batch->isReorderChildDirty());
    batch->reorderChild(a, 3);
    EXPECT_FALSE(batch->isReorderChildDirty());
    batch->reorderChild(a, 4);
    EXPECT_TRUE(batch->isReorderChildDirty());
}

TEST_F(SpriteBatchNodeTest, InsertedQuadsGrowAFullAtlasAndRefuseIndicesPastTheEnd)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 29);
    // Inserted sprites do not become children of the batch, so this list holds the references that
    // keep them alive.
    std::vector<RefPtr<Sprite>> letters;
    for (int i = 0; i < 29; ++i)
    {
        letters.emplace_back(sprite());
        batch->insertQuadFromSprite(letters.back().get(), i);
    }
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    letters.emplace_back(sprite());
    letters.back()->setPosition(30, 40);
    // Index 29 equals the number of quads, which makes it an append and is allowed; as the atlas
    // is full, it grows first.
    batch->insertQuadFromSprite(letters.back().get(), 29);
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 30u);
    EXPECT_FLOAT_EQ(batch->getTextureAtlas()->getQuads()[29].bl.vertices.x, 26) << "transformed at once";
    EXPECT_TRUE(batch->getChildren().empty()) << "inserted quads are not children";

    ScopedLogCapture log;
    Sprite* stray = sprite();
    // With 30 quads in place, index 31 would leave a hole at 30. The refusal comes before the
    // sprite is touched, so it has no batch node afterwards.
    batch->insertQuadFromSprite(stray, 31);
    EXPECT_TRUE(log.contains("SPRITE: quad index 31 refused"));
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 30u);
    EXPECT_EQ(stray->getBatchNode(), nullptr);
}

TEST_F(SpriteBatchNodeTest, AnInvisibleSpriteCollapsesItsQuadAndItsChildren)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 4);
    Sprite* parent = sprite();
    Sprite* child = sprite();
    parent->addChild(child);
    batch->addChild(parent);
    parent->setPosition(20, 20);
    batch->updateTransform();
    // The corner stands at 20 + 4 = 24 here, which proves that the zeros found later come from
    // hiding and not from quads never written.
    ASSERT_NE(batch->getTextureAtlas()->getQuads()[0].tr.vertices.x, 0.0f);

    parent->setVisible(false);
    batch->updateTransform();
    // Quad 0 is the parent and quad 1 the child. The child was never made invisible itself, but it
    // has to collapse with its parent; the quads stay in the atlas with no area, so no index
    // moves.
    for (int i = 0; i < 2; ++i)
    {
        const TexturedQuad& quad = batch->getTextureAtlas()->getQuads()[i];
        for (const TexturedVertex* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br})
        {
            EXPECT_EQ(v->vertices, Vec3(0, 0, 0)) << "quad " << i;
        }
    }
    EXPECT_TRUE(child->isShouldBeHidden());
}

TEST_F(SpriteBatchNodeTest, AChildTransformIsComposedThroughItsParentSprite)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 4);
    Sprite* parent = sprite();
    Sprite* child = sprite();
    parent->addChild(child);
    batch->addChild(parent);
    parent->setPosition(100, 50);
    parent->setScale(2);
    // The parent's content is 8 x 8 before scaling, so the child covers it exactly. Scaled by 2
    // both span 16 points, from (92, 42) to (108, 58).
    child->setPosition(4, 4); // the parent's centre
    batch->updateTransform();
    const TexturedQuad& quad = batch->getTextureAtlas()->getQuads()[child->getAtlasIndex()];
    // The parent's bottom-left is at (92, 42); the child's bottom-left at (0, 0) of the parent, scaled 2.
    EXPECT_FLOAT_EQ(quad.bl.vertices.x, 92);
    EXPECT_FLOAT_EQ(quad.bl.vertices.y, 42);
    EXPECT_FLOAT_EQ(quad.tr.vertices.x, 108);
    EXPECT_FLOAT_EQ(quad.tr.vertices.y, 58);
}

} // namespace
} // namespace kiln::testing
