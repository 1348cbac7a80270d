#include "extensions/kilnstudio/bone/BoneNode.h"

#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "tests/extensions/kilnstudio/bone/BoneTestSupport.h"

namespace
{
using namespace kiln;
using kiln::testing::LoggingNode;
using kilnstudio::timeline::BoneNode;
using kilnstudio::timeline::SkeletonNode;
using kilnstudio::timeline::testing::BoneTest;

using BoneNodeTest = BoneTest;

const BlendFunc kAdditive{backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE};

std::vector<Node*> listOf(const Vector<Node*>& nodes)
{
    return {nodes.begin(), nodes.end()};
}

TEST_F(BoneNodeTest, ChildrenJoinTheBonesOrTheSkinsAndTakeTheBlendFunction)
{
    BoneNode* arm = BoneNode::create();
    EXPECT_EQ(arm->getBlendFunc(), BLEND_STRAIGHT);
    arm->setBlendFunc(kAdditive);

    Sprite* sprite = Sprite::create();
    Node* plain = Node::create();
    BoneNode* hand = BoneNode::create();
    SkeletonNode* inner = SkeletonNode::create();
    arm->addChild(sprite);
    arm->addChild(plain, 3, 7);
    arm->addChild(hand, 1, "hand");
    arm->addChild(inner, 2);
    EXPECT_EQ(listOf(arm->getSkins()), (std::vector<Node*>{sprite, plain}));
    ASSERT_EQ(arm->getChildBones().size(), 2u);
    EXPECT_EQ(arm->getChildBones().at(0), hand);
    EXPECT_EQ(arm->getChildBones().at(1), inner) << "a skeleton below a bone is one of its bones";
    EXPECT_EQ(sprite->getBlendFunc(), kAdditive);
    EXPECT_EQ(arm->getChildrenCount(), 4);

    // A new blend function reaches the skins that blend; the same one twice changes nothing.
    arm->setBlendFunc(BLEND_PREMULTIPLIED);
    EXPECT_EQ(sprite->getBlendFunc(), BLEND_PREMULTIPLIED);

    // A refused child (it has a parent) joins no list; neither does a second add.
    {
        ScopedLogCapture log;
        BoneNode* other = BoneNode::create();
        other->addChild(sprite);
        other->addChild(hand);
        EXPECT_TRUE(other->getSkins().empty());
        EXPECT_TRUE(other->getChildBones().empty());
        EXPECT_EQ(log.lines().size(), 2u);
    }

    // Removing a node that is not a child changes nothing; a child leaves its list.
    Node* stranger = Node::create();
    arm->removeChild(stranger);
    arm->removeChild(nullptr);
    EXPECT_EQ(arm->getSkins().size(), 2u);
    arm->removeChild(sprite);
    arm->removeChildByTag(7);
    arm->removeChildByName("hand");
    EXPECT_TRUE(arm->getSkins().empty());
    ASSERT_EQ(arm->getChildBones().size(), 1u);
    EXPECT_EQ(arm->getChildBones().at(0), inner);
    EXPECT_EQ(arm->getChildrenCount(), 1);
}

TEST_F(BoneNodeTest, SkinsAreAddedShownAndHidden)
{
    BoneNode* bone = BoneNode::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->setName("open");
    b->setName("closed");
    c->setName("open");
    bone->addSkin(a, true);
    bone->addSkin(b, true);
    EXPECT_TRUE(a->isVisible());
    bone->addSkin(c, false, true);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(listOf(bone->getSkins()), (std::vector<Node*>{a, b, c}));
    EXPECT_TRUE(bone->getShownSkins().empty());

    b->setVisible(true);
    bone->showSkin("open", false);
    EXPECT_EQ(listOf(bone->getShownSkins()), (std::vector<Node*>{a, b, c})) << "the others are left shown";

    bone->showSkin(b, true);
    EXPECT_EQ(listOf(bone->getShownSkins()), (std::vector<Node*>{b}));
    bone->showSkin("open", true);
    EXPECT_EQ(listOf(bone->getShownSkins()), (std::vector<Node*>{a, c}));
}

TEST_F(BoneNodeTest, ChildListsFollowTheChildOrder)
{
    BoneNode* bone = BoneNode::create();
    Node* late = Node::create();
    Node* early = Node::create();
    BoneNode* second = BoneNode::create();
    BoneNode* first = BoneNode::create();
    bone->addChild(late, 5);
    bone->addChild(early, -2);
    bone->addChild(second, 1);
    bone->addChild(first, 1);
    second->setLocalZOrder(3);
    bone->sortAllChildren();
    EXPECT_EQ(listOf(bone->getSkins()), (std::vector<Node*>{early, late}));
    ASSERT_EQ(bone->getChildBones().size(), 2u);
    EXPECT_EQ(bone->getChildBones().at(0), first);
    EXPECT_EQ(bone->getChildBones().at(1), second);
}

TEST_F(BoneNodeTest, CascadesReachTheSkinsOnly)
{
    BoneNode* bone = BoneNode::create();
    Node* skin = Node::create();
    BoneNode* child = BoneNode::create();
    bone->addChild(skin);
    bone->addChild(child);

    bone->setCascadeOpacityEnabled(true);
    bone->setCascadeColorEnabled(true);
    bone->setOpacity(128);
    bone->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(skin->getDisplayedOpacity(), 128);
    EXPECT_EQ(skin->getDisplayedColor(), Color3B(255, 0, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 255) << "bones are no skins";

    bone->setCascadeOpacityEnabled(false);
    bone->setCascadeColorEnabled(false);
    EXPECT_EQ(skin->getDisplayedOpacity(), 255);
    EXPECT_EQ(skin->getDisplayedColor(), Color3B::WHITE);
}

TEST_F(BoneNodeTest, TheMarkerIsADiamondFromTheAnchorAlongTheBone)
{
    BoneNode* bone = BoneNode::create();
    EXPECT_EQ(bone->getMarkerLength(), 50.0f);
    EXPECT_EQ(bone->getMarkerWidth(), 20.0f);
    EXPECT_FALSE(bone->isMarkerShown());
    EXPECT_EQ(frame(bone).size(), 0u) << "no marker unless shown";

    bone->setMarkerShown(true);
    bone->setContentSize(Size(40, 10));
    bone->setAnchorPoint(Vec2(0.5f, 0.5f));
    bone->setMarkerLength(30);
    bone->setMarkerWidth(8);
    bone->setMarkerColor(Color4F(0.25f, 0.5f, 0.75f, 1.0f));
    bone->setPosition(100, 200);
    bone->setPositionZ(3);

    const std::vector<RenderCommand*> commands = frame(bone);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], &bone->getMarkerCommand());
    // Anchor in points (20, 5); the node's transform moves it to (100, 200) (the anchor is subtracted).
    // The corners sit at the node's z, which the transform lifts by z once more.
    const Vec3 expected[] = {{103, 196, 6}, {100, 200, 6}, {103, 204, 6}, {130, 200, 6}};
    const std::vector<BoneNode::MarkerVertex> gpu = uploaded(bone->getMarkerCommand(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(gpu[i].position.x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(gpu[i].position.y, expected[i].y, 1e-4f) << i;
        EXPECT_NEAR(gpu[i].position.z, expected[i].z, 1e-4f) << i;
        EXPECT_EQ(gpu[i].color, Color4F(0.25f, 0.5f, 0.75f, 1.0f)) << i;
    }
    EXPECT_EQ(indices(bone->getMarkerCommand()), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));

    // An invisible bone draws nothing.
    bone->setVisible(false);
    EXPECT_EQ(frame(bone).size(), 0u);
}

TEST_F(BoneNodeTest, TheMarkerIsDrawnBetweenTheChildrenBelowAndAboveZero)
{
    std::vector<std::string> log;
    BoneNode* bone = BoneNode::create();
    bone->setMarkerShown(true);
    bone->addChild(LoggingNode::create(&log, "above"), 1);
    bone->addChild(LoggingNode::create(&log, "below"), -1);
    kiln::Renderer renderer;
    bone->visit(&renderer, Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
    EXPECT_EQ(log, (std::vector<std::string>{"below.draw", "above.draw"}));
    const RenderQueue* queue = renderer.getRenderQueue(0);
    EXPECT_EQ(queue->getSubQueueSize(RenderQueue::GLOBALZ_ZERO), 1u);
}

TEST_F(BoneNodeTest, BoundsCoverTheShownSkins)
{
    SkeletonNode* skeleton = SkeletonNode::create();
    BoneNode* bone = BoneNode::create();
    skeleton->addChild(bone);
    bone->setPosition(10, 0);
    EXPECT_EQ(bone->getShownSkinsBounds(), Rect::ZERO);
    bone->setMarkerShown(true);
    skeleton->setMarkerShown(true);
    EXPECT_EQ(bone->getShownSkinsBounds(), Rect::ZERO) << "the marker alone does not count";

    Node* skin = Node::create();
    skin->setContentSize(Size(10, 10));
    skin->setPosition(60, 5);
    bone->addChild(skin);
    // The marker's rectangle (0, 0, 50, 20) and the skin's (60, 5, 10, 10).
    EXPECT_EQ(bone->getShownSkinsBounds(), Rect(0, 0, 70, 20));
    EXPECT_EQ(bone->getBoundingBox(), Rect(10, 0, 70, 20));

    bone->setMarkerShown(false);
    EXPECT_EQ(bone->getShownSkinsBounds(), Rect(60, 5, 10, 10));
    skin->setVisible(false);
    EXPECT_EQ(bone->getShownSkinsBounds(), Rect::ZERO);
}

} // namespace
