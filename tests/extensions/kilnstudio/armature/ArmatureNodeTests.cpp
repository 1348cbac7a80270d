// The armature node over the fixture armature: bones and their displays, world poses, tweens with easing,
// movements by name, index and sequence with their events, speed, colliders, bounds and anchor; and the
// mended failures (missing records, out-of-range indexes, replaced and re-parented bones).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/2d/ParticleSystemQuad.h"
#include "engine/base/Log.h"
#include "extensions/kilnstudio/armature/Armature.h"
#include "extensions/kilnstudio/armature/ArmatureAnimation.h"
#include "extensions/kilnstudio/armature/Bone.h"
#include "extensions/kilnstudio/armature/ColliderDetector.h"
#include "extensions/kilnstudio/armature/DataReaderHelper.h"
#include "extensions/kilnstudio/armature/DisplayManager.h"
#include "extensions/kilnstudio/armature/Skin.h"
#include "extensions/kilnstudio/armature/Tween.h"
#include "tests/extensions/kilnstudio/armature/ArmatureTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::RefPtr;

// Fixture for the tests below: it loads the hero export, builds the "Hero" armature and turns its
// movement and frame callbacks into strings in one vector. Because both kinds of event share that
// vector, a test can check their order relative to each other with a single comparison. Tests
// clear the vector when they want to look at only the next stretch of playback.
class ArmatureTest : public ArmatureNodeTest
{
protected:
    void SetUp() override
    {
        ArmatureNodeTest::SetUp();
        files.load(armatureFixture("hero.ExportJson"));
        hero = RefPtr<Armature>(Armature::create("Hero"));
        ASSERT_TRUE(hero);
        // The callbacks are attached after create has returned, so anything raised while the
        // armature is being built is not recorded and the list starts empty for each test.
        hero->getAnimation()->setMovementEventCallFunc(
            [this](Armature* armature, MovementEventType type, const std::string& movement)
            {
                // The movement type is used directly as an index, so the order here must match the
                // enum: 0 start, 1 complete, 2 loop. An added type needs its own entry. The
                // trailing "?" marks an event that came from another armature, such as a nested
                // one, and makes a comparison with the plain expected text fail.
                static const char* const kinds[] = {"start", "complete", "loop"};
                events.push_back(std::string(kinds[static_cast<int>(type)]) + ":" + movement +
                                 (armature == hero.get() ? "" : "?"));
            });
        // Written as "frame:bone:event:origin@current". For example "frame:arm:swing:10@10" is the
        // arm's event "swing", keyed at frame 10 and raised with the clock at frame 10. The two
        // numbers can differ when the clock moves more than one frame per update.
        hero->getAnimation()->setFrameEventCallFunc(
            [this](Bone* bone, const std::string& name, int origin, int current)
            {
                events.push_back("frame:" + bone->getName() + ":" + name + ":" + std::to_string(origin) +
                                 "@" + std::to_string(current));
            });
    }
    void TearDown() override
    {
        // The reference is dropped before the base class tears down. Left to the destructor, the
        // armature would outlive that teardown.
        hero = nullptr;
        ArmatureNodeTest::TearDown();
    }

    Bone* bone(const char* name) const { return hero->getBone(name); }
    // Gives "-" both when the bone shows nothing and when its display is not a skin, since the
    // cast yields null in either case. The bone itself must exist, because the lookup result is
    // dereferenced.
    std::string shownName(const char* boneName) const
    {
        auto* skin = dynamic_cast<Skin*>(bone(boneName)->getDisplayRenderNode());
        return skin != nullptr ? skin->getDisplayName() : std::string("-");
    }
    // Frames of 1/60 s through the armature's own update, as the scheduler runs it.
    void frames(int count) { advance(hero.get(), count); }

    RefPtr<Armature> hero;
    std::vector<std::string> events;
};

