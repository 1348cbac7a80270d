// Armature displays and their slots: sprites and meshes with their transforms, colours, blend modes, z
// order and visibility, the bounding box, the listeners as they stand, disposal, and the sprites' own
// off-screen test.

#include <gtest/gtest.h>

#include "engine/2d/Scene.h"
#include "engine/renderer/Renderer.h"
#include "tests/extensions/dragonbones/DragonBonesNodeTestSupport.h"

namespace dragonBones::testing
{
namespace
{

using kiln::BlendFunc;
using kiln::backend::BlendFactor;

class DragonBonesDisplayTest : public DragonBonesNodeTestOf<kiln::testing::RecordingDeviceTest>
{
protected:
    DragonBonesDisplayTest() : DragonBonesNodeTestOf(64) {}

    static kiln::Vec2 vertex(kiln::Sprite* sprite, std::uint32_t index)
    {
        const kiln::Vec3& v = sprite->getPolygonInfo().triangles.verts[index].vertices;
        return {v.x, v.y};
    }
};

TEST_F(DragonBonesDisplayTest, SlotsBecomeSpritesInDrawOrder)
{
    KLArmatureDisplay* display = dragon();
    ASSERT_EQ(display->getChildrenCount(), 5u);
    const char* order[] = {"body", "tail", "glow", "fin", "gem"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(nodeOf(display, order[i])->getLocalZOrder(), i) << order[i];

    // The body sprite: anchor 0, its origin at the pivot's opposite corner, y mirrored back to up.
    kiln::Sprite* body = spriteOf(display, "body");
    const float* m = body->getNodeToParentTransform().m;
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[5], 1.0f);
    EXPECT_FLOAT_EQ(m[12], -8.0f);
    EXPECT_FLOAT_EQ(m[13], -8.0f);
    EXPECT_FLOAT_EQ(body->getContentSize().width, 16.0f);
    EXPECT_EQ(body->getOpacity(), 255);

    // The additive glow at half opacity over a premultiplied page: (one, one).
    kiln::Sprite* glow = spriteOf(display, "glow");
    EXPECT_TRUE((glow->getBlendFunc() == BlendFunc{BlendFactor::ONE, BlendFactor::ONE}));
    EXPECT_EQ(glow->getOpacity(), 127);
    EXPECT_FLOAT_EQ(glow->getNodeToParentTransform().m[12], -12.0f - 8.0f);

    // The turned fin shows 16 x 8, 16 above the root.
    kiln::Sprite* fin = spriteOf(display, "fin");
    EXPECT_FLOAT_EQ(fin->getContentSize().width, 16.0f);
    EXPECT_FLOAT_EQ(fin->getContentSize().height, 8.0f);
    EXPECT_FLOAT_EQ(fin->getNodeToParentTransform().m[13], 16.0f - 4.0f);

    // The gem slot shows the nested armature's node, placed without a pivot.
    auto* gem = static_cast<KLArmatureDisplay*>(
        static_cast<KLSlot*>(display->getArmature()->getSlot("gem"))->getRenderDisplay());
    ASSERT_NE(gem->getArmature(), nullptr);
    EXPECT_EQ(gem->getArmature()->getName(), "Gem");
    EXPECT_EQ(gem->getParent(), display);
    EXPECT_FLOAT_EQ(gem->getNodeToParentTransform().m[12], 12.0f);
    EXPECT_FLOAT_EQ(gem->getNodeToParentTransform().m[13], -12.0f);
    EXPECT_FLOAT_EQ(gem->getNodeToParentTransform().m[5], 1.0f);

    // Bounds: the union of the shown displays, from the glow's left to the mesh's right.
    display->setPosition(100, 50);
    const kiln::Rect box = display->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 100.0f - 20.0f);
    EXPECT_FLOAT_EQ(box.getMaxX(), 100.0f + 20.0f);
    EXPECT_FLOAT_EQ(box.getMinY(), 50.0f - 16.0f);
    EXPECT_FLOAT_EQ(box.getMaxY(), 50.0f + 20.0f);
}

TEST_F(DragonBonesDisplayTest, WeightedMeshesFollowTheirBones)
{
    KLArmatureDisplay* display = dragon();
    kiln::Sprite* tail = spriteOf(display, "tail");
    ASSERT_EQ(tail->getPolygonInfo().triangles.vertCount, 6u);
    ASSERT_EQ(tail->getPolygonInfo().triangles.indexCount, 12u);
    // In the display's space, y mirrored (the sprite's transform mirrors it back).
    EXPECT_FLOAT_EQ(tail->getNodeToParentTransform().m[5], -1.0f);
    EXPECT_FLOAT_EQ(vertex(tail, 0).x, 4.0f);
    EXPECT_FLOAT_EQ(vertex(tail, 0).y, -8.0f);
    EXPECT_FLOAT_EQ(vertex(tail, 3).x, 20.0f);
    EXPECT_FLOAT_EQ(vertex(tail, 3).y, 8.0f);
    // Texture coordinates: the tail image, second column of the page.
    EXPECT_FLOAT_EQ(tail->getPolygonInfo().triangles.verts[2].texCoords.u, 32.0f / 64.0f);
    EXPECT_FLOAT_EQ(tail->getPolygonInfo().triangles.verts[3].texCoords.v, 16.0f / 32.0f);

    // A quarter turn of the tail bone (clockwise in the data, so downwards): vertex 2 at (4, -8) from
    // the bone goes to (8, 4) from it, (24, -4) in the display (y up); the middle ones halfway.
    display->getArmature()->getAnimation()->stop();
    display->getArmature()->getBone("tail")->animationPose.rotation = 90.0f;
    tick(0.0f);
    EXPECT_NEAR(vertex(tail, 2).x, 24.0f, 1e-4f);
    EXPECT_NEAR(vertex(tail, 2).y, 4.0f, 1e-4f);
    EXPECT_NEAR(vertex(tail, 1).x, (12.0f + 24.0f) / 2.0f, 1e-4f);
    EXPECT_NEAR(vertex(tail, 5).x, 4.0f, 1e-4f); // on the body only

    // A weight whose bone is gone still takes its floats: the vertices after it stay right.
    auto* slot = static_cast<KLSlot*>(display->getArmature()->getSlot("tail"));
    slot->getDeformVertices().bones[1] = nullptr;
    slot->getDeformVertices().verticesDirty = true;
    tick(0.0f);
    EXPECT_NEAR(vertex(tail, 1).x, 6.0f, 1e-4f); // its body half alone
    EXPECT_NEAR(vertex(tail, 2).x, 0.0f, 1e-4f);
    EXPECT_NEAR(vertex(tail, 4).x, 6.0f, 1e-4f);
    EXPECT_NEAR(vertex(tail, 5).x, 4.0f, 1e-4f);
    EXPECT_NEAR(vertex(tail, 5).y, 8.0f, 1e-4f);

    // Deform offsets add to each bone's local position.
    slot->getDeformVertices().bones[1] = display->getArmature()->getBone("tail");
    slot->getDeformVertices().vertices.assign(16, 0.0f);
    slot->getDeformVertices().vertices[0] = 2.0f; // vertex 0's one pair
    slot->getDeformVertices().verticesDirty = true;
    tick(0.0f);
    EXPECT_NEAR(vertex(tail, 0).x, 6.0f, 1e-4f);
}

TEST_F(DragonBonesDisplayTest, ColourVisibilityBlendAndDisplayIndex)
{
    KLArmatureDisplay* display = dragon();
    Armature* armature = display->getArmature();
    armature->getAnimation()->stop();
    Slot* body = armature->getSlot("body");
    ColorTransform red;
    red.greenMultiplier = 0.0f;
    red.blueMultiplier = 0.0f;
    red.alphaMultiplier = 0.5f;
    body->setColor(red);
    armature->getBone("root")->setVisible(false);
    armature->getSlot("glow")->setBlendMode(BlendMode::Normal);
    body->setZOrder(7);
    tick(0.0f);
    kiln::Sprite* bodySprite = spriteOf(display, "body");
    EXPECT_EQ(bodySprite->getColor(), kiln::Color3B(255, 0, 0));
    EXPECT_EQ(bodySprite->getOpacity(), 127);
    EXPECT_EQ(bodySprite->getLocalZOrder(), 7);
    EXPECT_TRUE(bodySprite->isVisible()); // on the body bone
    EXPECT_FALSE(spriteOf(display, "glow")->isVisible());
    // Back to normal: the premultiplied page's normal function again, not the additive one.
    EXPECT_TRUE((spriteOf(display, "glow")->getBlendFunc() ==
                 BlendFunc{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA}));

    // The second display, then none: hidden with an empty rectangle.
    body->setDisplayIndex(1);
    tick(0.0f);
    EXPECT_FLOAT_EQ(bodySprite->getContentSize().width, 8.0f);
    body->setDisplayIndex(-1);
    tick(0.0f);
    EXPECT_FALSE(bodySprite->isVisible());
    EXPECT_FLOAT_EQ(bodySprite->getTextureRect().size.width, 0.0f);
}

TEST_F(DragonBonesDisplayTest, TextureScaleAndPivotPlaceTheSprite)
{
    // An image 10 x 5 on an atlas of scale 2, under a bone whose y scale of -1 makes its host matrix the
    // identity: m0 = 2, m5 = -2, m12 = -10, m13 = 5.
    ASSERT_NE(factory->parseDragonBonesData(R"({"name": "dot", "armature": [{"name": "Dot",
        "bone": [{"name": "root", "transform": {"scY": -1}}], "slot": [{"name": "dot", "parent": "root"}],
        "skin": [{"slot": [{"name": "dot", "display": [{"name": "dot"}]}]}]}]})"),
              nullptr);
    ASSERT_NE(
        factory->parseTextureAtlasData(
            R"({"name": "dot", "SubTexture": [{"name": "dot", "x": 0, "y": 0, "width": 10, "height": 5}]})",
            static_cast<kiln::Texture2D*>(
                static_cast<KLTextureAtlasData*>(factory->getTextureAtlasData("dragon")->front())
                    ->getRenderTexture()),
            "dot", 2.0f),
        nullptr);
    KLArmatureDisplay* display = factory->buildArmatureDisplay("Dot", "dot");
    ASSERT_NE(display, nullptr);
    auto* slot = static_cast<KLSlot*>(display->getArmature()->getSlot("dot"));
    EXPECT_FLOAT_EQ(slot->getTextureScale(), 2.0f);
    const float* m = slot->getRenderDisplay()->getNodeToParentTransform().m;
    EXPECT_FLOAT_EQ(m[0], 2.0f);
    EXPECT_FLOAT_EQ(m[5], -2.0f);
    EXPECT_FLOAT_EQ(m[12], -10.0f);
    EXPECT_FLOAT_EQ(m[13], 5.0f);
}

