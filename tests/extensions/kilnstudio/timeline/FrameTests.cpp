/*
 * Drives single key frames through a Timeline and reads the result back from the node. FrameTest
 * binds a pair of frames, usually at 0 and 10, and seeks between them: entering a frame applies
 * its own value, and later positions blend towards the next frame after easing. The cases cover
 * the tweened properties, the frames that set a value at once, and cloning. InnerActionFrameTest
 * adds a nested node that runs its own action, and checks how a frame on an outer timeline starts
 * or pauses it. Frames have to be added before setNode, which is what ties them to the node.
 */
#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/2d/TweenFunction.h"
#include "tests/extensions/kilnstudio/timeline/TimelineTestSupport.h"

namespace kilnstudio::timeline::testing
{
namespace
{

class FrameTest : public TimelineTest
{
protected:
    // A timeline of the two frames bound to the node.
    Timeline* span(Frame* from, Frame* to)
    {
        Timeline* timeline = Timeline::create();
        timeline->addFrame(from);
        timeline->addFrame(to);
        timeline->setNode(node);
        return timeline;
    }

    static PositionFrame* position(unsigned int index, float x, float y)
    {
        PositionFrame* frame = PositionFrame::create();
        frame->setFrameIndex(index);
        frame->setPosition({x, y});
        return frame;
    }

    kiln::Node* node = kiln::Node::create();
};

TEST_F(FrameTest, PositionTweensLinearlyAndNotWithoutTween)
{
    PositionFrame* from = position(0, 0, 0);
    Timeline* timeline = span(from, position(10, 100, 50));
    // Frame 4 of 10 is a progress of 0.4, which gives x = 40 of 100 and y = 20 of 50.
    timeline->seekFrame(4);
    EXPECT_FLOAT_EQ(node->getPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 20.0f);

    from->setTween(false);
    // Moves on to the other key frame, so that the seek back to 4 enters the first one afresh.
    timeline->seekFrame(10);
    timeline->seekFrame(4); // entered again: sets its own position, and no tween follows
    EXPECT_FLOAT_EQ(node->getPosition().x, 0.0f);
}

TEST_F(FrameTest, EasingByTypeShapesTheProgress)
{
    struct Case
    {
        int type;
        // Control points of the custom curve as x, y pairs, read for type -1. Four pairs, eight
        // floats, are needed.
        std::vector<float> points;
        float expected; // x at frame 5 of 0..10, from 0 to 100
    };
    // Each case is read at progress 0.5. Quadratic in gives 0.25 and so x = 25, quadratic out
    // mirrors it to 0.75, and cubic in gives 0.125. A curve symmetric about the middle gives 50,
    // the same as linear.
    const std::vector<Case> cases = {
        {0, {}, 50.0f},
        {10000, {}, 50.0f},
        {4, {}, 25.0f},  // quadratic in
        {5, {}, 75.0f},  // quadratic out
        {7, {}, 12.5f},  // cubic in
        {-1, {}, 50.0f}, // custom curve without points
        // y0 0, y1 0.5, y2 0.9, y3 1 at t 0.5: 3·0.5·0.125 + 3·0.9·0.125 + 0.125 = 0.65
        {-1, {0, 0, 0.3f, 0.5f, 0.6f, 0.9f, 1, 1}, 65.0f},
        {-1, {0, 0, 0.3f, 1}, 50.0f}, // too few points: linear
        {99, {}, 50.0f},              // unknown: sine in-out, 0.5 at the middle
    };
    // Every case gets new frames and a new timeline on the shared node. Entering the new first
    // frame overwrites the x of the case before.
    for (const Case& c : cases)
    {
        PositionFrame* from = position(0, 0, 0);
        from->setEasingType(c.type);
        from->setEasingPoints(c.points);
        Timeline* timeline = span(from, position(10, 100, 0));
        timeline->seekFrame(5);
        // A tolerance is used because the custom curve is worked out in floating point.
        EXPECT_NEAR(node->getPosition().x, c.expected, 1e-3f) << "easing type " << c.type;
    }
}

TEST_F(FrameTest, ATweenToTheSamePositionAppliesNothing)
{
    Timeline* timeline = span(position(0, 30, 30), position(10, 30, 30));
    // Enters the first frame before the node is moved. Otherwise the seek to 5 would enter it and
    // put the node back at 30.
    timeline->seekFrame(0);
    node->setPosition(7, 7); // moved by someone else between the key frames
    timeline->seekFrame(5);
    EXPECT_FLOAT_EQ(node->getPosition().x, 7.0f);
}

TEST_F(FrameTest, ScaleSkewAndAnchorTween)
{
    // Left at its defaults of scale 1, so halfway to 3 and 0 is 2 and 0.5. The three pairs below
    // can share one node because each drives a different property.
    ScaleFrame* scaleFrom = ScaleFrame::create();
    ScaleFrame* scaleTo = ScaleFrame::create();
    scaleTo->setFrameIndex(10);
    scaleTo->setScaleX(3.0f);
    scaleTo->setScaleY(0.0f);
    span(scaleFrom, scaleTo)->seekFrame(5);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);