TEST_F(ArmatureTest, BuildsEveryBoneWithItsDisplaysAndShowsTheFirstMovementsFirstFrames)
{
    EXPECT_EQ(hero->getBoneDic().size(), 5u);
    // Asserted rather than expected, because the next two lines index the list. The order of the
    // top bones is part of what is checked.
    ASSERT_EQ(hero->getTopBones().size(), 2u);
    EXPECT_EQ(hero->getTopBones()[0]->getName(), "body");
    EXPECT_EQ(hero->getTopBones()[1]->getName(), "spark");
    EXPECT_EQ(bone("head")->getParentBone(), bone("body"));
    EXPECT_EQ(bone("head")->getLocalZOrder(), 2);

    EXPECT_EQ(shownName("body"), "body.png");
    EXPECT_EQ(shownName("arm"), "arm.png");
    // Both skins of the arm exist from the start: index 0 is arm.png and index 1 is arm_alt.png.
    // Switching displays picks from this list and does not build a new node.
    EXPECT_EQ(bone("arm")->getDisplayManager()->getDecorativeDisplays().size(), 2u);
    // The skin's anchor is its texture record's pivot.
    EXPECT_EQ(bone("head")->getDisplayRenderNode()->getAnchorPoint(), kiln::Vec2(0.5f, 0.0f));

    Armature* gem = bone("gem")->getChildArmature();
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->getName(), "Gem");
    // The link between a bone and its nested armature runs both ways. Other tests below check that
    // both ends are cleared when the display is switched away and restored when it returns.
    EXPECT_EQ(gem->getParentBone(), bone("gem"));
    EXPECT_EQ(bone("gem")->getDisplayRenderNodeType(), DisplayType::Armature);

    auto* spark = dynamic_cast<kiln::ParticleSystemQuad*>(bone("spark")->getDisplayRenderNode());
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getParent(), hero.get());
    EXPECT_FALSE(hero->getChildren().contains(spark)); // pointed at, never a child

    // Displays are never scene-graph children.
    for (const auto& [name, b] : hero->getBoneDic())
        EXPECT_TRUE(b->getChildren().empty()) << name;
}

TEST_F(ArmatureTest, BoundsCoverTheDisplaysAndTheAnchorSitsAtTheOrigin)
{
    // body 16 x 16 centred on the origin, head 8 x 8 above it from y 12, arm 8 x 16 hanging from (10, 0),
    // gem 8 x 8 centred on (-10, 0) (its nested bone), the particle system adds its own box.
    const kiln::Size size = hero->getContentSize();
    // The offset is the distance from the lower left corner of the bounds to the armature's own
    // origin. Dividing it by the size gives the anchor, so the anchor in points equals the offset
    // again and the origin lands exactly on the node's position.
    const kiln::Vec2 offset = hero->getBoundsOffset();
    EXPECT_GT(size.width, 0.0f);
    EXPECT_FLOAT_EQ(hero->getAnchorPoint().x, offset.x / size.width);
    EXPECT_FLOAT_EQ(hero->getAnchorPoint().y, offset.y / size.height);
    EXPECT_EQ(hero->getAnchorPointInPoints(), kiln::Vec2(offset.x, offset.y));
    hero->setPosition(100, 50);
    const kiln::Rect box = hero->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 100 - offset.x, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 50 - offset.y, 1e-3f);
    // These four checks are one-sided because the particle system can widen the box beyond the
    // skins. The limits follow from the sizes above: gem -10 - 4 = -14, arm 10 + 4 = 14, head 12 +
    // 8 = 20, arm 0 - 16 = -16, each added to the position (100, 50).
    EXPECT_LE(box.getMinX(), 100 - 14.0f); // gem's left edge
    EXPECT_GE(box.getMaxX(), 100 + 14.0f); // arm's right edge
    EXPECT_GE(box.getMaxY(), 50 + 20.0f);  // head's top
    EXPECT_LE(box.getMinY(), 50 - 16.0f);  // arm's bottom
}