TEST_F(DragonBonesDisplayTest, ListenersAsTheyStandAndDisposal)
{
    kiln::RefPtr<KLArmatureDisplay> display(dragon());
    int heard = 0;
    display->addDBEventListener("complete", [&](EventObject*) { ++heard; });
    EXPECT_FALSE(display->hasDBEventListener("complete"));
    display->getAnimation()->play("swim");
    tick(5.0f);
    EXPECT_TRUE(display->getAnimation()->isCompleted());
    EXPECT_EQ(heard, 0); // the private dispatcher is disabled: no events are built

    // Enabled, its listeners hear; removing by type removes every listener of the type.
    display->getEventDispatcher()->setEnabled(true);
    int other = 0;
    display->addDBEventListener("complete", [&](EventObject*) { ++other; });
    display->getAnimation()->play("swim");
    tick(5.0f);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(other, 1);
    display->removeDBEventListener("complete", [](EventObject*) {});
    display->getAnimation()->play("swim");
    tick(5.0f);
    EXPECT_EQ(heard + other, 2);

    // Disposed: out of the clock now, its references given back at the next tick.
    const unsigned references = display->getReferenceCount();
    display->dispose(true);
    EXPECT_EQ(display->getArmature(), nullptr);
    EXPECT_EQ(KLFactory::getDragonBonesInstance()->getClock()->size(), 0u);
    tick(0.0f);
    EXPECT_EQ(display->getReferenceCount(), references - 1);
    EXPECT_EQ(display->getEventDispatcher(), director->getEventDispatcher());
}