    // Skew starts from 0, so the midpoint is half of each target.
    RotationSkewFrame* skewFrom = RotationSkewFrame::create();
    RotationSkewFrame* skewTo = RotationSkewFrame::create();
    skewTo->setFrameIndex(10);
    skewTo->setSkewX(90.0f);
    skewTo->setSkewY(-30.0f);
    span(skewFrom, skewTo)->seekFrame(5);
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), 45.0f);
    EXPECT_FLOAT_EQ(node->getRotationSkewY(), -15.0f);

    // The default anchor is 0.5, 0.5; halfway to 1, 0 is 0.75, 0.25.
    AnchorPointFrame* anchorFrom = AnchorPointFrame::create();
    AnchorPointFrame* anchorTo = AnchorPointFrame::create();
    anchorTo->setFrameIndex(10);
    anchorTo->setAnchorPoint({1.0f, 0.0f});
    span(anchorFrom, anchorTo)->seekFrame(5);
    EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0.75f);
    EXPECT_FLOAT_EQ(node->getAnchorPoint().y, 0.25f);
}

TEST_F(FrameTest, ColourAndAlphaDrivenPastTheirRangeWrapToTheLowByte)
{
    constexpr int BackOut = 26;
    // Must match the seek to frame 6 of 10 below, since eased is computed here for the same
    // progress that the timeline reaches.
    constexpr float Progress = 0.6f;
    const float eased = kiln::tweenfunc::tweenTo(Progress, BackOut, nullptr);
    // The green check needs at least this much overshoot to leave the byte range: 200 + 55 * 1.05
    // is 257.75.
    ASSERT_GT(eased, 1.05f); // the curve overshoots here

    ColorFrame* from = ColorFrame::create();
    from->setColor({10, 200, 0});
    from->setEasingType(BackOut);
    ColorFrame* to = ColorFrame::create();
    to->setFrameIndex(10);
    to->setColor({0, 255, 0});
    span(from, to)->seekFrame(6);
    EXPECT_EQ(node->getColor().r, static_cast<int>(10.0f - 10.0f * eased) & 0xFF);  // below 0
    EXPECT_EQ(node->getColor().g, static_cast<int>(200.0f + 55.0f * eased) & 0xFF); // past 255
    // Tells wrapping from clamping. An eased value of 1.1 gives 260.5, cut to 260, whose low byte
    // is 4; clamping would give 255.
    EXPECT_LT(node->getColor().g, 10);
    EXPECT_EQ(node->getColor().b, 0);

    AlphaFrame* alphaFrom = AlphaFrame::create();
    alphaFrom->setAlpha(200);
    alphaFrom->setEasingType(BackOut);
    AlphaFrame* alphaTo = AlphaFrame::create();
    alphaTo->setFrameIndex(10);
    alphaTo->setAlpha(255);
    span(alphaFrom, alphaTo)->seekFrame(6);
    EXPECT_EQ(node->getOpacity(), static_cast<int>(200.0f + 55.0f * eased) & 0xFF);
}

TEST_F(FrameTest, AlphaAlwaysSetsWhileOtherTweensSkipAZeroDelta)
{
    AlphaFrame* from = AlphaFrame::create();
    from->setAlpha(90);
    AlphaFrame* to = AlphaFrame::create();
    to->setFrameIndex(10);
    to->setAlpha(90);
    Timeline* timeline = span(from, to);
    // Enters the first frame, so the next seek tests the tween itself.
    timeline->seekFrame(1);
    node->setOpacity(3);
    // The delta from 90 to 90 is zero, and the opacity of 3 is still replaced. The position tween
    // above leaves the node alone in the same situation.
    timeline->seekFrame(2);
    EXPECT_EQ(node->getOpacity(), 90);
}