TEST_F(ArmatureTest, EmptyArmatureRegistersEmptyRecords)
{
    RefPtr<Armature> empty(Armature::create(""));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getName(), "new_armature");
    EXPECT_TRUE(empty->getBoneDic().empty());
    // An armature without bones still has an armature record and an animation record under its
    // name, so a later lookup by that name finds both.
    ASSERT_NE(ArmatureDataManager::getInstance()->getArmatureData("new_armature"), nullptr);
    EXPECT_NE(ArmatureDataManager::getInstance()->getAnimationData("new_armature"), nullptr);
    ASSERT_NE(ArmatureDataManager::getInstance()->getRelativeData(""), nullptr);
    files.track("");
}

TEST_F(ArmatureTest, MissingRecordsFailCleanly)
{
    // The three refused names fail at successive steps of create: "Nowhere" has no armature
    // record, "NoAnimation" has one but no animation record, and "NoMoves" has both but its
    // animation lists no movement. Each needs its own message, and the result is null instead of a
    // half-built armature.
    DataReaderHelper::DataInfo info;
    info.fileName = "missing";
    files.track("missing");
    DataReaderHelper::decodeJson(R"({"armature_data": [
        {"name": "NoMoves", "version": 1.1, "bone_data": [{"name": "b"}]},
        {"name": "NoAnimation", "version": 1.1, "bone_data": [{"name": "b"}]}],
        "animation_data": [{"name": "NoMoves"}]})",
                                 info);
    // Capturing starts after decoding, so the messages checked below come from the create calls.
    kiln::ScopedLogCapture log;
    EXPECT_EQ(Armature::create("Nowhere"), nullptr);
    EXPECT_EQ(Armature::create("NoAnimation"), nullptr);
    EXPECT_EQ(Armature::create("NoMoves"), nullptr);
    EXPECT_TRUE(log.contains("ARMATURE: armature \"Nowhere\" refused: no armature record"));
    EXPECT_TRUE(log.contains("ARMATURE: armature \"NoAnimation\" refused: no animation record"));
    EXPECT_TRUE(log.contains("ARMATURE: armature \"NoMoves\" refused: its animation has no movement"));
}

TEST_F(ArmatureTest, ChildBonesFollowTheirParentsWorldPose)
{
    hero->getAnimation()->play("idle", 0);
    // Going to a frame applies the pose immediately. The bones are read straight afterwards, with
    // no update in between.
    hero->getAnimation()->gotoAndPause(10);
    // The body is scaled 1.5 at frame 10; the head sits 12 up the body's own axis.
    EXPECT_NEAR(bone("body")->getWorldInfo()->scaleX, 1.5f, 1e-5f);
    // The child's offset is scaled by its parent: 12 * 1.5 = 18 for the head, and 10 * 1.5 = 15
    // for the arm's x below. The head also takes over the scale itself.
    EXPECT_NEAR(bone("head")->getWorldInfo()->y, 18.0f, 1e-4f);
    EXPECT_NEAR(bone("head")->getWorldInfo()->scaleY, 1.5f, 1e-5f);
    EXPECT_NEAR(bone("arm")->getWorldInfo()->x, 15.0f, 1e-4f);
    const kiln::Mat4 armSpace = bone("arm")->getArmatureSpaceTransform();
    // The matrix is stored by columns, so element 12 is the x translation. Element 0 is the x
    // scale as long as the bone has no rotation or skew.
    EXPECT_NEAR(armSpace.m[12], 15.0f, 1e-4f);
    EXPECT_NEAR(armSpace.m[0], 1.5f, 1e-5f);
    // The switched skin of frame 10.
    EXPECT_EQ(shownName("arm"), "arm_alt.png");
    EXPECT_EQ(bone("arm")->getDisplayRenderNode()->getColor(), kiln::Color3B(255, 127, 255));
}

