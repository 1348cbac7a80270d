#include "extensions/kilnstudio/bone/SkeletonNode.h"

#include <string>
#include <vector>

#include "tests/extensions/kilnstudio/bone/BoneTestSupport.h"

namespace
{
using namespace kiln;
using kiln::testing::LoggingNode;
using kilnstudio::timeline::BoneNode;
using kilnstudio::timeline::SkeletonNode;
using kilnstudio::timeline::testing::BoneTest;

class SkeletonNodeTest : public BoneTest
{
protected:
    void SetUp() override
    {
        BoneTest::SetUp();
        skeleton = RefPtr<SkeletonNode>(SkeletonNode::create());
    }
    void TearDown() override
    {
        skeleton = nullptr;
        BoneTest::TearDown();
    }

    // The registered bone of the name, or null.
    BoneNode* registered(const std::string& name) const
    {
        const auto found = skeleton->getBonesByName().find(name);
        return found == skeleton->getBonesByName().end() ? nullptr : found->second.get();
    }

    std::vector<BoneNode*> drawOrder() const
    {
        const Vector<BoneNode*>& bones = skeleton->getDrawOrderedBones();
        return {bones.begin(), bones.end()};
    }

    RefPtr<SkeletonNode> skeleton;
};

TEST_F(SkeletonNodeTest, BonesJoiningRegisterByNameFirstComeFirstServed)
{
    EXPECT_EQ(skeleton->getSkeleton(), skeleton.get());
    EXPECT_EQ(skeleton->getMarkerLength(), 20.0f);
    EXPECT_EQ(skeleton->getMarkerWidth(), 20.0f);

    // A subtree built apart joins at once: arm > (hand > finger, elbow).
    BoneNode* arm = bone("arm");
    BoneNode* hand = bone("hand");
    BoneNode* finger = bone("finger");
    BoneNode* elbow = bone("elbow");
    arm->addChild(hand);
    arm->addChild(elbow);
    hand->addChild(finger);
    EXPECT_EQ(hand->getSkeleton(), nullptr);
    skeleton->addChild(arm);
    for (BoneNode* b : {arm, hand, finger, elbow})
    {
        EXPECT_EQ(b->getSkeleton(), skeleton.get()) << b->getName();
        EXPECT_EQ(registered(b->getName()), b) << b->getName();
    }
    EXPECT_EQ(skeleton->getBonesByName().size(), 4u);

    // A second bone of a name belongs to the skeleton but is not registered.
    BoneNode* twin = bone("hand");
    elbow->addChild(twin);
    EXPECT_EQ(twin->getSkeleton(), skeleton.get());
    EXPECT_EQ(registered("hand"), hand);
    (void)frame(skeleton.get());
    const std::vector<BoneNode*> order = drawOrder();
    EXPECT_NE(std::find(order.begin(), order.end(), twin), order.end()) << "both bones of the name are drawn";
    EXPECT_NE(std::find(order.begin(), order.end(), hand), order.end());

    // Renaming: a bone that is not registered moves no other bone's entry; to a taken name leaves the
    // registry as it is; a registered bone renamed to a free name moves its entry.
    twin->setName("thumb");
    EXPECT_EQ(registered("hand"), hand);
    EXPECT_EQ(registered("thumb"), nullptr);
    hand->setName("elbow");
    EXPECT_EQ(registered("hand"), hand);
    EXPECT_EQ(registered("elbow"), elbow);
    elbow->setName("forearm");
    EXPECT_EQ(registered("forearm"), elbow);
    EXPECT_EQ(registered("elbow"), nullptr);
    EXPECT_EQ(skeleton->getBonesByName().size(), 4u);
}

TEST_F(SkeletonNodeTest, RemovingABoneTakesOnlyItsOwnEntries)
{
    BoneNode* arm = bone("arm");
    BoneNode* hand = bone("hand");
    BoneNode* twin = bone("arm");
    skeleton->addChild(arm);
    arm->addChild(hand);
    skeleton->addChild(twin);
    ASSERT_EQ(registered("arm"), arm);

    // The twin was never registered: the arm's entry under the same name stays.
    skeleton->removeChild(twin);
    EXPECT_EQ(registered("arm"), arm);
    EXPECT_EQ(arm->getSkeleton(), skeleton.get());
    EXPECT_EQ(twin->getSkeleton(), nullptr);
    EXPECT_TRUE(skeleton->isBonesDirty()) << "the draw list loses the twin";

    RefPtr<BoneNode> keep(arm);
    skeleton->removeChild(arm);
    EXPECT_EQ(registered("arm"), nullptr);
    EXPECT_EQ(registered("hand"), nullptr);
    EXPECT_EQ(arm->getSkeleton(), nullptr);
    EXPECT_EQ(hand->getSkeleton(), nullptr);
    EXPECT_TRUE(skeleton->getChildBones().empty());
    ASSERT_EQ(arm->getChildBones().size(), 1u) << "the removed bone keeps its own bones";
}

TEST_F(SkeletonNodeTest, RemovingAllChildrenUnregistersTheirBonesAndSkins)
{
    std::vector<std::string> log;
    BoneNode* arm = bone("arm");
    BoneNode* hand = bone("hand");
    skeleton->addChild(arm);
    arm->addChild(hand);
    arm->addChild(LoggingNode::create(&log, "sleeve"));
    hand->addChild(LoggingNode::create(&log, "glove"));
    (void)frame(skeleton.get());
    EXPECT_EQ(log, (std::vector<std::string>{"sleeve.draw", "glove.draw"}));

    arm->removeAllChildren();
    EXPECT_TRUE(arm->getSkins().empty());
    EXPECT_TRUE(arm->getChildBones().empty());
    EXPECT_EQ(registered("hand"), nullptr);
    EXPECT_EQ(registered("arm"), arm);
    log.clear();
    (void)frame(skeleton.get());
    EXPECT_TRUE(log.empty()) << "removed skins are no longer drawn";
    EXPECT_EQ(drawOrder(), std::vector<BoneNode*>{arm});

    skeleton->removeAllChildrenWithCleanup(false);
    EXPECT_TRUE(skeleton->getBonesByName().empty());
    EXPECT_TRUE(skeleton->getChildBones().empty());
    (void)frame(skeleton.get());
    EXPECT_TRUE(drawOrder().empty());
}

TEST_F(SkeletonNodeTest, BonesOutlivingTheSkeletonHoldNoPointerToIt)
{
    RefPtr<BoneNode> arm(bone("arm"));
    RefPtr<BoneNode> twin(bone("arm"));
    RefPtr<BoneNode> hand(bone("hand"));
    skeleton->addChild(arm.get());
    skeleton->addChild(twin.get());
    twin->addChild(hand.get());
    ASSERT_EQ(registered("arm"), arm.get());
    // The twin and the hand below it are left in the tree unregistered or registered; the arm has left.
    skeleton->removeChild(arm.get());
    skeleton = nullptr;
    drain();

    for (BoneNode* b : {arm.get(), twin.get(), hand.get()})
        EXPECT_EQ(b->getSkeleton(), nullptr) << b->getName();
    // Every path that would reach the skeleton is now harmless (the sanitizers watch).
    twin->setVisible(false);
    twin->setLocalZOrder(4);
    twin->setName("other");
    hand->addChild(bone("finger"));
    twin->removeChild(hand.get());
    twin->addChild(Node::create());
    EXPECT_EQ(twin->getBoundingBox(), Rect::ZERO);
}

TEST_F(SkeletonNodeTest, ASkeletonBelowKeepsItsOwnBones)
{
    std::vector<std::string> log;
    RefPtr<SkeletonNode> inner(SkeletonNode::create());
    BoneNode* tail = bone("tail");
    inner->addChild(tail);
    tail->addChild(LoggingNode::create(&log, "fur"));
    BoneNode* hip = bone("hip");
    hip->addChild(inner.get());
    skeleton->addChild(hip);

    EXPECT_EQ(inner->getSkeleton(), inner.get());
    EXPECT_EQ(tail->getSkeleton(), inner.get());
    EXPECT_EQ(registered("tail"), nullptr);
    EXPECT_EQ(inner->getBonesByName().count("tail"), 1u);
    (void)frame(skeleton.get());
    EXPECT_EQ(drawOrder(), std::vector<BoneNode*>{hip});
    EXPECT_EQ(log, std::vector<std::string>{"fur.draw"}) << "drawn once, by its own skeleton";

    // The outer skeleton going leaves the inner one and its bones as they were.
    hip->removeChild(inner.get());
    EXPECT_EQ(tail->getSkeleton(), inner.get());
    skeleton = nullptr;
    drain();
    EXPECT_EQ(inner->getSkeleton(), inner.get());
}

TEST_F(SkeletonNodeTest, VisibilityAndOrderChangesMarkTheDrawList)
{
    BoneNode* arm = bone("arm");
    skeleton->addChild(arm);
    (void)frame(skeleton.get());
    EXPECT_FALSE(skeleton->isBonesDirty());
    EXPECT_FALSE(skeleton->isBoneOrderDirty());

    arm->setVisible(true);
    EXPECT_FALSE(skeleton->isBonesDirty()) << "the same visibility changes nothing";
    arm->setLocalZOrder(2);
    EXPECT_FALSE(skeleton->isBonesDirty());
    EXPECT_TRUE(skeleton->isBoneOrderDirty());
    arm->setVisible(false);
    EXPECT_TRUE(skeleton->isBonesDirty());
    (void)frame(skeleton.get());
    EXPECT_TRUE(drawOrder().empty());
}

TEST_F(SkeletonNodeTest, SkinsAreDrawnInBoneOrderWhereverTheBonesSit)
{
    std::vector<std::string> log;
    // root skins, then bones: high (z 2) > low (z -1), and two bones of z 1 in arrival order.
    BoneNode* high = bone("high");
    BoneNode* low = bone("low");
    BoneNode* first = bone("first");
    BoneNode* second = bone("second");
    skeleton->addChild(LoggingNode::create(&log, "body"));
    skeleton->addChild(high, 2);
    high->addChild(low, -1);
    skeleton->addChild(first, 1);
    skeleton->addChild(second, 1);
    for (BoneNode* b : {high, low, first, second})
        b->addChild(LoggingNode::create(&log, b->getName() + "-skin"));

    (void)frame(skeleton.get());
    EXPECT_EQ(log, (std::vector<std::string>{"body.draw", "low-skin.draw", "first-skin.draw",
                                             "second-skin.draw", "high-skin.draw"}));
    EXPECT_EQ(drawOrder(), (std::vector<BoneNode*>{low, first, second, high}));

    // Hiding a bone hides its skins and every bone below it.
    high->setVisible(false);
    log.clear();
    (void)frame(skeleton.get());
    EXPECT_EQ(log, (std::vector<std::string>{"body.draw", "first-skin.draw", "second-skin.draw"}));
    EXPECT_EQ(drawOrder(), (std::vector<BoneNode*>{first, second}));
}

TEST_F(SkeletonNodeTest, MarkersGoIntoOneBatchOfFourVerticesABone)
{
    skeleton->setMarkerShown(true);
    skeleton->setPosition(10, 20);
    // No bones: the skeleton's own marker, transparent until its colour is set, and no batch.
    std::vector<RenderCommand*> commands = frame(skeleton.get());
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], &skeleton->getMarkerCommand());
    for (const BoneNode::MarkerVertex& v : uploaded(skeleton->getMarkerCommand(), 8))
        EXPECT_EQ(v.color, Color4F(0, 0, 0, 0));
    // Two diamonds crossing at the anchor (0, 0) moved to (10, 20): half length and width 10.
    const std::vector<BoneNode::MarkerVertex> own = uploaded(skeleton->getMarkerCommand(), 8);
    const Vec2 corners[] = {{10, 10},    {12.5f, 20}, {7.5f, 20}, {10, 30},
                            {10, 17.5f}, {0, 20},     {20, 20},   {10, 22.5f}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Vec2(own[i].position.x, own[i].position.y), corners[i]) << i;
    EXPECT_EQ(indices(skeleton->getMarkerCommand()),
              (std::vector<std::uint16_t>{0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6}));
    skeleton->setMarkerColor(Color4F(1, 1, 1, 1));
    EXPECT_EQ(skeleton->getSkeletonMarkerVertices()[0].color, Color4F(1, 1, 1, 1));

    // Bones batch whether their own marker is shown or not; colours are each bone's.
    BoneNode* arm = bone("arm");
    BoneNode* hand = bone("hand");
    skeleton->addChild(arm);
    arm->addChild(hand);
    arm->setPosition(5, 0);
    hand->setPosition(0, 5);
    hand->setMarkerLength(10);
    arm->setMarkerColor(Color4F(1, 0, 0, 1));
    hand->setMarkerColor(Color4F(0, 0, 1, 1));
    hand->setMarkerShown(true);
    commands = frame(skeleton.get());
    ASSERT_EQ(commands.size(), 2u) << "the hand draws no marker of its own under a skeleton";
    EXPECT_EQ(commands[1], &skeleton->getBatchCommand());
    ASSERT_EQ(skeleton->getBatchVertexCount(), 8);
    EXPECT_GE(skeleton->getBatchVertices().size(), 100u);
    const std::vector<BoneNode::MarkerVertex> batch = uploaded(skeleton->getBatchCommand(), 8);
    // The arm at (15, 20), 50 long; the hand at (15, 25), 10 long.
    const Vec2 positions[] = {{20, 10}, {15, 20}, {20, 30}, {65, 20}, {16, 15}, {15, 25}, {16, 35}, {25, 25}};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(Vec2(batch[i].position.x, batch[i].position.y), positions[i]) << i;
        EXPECT_EQ(batch[i].color, i < 4 ? Color4F(1, 0, 0, 1) : Color4F(0, 0, 1, 1)) << i;
    }
    const std::vector<std::uint16_t> batchIndices = indices(skeleton->getBatchCommand());
    ASSERT_GE(batchIndices.size(), 12u);
    EXPECT_EQ(std::vector<std::uint16_t>(batchIndices.begin(), batchIndices.begin() + 12),
              (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(skeleton->getBatchCommand().getIndexDrawCount(), 12u);

    // A hidden bone leaves the batch.
    hand->setVisible(false);
    (void)frame(skeleton.get());
    EXPECT_EQ(skeleton->getBatchVertexCount(), 4);
    EXPECT_EQ(skeleton->getBatchCommand().getIndexDrawCount(), 6u);
}

TEST_F(SkeletonNodeTest, BoundsGatherTheSkinsOfEveryBone)
{
    EXPECT_EQ(skeleton->getBoundingBox(), Rect::ZERO);
    BoneNode* arm = bone("arm");
    BoneNode* hand = bone("hand");
    skeleton->addChild(arm);
    arm->addChild(hand);
    arm->setPosition(100, 0);
    hand->setPosition(0, 50);
    hand->setVisible(false);
    Node* glove = Node::create();
    glove->setContentSize(Size(10, 10));
    hand->addChild(glove);
    Node* coat = Node::create();
    coat->setContentSize(Size(4, 4));
    coat->setPosition(-2, -2);
    skeleton->addChild(coat);
    skeleton->setPosition(1, 1);

    // The coat (-2, -2, 4, 4) and the glove at (100, 50), hidden bone or not; the bone without skins adds
    // nothing.
    EXPECT_EQ(skeleton->getBoundingBox(), Rect(-1, -1, 112, 62));
}

} // namespace