TEST_F(DragonBonesDisplayTest, SpritesRetestVisibilityOnlyWhenMoved)
{
    kiln::RefPtr<kiln::Scene> scene(kiln::Scene::create());
    director->runWithScene(scene.get());
    director->setNextScene();
    KLArmatureDisplay* display = dragon();
    scene->addChild(display);
    display->setPosition(32, 32);
    auto* body = static_cast<DBKLSprite*>(spriteOf(display, "body"));
    // A frame through the scene's cameras, as the director draws it.
    kiln::Renderer renderer;
    auto frame = [&] { scene->render(&renderer, kiln::Mat4::IDENTITY, nullptr); };
    frame();
    const std::uint64_t tests = body->getVisibilityTests();
    EXPECT_GE(tests, 1u);
    EXPECT_TRUE(body->isInsideBounds());
    frame();
    EXPECT_EQ(body->getVisibilityTests(), tests); // nothing moved: the last answer stands

    // Off screen: tested once as it moves, then left alone (and not drawn).
    display->setPosition(1000, 1000);
    frame();
    EXPECT_EQ(body->getVisibilityTests(), tests + 1);
    EXPECT_FALSE(body->isInsideBounds());
    frame();
    EXPECT_EQ(body->getVisibilityTests(), tests + 1);
    display->setPosition(32, 32);
    frame();
    EXPECT_TRUE(body->isInsideBounds());
}

} // namespace
} // namespace dragonBones::testing