TEST_F(ArmatureTest, TweensEaseByTheFrameOrElseTheMovement)
{
    hero->getAnimation()->play("idle", 0);
    // Frames 10 to 20 ease with the sine-in curve of frame 10: at 15, 1.5 - 0.5 (1 - cos(pi / 4)).
    hero->getAnimation()->gotoAndPause(15);
    // Works out to 1.5 - 0.5 * 0.2929 = 1.3536. A linear tween would give 1.25 here, so the check
    // tells the two curves apart.
    EXPECT_NEAR(bone("body")->getWorldInfo()->scaleX, 1.5f - 0.5f * (1.0f - std::cos(0.785398f)), 1e-4f);
    // Frames 0 to 10 of idle are linear: at 5, halfway.
    hero->getAnimation()->gotoAndPause(5);
    EXPECT_NEAR(bone("body")->getWorldInfo()->scaleX, 1.25f, 1e-4f);

    // Walk: the body's first frame carries a custom curve, the head's falls back to the movement's sine
    // in-out (0.5 at the middle).
    hero->getAnimation()->play("walk", 0);
    hero->getAnimation()->gotoAndPause(5);
    const float t = 0.5f;
    const float u = 1.0f - t;
    // A cubic Bezier whose inner control values are 0.1 and 1.0. At t = 0.5 it gives 0.0375 +
    // 0.375 + 0.125 = 0.5375, so the body stands at x = 10.75 where a linear tween would put it at
    // 10.
    const float custom = 3 * 0.1f * t * u * u + 3 * 1.0f * t * t * u + t * t * t;
    EXPECT_NEAR(bone("body")->getWorldInfo()->x, 20.0f * custom, 1e-3f);
    EXPECT_NEAR(bone("head")->getTweenData()->skewX, 0.25f, 1e-4f);
}

TEST_F(ArmatureTest, ShortEasingParameterListsAreNotRead)
{
    // A custom curve needs eight parameters; with two the segment stays linear.
    FrameData* first = ArmatureDataManager::getInstance()
                           ->getAnimationData("Hero")
                           ->getMovement("walk")
                           ->getMovementBoneData("body")
                           ->frames[0]
                           .get();
    // This edits the registered record itself, before play, so the tween meets the short list when
    // it sets up the segment. The count is stored apart from the vector and has to change with it.
    // The expected x is then 20 * 0.5 = 10 instead of the custom curve's 10.75.
    first->easingParams = {0.5f, 0.5f};
    first->easingParamCount = 2;
    hero->getAnimation()->play("walk", 0);
    hero->getAnimation()->gotoAndPause(5);
    EXPECT_NEAR(bone("body")->getWorldInfo()->x, 10.0f, 1e-3f);
}

TEST_F(ArmatureTest, LoopingMovementRaisesStartAfterItsTransitionThenLoopCompletes)
{
    hero->getAnimation()->play("idle", 5);
    frames(5);
    // Stops the test here if nothing was raised, since front() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "start:idle");
    events.clear();
    // The five transition frames are already used up. The first lap is given 21 updates and the
    // next one 20, and each must hold exactly one swing event and one loop event, in that order.
    frames(21);
    const std::vector<std::string> expected = {"frame:arm:swing:10@10", "loop:idle"};
    EXPECT_EQ(events, expected);
    events.clear();
    frames(20);
    EXPECT_EQ(events, expected);
}

TEST_F(ArmatureTest, PlayingWithoutTransitionStartsDuringPlayAndOnceMeansOnce)
{
    // The second argument is the transition length and the third turns looping off. With no
    // transition the start event is raised inside play itself, before any update has run.
    hero->getAnimation()->play("idle", 0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"start:idle"}));
    events.clear();
    // 25 updates run past the movement's end, which raises "complete" where a looping movement
    // raises "loop". The further 30 updates must stay silent, so the end is reported once and the
    // clock does not wrap.
    frames(25);
    EXPECT_EQ(events, (std::vector<std::string>{"frame:arm:swing:10@10", "complete:idle"}));
    EXPECT_TRUE(hero->getAnimation()->isComplete());
    events.clear();
    frames(30);
    EXPECT_TRUE(events.empty());
}