TEST_F(FrameTest, InstantFramesSetTheirProperty)
{
    VisibleFrame* hidden = VisibleFrame::create();
    hidden->setVisible(false);
    ZOrderFrame* zOrder = ZOrderFrame::create();
    zOrder->setZOrder(7);
    Timeline* visibility = Timeline::create();
    visibility->addFrame(hidden);
    Timeline* order = Timeline::create();
    order->addFrame(zOrder);
    visibility->setNode(node);
    order->setNode(node);
    visibility->seekFrame(0);
    order->seekFrame(0);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getLocalZOrder(), 7);
}

TEST_F(FrameTest, BlendFunctionFramesSetNodesThatHaveOne)
{
    const kiln::BlendFunc additive{kiln::backend::BlendFactor::SRC_ALPHA, kiln::backend::BlendFactor::ONE};
    BlendFuncFrame* frame = BlendFuncFrame::create();
    frame->setBlendFunc(additive);
    Timeline* timeline = Timeline::create();
    timeline->addFrame(frame);

    kiln::Sprite* sprite = kiln::Sprite::create();
    timeline->setNode(sprite);
    timeline->seekFrame(0);
    EXPECT_EQ(sprite->getBlendFunc(), additive);

    timeline->setNode(node); // a plain node has none: nothing happens
    // There is nothing to compare here; the case holds if the seek returns.
    timeline->seekFrame(5);
}

TEST_F(FrameTest, FramesWithoutANodeApplyNothing)
{
    Timeline* timeline = Timeline::create();
    timeline->addFrame(position(0, 0, 0));
    timeline->addFrame(position(10, 100, 0));
    // The timeline never gets a node, so the frames have nothing to act on. Seeking and advancing
    // both have to cope with that.
    timeline->seekFrame(5);
    timeline->advanceToFrame(8);
    EXPECT_FLOAT_EQ(node->getPosition().x, 0.0f);
}

TEST_F(FrameTest, ClonesCopyValuesAndCommonFieldsOnly)
{
    PositionFrame* source = position(12, 3, 4);
    source->setTween(false);
    source->setEasingType(-1);
    source->setEasingPoints({0, 0, 1, 1, 0, 0, 1, 1});
    // Bound on purpose, to show that the copy starts without a node.
    source->setNode(node);
    PositionFrame* copy = source->clone();
    EXPECT_EQ(copy->getFrameIndex(), 12u);
    EXPECT_FALSE(copy->isTween());
    EXPECT_EQ(copy->getEasingType(), -1);
    EXPECT_EQ(copy->getEasingPoints().size(), 8u);
    EXPECT_FLOAT_EQ(copy->getY(), 4.0f);
    EXPECT_EQ(copy->getNode(), nullptr);

    EventFrame* event = EventFrame::create();
    event->setEvent("boom");
    // An event clone must keep firing when a step passes over it, or cloned actions would lose
    // events between two counter positions.
    EXPECT_TRUE(event->clone()->firesWhenPassed());
    EXPECT_EQ(event->clone()->getEvent(), "boom");

    InnerActionFrame* byName = InnerActionFrame::create();
    byName->setEnterByName(true);
    byName->setInnerClipName("Open");
    // Only the fields of the chosen mode reach the copy. By name, that is the clip name, so the
    // start frame falls back to 0; by range, it is the two frames, and the name comes back empty.
    byName->setInnerStartFrame(5); // ignored while entered by name
    InnerActionFrame* byNameCopy = byName->clone();
    EXPECT_TRUE(byNameCopy->isEnterByName());
    EXPECT_EQ(byNameCopy->getInnerClipName(), "Open");
    EXPECT_EQ(byNameCopy->getInnerStartFrame(), 0);

    InnerActionFrame* byRange = InnerActionFrame::create();
    byRange->setInnerStartFrame(3);
    byRange->setInnerEndFrame(9);
    byRange->setInnerClipName("ignored");
    byRange->setPlayMode(Once);
    InnerActionFrame* byRangeCopy = byRange->clone();
    EXPECT_EQ(byRangeCopy->getInnerStartFrame(), 3);
    EXPECT_EQ(byRangeCopy->getInnerEndFrame(), 9);
    EXPECT_EQ(byRangeCopy->getInnerClipName(), "");
    EXPECT_EQ(byRangeCopy->getPlayMode(), Once);
}