TEST_F(ArmatureTest, MovementsByIndexAndSequence)
{
    hero->getAnimation()->playByIndex(1, 0);
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "walk");
    kiln::ScopedLogCapture log;
    // The armature has two movements, 0 idle and 1 walk, so index 2 is ignored and walk stays
    // current. In the sequence one bad index is enough to refuse the whole list: idle at index 0
    // is valid but is not started either.
    hero->getAnimation()->playByIndex(2, 0);
    hero->getAnimation()->playSequenceByIndex({0, 7}, 0, false);
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "walk");
    EXPECT_FALSE(hero->getAnimation()->isSequenceActive());
    EXPECT_TRUE(log.contains("ARMATURE:"));

    events.clear();
    hero->getAnimation()->playSequenceByIndex({1, 0}, 0, false);
    frames(60);
    // Within one update frame events come first.
    EXPECT_EQ(events, (std::vector<std::string>{"frame:arm:step:0@0", "start:walk", "complete:walk",
                                                "start:idle", "frame:arm:swing:10@10", "complete:idle"}));

    // A looping sequence goes round; an empty one plays nothing and never divides by its length.
    events.clear();
    hero->getAnimation()->playSequence({"walk", "idle"}, 0, true);
    frames(70);
    EXPECT_GE(std::count(events.begin(), events.end(), "start:walk"), 2);
    // The updates after this have no check of their own. They run to show that a looping sequence
    // with no entries can be advanced.
    hero->getAnimation()->playSequence({}, 0, true);
    frames(30);
}

TEST_F(ArmatureTest, SpeedScalesTheClockAndReachesNestedArmatures)
{
    Armature* gem = bone("gem")->getChildArmature();
    hero->getAnimation()->play("idle", 0);
    hero->getAnimation()->setSpeedScale(2.0f);
    // The rate is the speed scale times the movement's own scale: 2 * 1 for idle here and 2 * 2 =
    // 4 for walk further down. Changing the scale while a movement plays takes effect at once,
    // both on the bone tweens and on armatures nested in them.
    EXPECT_FLOAT_EQ(hero->getAnimation()->getRate(), 2.0f);
    EXPECT_FLOAT_EQ(bone("body")->getTween()->getRate(), 2.0f);
    EXPECT_FLOAT_EQ(gem->getAnimation()->getSpeedScale(), 2.0f);
    events.clear();
    frames(11); // 22 animation frames
    ASSERT_EQ(events.size(), 2u);
    // rfind with position 0 tests for a prefix. The clock moves two frames per update, so it may
    // step over frame 10, and the current frame after the "@" is left open.
    EXPECT_EQ(events[0].rfind("frame:arm:swing:10@", 0), 0u); // reached within two frames of 10
    EXPECT_EQ(events[1], "loop:idle");

    // Walk has its own scale 2.
    hero->getAnimation()->play("walk", 0);
    EXPECT_FLOAT_EQ(hero->getAnimation()->getRate(), 4.0f);
    // The gem has no track in walk: its display goes and its tween stops.
    EXPECT_EQ(bone("gem")->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(bone("gem")->getChildArmature(), nullptr);
    // The gem pointer may still be read because hiding a display does not destroy it. Only the
    // links between bone and armature are cut.
    EXPECT_EQ(gem->getParentBone(), nullptr);
}

TEST_F(ArmatureTest, ClockIgnoresLongFramesAndAdvancesSixtyFramesPerSecond)
{
    hero->getAnimation()->play("idle", 0);
    // A step of 1.5 s is dropped entirely, not shortened: the clock stays at 0. The next step of
    // 0.25 s counts in full, 0.25 * 60 = 15 frames.
    hero->update(1.5f);
    EXPECT_FLOAT_EQ(hero->getAnimation()->getCurrentFrame(), 0.0f);
    hero->update(0.25f);
    EXPECT_NEAR(hero->getAnimation()->getCurrentFrame(), 15.0f, 1e-3f);
}

TEST_F(ArmatureTest, GotoIgnoresFramesOutsideTheMovementAndRaisesNoFrameEvents)
{
    hero->getAnimation()->play("idle", 0);
    events.clear();
    hero->getAnimation()->gotoAndPause(10);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(hero->getAnimation()->isPaused());
    const float frame = hero->getAnimation()->getCurrentFrame();
    // Both calls leave the clock at frame 10. Frame 20 is already outside idle, so the accepted
    // range begins at 0 and ends below 20.
    hero->getAnimation()->gotoAndPlay(20);
    hero->getAnimation()->gotoAndPlay(-1);
    EXPECT_EQ(hero->getAnimation()->getCurrentFrame(), frame);
}

TEST_F(ArmatureTest, MovementOfOneFramePlaysWithoutDividingByZero)
{
    // The movement lasts one frame and its bone has a single key, so there is no second key to
    // tween towards and the distance between keys is zero. The bone must simply keep that key's x
    // of 3 through the jump and the updates.
    DataReaderHelper::DataInfo info;
    info.fileName = "one";
    files.track("one");
    DataReaderHelper::decodeJson(
        R"({"armature_data": [{"name": "One", "version": 1.1, "bone_data": [{"name": "b"}]}],
        "animation_data": [{"name": "One", "mov_data": [{"name": "m", "dr": 1, "mov_bone_data": [
            {"name": "b", "frame_data": [{"fi": 0, "x": 3}]}]}]}]})",
        info);
    RefPtr<Armature> one(Armature::create("One"));
    ASSERT_TRUE(one);
    one->getAnimation()->play("m", 0);
    one->getAnimation()->gotoAndPlay(0);
    advance(one.get(), 5);
    EXPECT_FLOAT_EQ(one->getBone("b")->getWorldInfo()->x, 3.0f);
}

TEST_F(ArmatureTest, DisplaySwitchingIsBoundsCheckedAndClearsNestedArmatures)
{
    DisplayManager* arm = bone("arm")->getDisplayManager();
    // The second argument forces the change and is what sets the flag checked below.
    bone("arm")->changeDisplayByIndex(1, true);
    EXPECT_EQ(shownName("arm"), "arm_alt.png");
    EXPECT_TRUE(arm->isForceDisplayChange());
    bone("arm")->changeDisplayByIndex(2, false); // past the list: ignored
    EXPECT_EQ(shownName("arm"), "arm_alt.png");
    EXPECT_EQ(arm->getCurrentDisplayIndex(), 1);
    EXPECT_EQ(arm->getDisplayAt(2), nullptr);
    // Unlike an index past the end, -1 is a valid request: it hides the display. The bone then has
    // no render node and its bounds are an empty rectangle at the origin.
    bone("arm")->changeDisplayByIndex(-1, false);
    EXPECT_EQ(bone("arm")->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(arm->getBoundingBox(), kiln::Rect(0, 0, 0, 0));

    Armature* gem = bone("gem")->getChildArmature();
    bone("gem")->changeDisplayByIndex(-1, false);
    EXPECT_EQ(bone("gem")->getChildArmature(), nullptr);
    EXPECT_EQ(gem->getParentBone(), nullptr);
    EXPECT_FALSE(bone("gem")->getDisplayManager()->containsPoint(0, 0));
    bone("gem")->changeDisplayByIndex(0, false);
    // The same nested armature comes back, not a new one, and its link to the bone is set again.
    EXPECT_EQ(bone("gem")->getChildArmature(), gem);
    EXPECT_EQ(gem->getParentBone(), bone("gem"));
}

TEST_F(ArmatureTest, ContainsPointHitsTheCurrentSkinOnly)
{
    // An update of zero seconds refreshes the bones without moving the clock. The body covers -8
    // to 8 on both axes, so (0, 0) hits and (30, 30) misses. A hidden skin is not hit even at its
    // centre.
    hero->update(0.0f);
    EXPECT_TRUE(bone("body")->getDisplayManager()->containsPoint(0, 0));
    EXPECT_FALSE(bone("body")->getDisplayManager()->containsPoint(30, 30));
    bone("body")->getDisplayManager()->setVisible(false);
    EXPECT_FALSE(bone("body")->getDisplayManager()->containsPoint(0, 0));
}

TEST_F(ArmatureTest, ColliderFollowsItsBoneWhileItsDisplayIsCurrent)
{
    ColliderDetector* detector = bone("arm")->getColliderDetector();
    ASSERT_NE(detector, nullptr);
    EXPECT_TRUE(detector->getActive());
    ASSERT_EQ(detector->getBodies().size(), 1u);
    // The arm hangs from (10, 0): its contour corners relative to the top-centre pivot.
    const std::vector<kiln::Vec2>& world = detector->getBodies()[0]->getWorldVertices();
    ASSERT_EQ(world.size(), 3u);
    EXPECT_NEAR(world[0].x, 14.0f, 1e-4f);
    EXPECT_NEAR(world[0].y, -16.0f, 1e-4f);
    EXPECT_NEAR(world[2].x, 6.0f, 1e-4f);
    EXPECT_NEAR(world[2].y, 0.0f, 1e-4f);

    // Switched away, the detector rests while the bone moves.
    bone("arm")->changeDisplayByIndex(1, false);
    EXPECT_FALSE(detector->getActive());
    // A frame's visit reads the node transform before the next update, which marks the armature moved.
    hero->setPosition(50, 0);
    (void)hero->getNodeToParentTransform();
    hero->update(0.0f);
    // Still 14, although the armature has moved by 50: a resting detector keeps its last vertices.
    EXPECT_NEAR(world[0].x, 14.0f, 1e-4f);
    bone("arm")->changeDisplayByIndex(0, false);
    hero->setPosition(60, 0);
    (void)hero->getNodeToParentTransform();
    hero->update(0.0f);
    // Active again, the detector includes the armature's position: 14 + 60 = 74.
    EXPECT_NEAR(world[0].x, 74.0f, 1e-4f);

    kiln::ScopedLogCapture log;
    hero->drawContour();
    EXPECT_TRUE(log.contains("TODO in extensions/kilnstudio/KLArmature drawContour 590"));
}

TEST_F(ArmatureTest, ReplacedBoneLeavesTheTreeAndReparentingNeverListsABoneTwice)
{
    // This reference keeps the old bone alive after it is replaced, so that its cleared parent and
    // armature can still be read.
    RefPtr<Bone> old(bone("arm"));
    RefPtr<Bone> fresh(Bone::create("arm"));
    hero->addBone(fresh.get(), "body");
    EXPECT_EQ(hero->getBone("arm"), fresh.get());
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(old->getArmature(), nullptr);
    const auto& children = bone("body")->getChildBones();
    EXPECT_EQ(std::count(children.begin(), children.end(), old), 0);

    // A parent name that matches no bone makes the bone a top bone. The call is repeated because
    // the second one finds it already in the top list and must not add it again. Moving it back
    // under the body has to take it out of that list.
    hero->reparentBone("head", "nobody");
    hero->reparentBone("head", "nobody");
    const auto& top = hero->getTopBones();
    EXPECT_EQ(
        std::count_if(top.begin(), top.end(), [&](const RefPtr<Bone>& b) { return b.get() == bone("head"); }),
        1);
    EXPECT_EQ(bone("head")->getParentBone(), nullptr);
    hero->reparentBone("head", "body");
    EXPECT_EQ(
        std::count_if(top.begin(), top.end(), [&](const RefPtr<Bone>& b) { return b.get() == bone("head"); }),
        0);
    EXPECT_EQ(bone("head")->getParentBone(), bone("body"));
}

TEST_F(ArmatureTest, ParticleDisplayRestartsWhenShownAndAMissingListIsSkipped)
{
    auto* spark = static_cast<kiln::ParticleSystemQuad*>(bone("spark")->getDisplayRenderNode());
    hero->getAnimation()->play("idle", 0);
    frames(30);
    EXPECT_GT(spark->getParticleCount(), 0);
    // Stopping the system by hand first means that its being active later can only come from
    // showing the display again.
    spark->stopSystem();
    bone("spark")->changeDisplayByIndex(-1, false);
    EXPECT_FALSE(spark->isActive());
    bone("spark")->changeDisplayByIndex(0, false);
    EXPECT_TRUE(spark->isActive());
    EXPECT_NEAR(spark->getPosition().y, -24.0f, 1e-4f);

    DataReaderHelper::DataInfo info;
    info.fileName = "noparticles";
    files.track("noparticles");
    // Display type 2 is a particle system, here with a file that does not exist. The failure costs
    // only that display: the armature is still created and the bone shows nothing.
    DataReaderHelper::decodeJson(
        R"({"armature_data": [{"name": "P", "version": 1.1, "bone_data": [{"name": "b",
        "display_data": [{"name": "", "displayType": 2, "plist": "absent.plist"}]}]}],
        "animation_data": [{"name": "P", "mov_data": [{"name": "m", "dr": 2, "mov_bone_data": [
            {"name": "b", "frame_data": [{"fi": 0}, {"fi": 2}]}]}]}]})",
        info);
    kiln::ScopedLogCapture log;
    RefPtr<Armature> p(Armature::create("P"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getBone("b")->getDisplayRenderNode(), nullptr);
    EXPECT_TRUE(log.contains("ARMATURE: particle display \"absent.plist\" could not be made, skipped"));
}