// ---- Inner actions --------------------------------------------------------------------------------------

class InnerActionFrameTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        nested = kiln::Node::create();
        // Set before runAction, because the action takes the node's tag when it starts and the
        // frame later looks it up under that tag.
        nested->setTag(31);
        nested->retain();
        inner = ActionTimeline::create();
        inner->setDuration(40);
        inner->addClip({"Open", 4, 16, nullptr});
        nested->runAction(inner);

        outer = ActionTimeline::create();
        outer->setDuration(60);
        timeline = Timeline::create();
        // The timeline must belong to an action with a duration, which limits how long an inner
        // range may run.
        outer->addTimeline(timeline);
    }

    void TearDown() override
    {
        // Ends the inner action before the node is released.
        nested->stopAllActions();
        nested->release();
        FrameTest::TearDown();
    }

    // The frame at `index`, entered on the nested node.
    void enter(InnerActionFrame* frame, unsigned int index)
    {
        frame->setFrameIndex(index);
        timeline->addFrame(frame);
        timeline->setNode(nested);
        timeline->seekFrame(static_cast<int>(index));
    }

    kiln::Node* nested = nullptr;
    ActionTimeline* inner = nullptr;
    ActionTimeline* outer = nullptr;
    Timeline* timeline = nullptr;
};

TEST_F(InnerActionFrameTest, TheInnerRangeEndsNoLaterThanTheOuterTimeline)
{
    InnerActionFrame* frame = InnerActionFrame::create();
    frame->setPlayMode(Once);
    frame->setInnerEndFrame(30);
    // The outer action has 60 frames, so 10 remain after frame 50. The requested inner range of 0
    // to 30 is cut to 0 to 10.
    enter(frame, 50);
    EXPECT_TRUE(inner->isPlaying());
    EXPECT_EQ(inner->getStartFrame(), 0);
    EXPECT_EQ(inner->getEndFrame(), 10);
}

TEST_F(InnerActionFrameTest, ByNamePlaysTheWholeTimelineOrAClip)
{
    InnerActionFrame* whole = InnerActionFrame::create();
    whole->setPlayMode(Looping);
    whole->setEnterByName(true);
    // This reserved name selects the full inner duration, 0 to 40, without a clip of that name
    // being added.
    whole->setInnerClipName(WholeTimelineClipName);
    enter(whole, 0);
    EXPECT_EQ(inner->getStartFrame(), 0);
    EXPECT_EQ(inner->getEndFrame(), 40);

    InnerActionFrame* clip = InnerActionFrame::create();
    clip->setPlayMode(Once);
    clip->setEnterByName(true);
    clip->setInnerClipName("Open");
    enter(clip, 5);
    EXPECT_EQ(inner->getStartFrame(), 4);
    EXPECT_EQ(inner->getEndFrame(), 16);
}

TEST_F(InnerActionFrameTest, HoldFramePausesTheInnerActionThere)
{
    // Set playing first, so that the stopped state afterwards is the work of the frame. The frame
    // keeps its default play mode, which holds the single frame.
    inner->playFrom(0);
    InnerActionFrame* frame = InnerActionFrame::create();
    frame->setSingleFrame(12);
    enter(frame, 0);
    EXPECT_FALSE(inner->isPlaying());
    EXPECT_EQ(inner->getCurrentFrame(), 12);
}

TEST_F(InnerActionFrameTest, NoActionUnderTheNodesTagDoesNothing)
{
    // The action was started under tag 31 and keeps it, so the lookup under 99 finds nothing. The
    // range of 0 to 30 would otherwise start it.
    nested->setTag(99);
    InnerActionFrame* frame = InnerActionFrame::create();
    frame->setPlayMode(Once);
    frame->setInnerEndFrame(30);
    enter(frame, 0);
    EXPECT_FALSE(inner->isPlaying());
}

} // namespace
} // namespace kilnstudio::timeline::testing