TEST_F(ArmatureTest, NestedArmaturesThatContainThemselvesOrNestTooDeepAreRefused)
{
    // "Self" shows itself; "N0" shows "N1", which shows "N2", and so on to "N6".
    auto armature = [](const std::string& name, const std::string& shown)
    {
        return R"({"name": ")" + name + R"(", "version": 1.1, "bone_data": [{"name": "b", "display_data": [
            {"name": ")" +
               shown + R"(", "displayType": 1}]}]})";
    };
    auto animation = [](const std::string& name)
    {
        return R"({"name": ")" + name + R"(", "mov_data": [{"name": "m", "dr": 2, "mov_bone_data": [
            {"name": "b", "frame_data": [{"fi": 0}, {"fi": 2}]}]}]})";
    };
    // "Self" comes first in both lists, so every entry the loop appends can begin with a comma.
    std::string armatures = armature("Self", "Self"), animations = animation("Self");
    for (int level = 0; level <= 6; ++level)
    {
        const std::string name = "N" + std::to_string(level);
        // The last level, "N6", names an "N7" that has no record. It is never looked up, because
        // the chain is already cut at "N5".
        armatures += "," + armature(name, "N" + std::to_string(level + 1));
        animations += "," + animation(name);
    }
    DataReaderHelper::DataInfo info;
    info.fileName = "nesting";
    files.track("nesting");
    DataReaderHelper::decodeJson(
        R"({"armature_data": [)" + armatures + R"(], "animation_data": [)" + animations + "]}", info);

    kiln::ScopedLogCapture log;
    // Only the inner copy is refused. The outer armature is still created, and its bone is left
    // without that display.
    RefPtr<Armature> self(Armature::create("Self"));
    ASSERT_TRUE(self);
    EXPECT_TRUE(log.contains("ARMATURE: nested armature \"Self\" refused: it contains itself"));

    RefPtr<Armature> outer(Armature::create("N0"));
    ASSERT_TRUE(outer);
    int depth = 0;
    // Follows the display of bone "b" inwards and counts each armature entered: N0, N1, N2, N3 and
    // N4 make 5. N4's bone has no display because N5 was refused, so the cast gives null and the
    // walk ends.
    for (Armature* inner = outer.get(); inner != nullptr; ++depth)
        inner = dynamic_cast<Armature*>(inner->getBone("b")->getDisplayRenderNode());
    EXPECT_EQ(depth, 5); // N0 and four nested levels
    EXPECT_TRUE(log.contains("ARMATURE: nested armature \"N5\" refused: nested too deep"));
}

} // namespace
} // namespace kilnstudio::testing
