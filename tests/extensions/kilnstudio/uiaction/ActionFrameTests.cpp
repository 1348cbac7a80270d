/*
 * Checks the actions that the move, scale, rotation, tint and fade frames build for one node. A
 * frame holds a target value and an easing type, and getAction turns them into an interval action
 * of the given duration. The tests start that action on a node, set it to a fraction of its
 * duration and read the node back. Rotation alone also looks at the preceding frame, and easing
 * wraps the action only if its type is known and, for a custom curve, has enough values.
 */
#include "extensions/kilnstudio/uiaction/ActionFrame.h"

#include <string>
#include <vector>

#include "engine/2d/ActionEase.h"
#include "engine/2d/PropertyActions.h"
#include "engine/2d/TweenFunction.h"
#include "engine/base/Log.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace
{
using namespace kiln;
using kiln::testing::SceneGraphTest;
using kilnstudio::ActionFadeFrame;
using kilnstudio::ActionFrame;
using kilnstudio::ActionMoveFrame;
using kilnstudio::ActionRotationFrame;
using kilnstudio::ActionScaleFrame;
using kilnstudio::ActionTintFrame;

// The node is shared by all actions of one test and keeps what earlier ones did to it. Tests that
// depend on a start value set it again before each run.
class ActionFrameTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        // create() returns an autoreleased node, and the RefPtr holds a reference of its own so
        // that the node lasts for the whole test.
        node = RefPtr<Node>(Node::create());
    }
    void TearDown() override
    {
        // The node is released before the base class takes the scene graph down.
        node = nullptr;
        SceneGraphTest::TearDown();
    }

    // Starts the frame's action on the node and sets it to the point `time` of its duration.
    void runTo(ActionInterval* action, float time)
    {
        // A failed ASSERT leaves only this helper, not the calling test, so the caller goes on
        // with an unchanged node.
        ASSERT_NE(action, nullptr);
        // The action takes its start values from the node at this moment, so the node must be
        // prepared before runTo is called. The time is a fraction from 0 to 1, not seconds.
        action->startWithTarget(node.get());
        action->update(time);
    }

    RefPtr<Node> node;
};

template <class Frame> RefPtr<Frame> makeFrame()
{
    // adopt() takes over the reference that new created. Wrapping the pointer in the ordinary way
    // would add a second one and leak the frame.
    return RefPtr<Frame>::adopt(new Frame());
}

TEST_F(ActionFrameTest, NewFramesHaveTheirKindAndNeutralTargets)
{
    // Every property starts away from its neutral value, otherwise an action that did nothing
    // would pass the checks at the end.
    node->setPosition(5, 6);
    node->setScale(2.0f, 3.0f);
    node->setRotation(45.0f);
    node->setColor(Color3B(0, 0, 0));
    node->setOpacity(0);

    const auto move = makeFrame<ActionMoveFrame>();
    const auto scale = makeFrame<ActionScaleFrame>();
    const auto rotation = makeFrame<ActionRotationFrame>();
    const auto tint = makeFrame<ActionTintFrame>();
    const auto fade = makeFrame<ActionFadeFrame>();
    EXPECT_EQ(move->getFrameType(), ActionFrame::MOVE);
    EXPECT_EQ(scale->getFrameType(), ActionFrame::SCALE);
    EXPECT_EQ(rotation->getFrameType(), ActionFrame::ROTATION);
    EXPECT_EQ(tint->getFrameType(), ActionFrame::TINT);
    EXPECT_EQ(fade->getFrameType(), ActionFrame::FADE);
    for (ActionFrame* frame :
         std::vector<ActionFrame*>{move.get(), scale.get(), rotation.get(), tint.get(), fade.get()})
    {
        EXPECT_EQ(frame->getFrameIndex(), 0);
        EXPECT_EQ(frame->getEasingType(), 0);
        EXPECT_TRUE(frame->getEasingParams().empty());
        // The duration is 2 s, but the 1.0 passed to runTo is the end of the action and not its
        // middle. Each of the five actions changes its own property, so they can run one after the
        // other on the same node.
        ActionInterval* action = frame->getAction(2.0f);
        ASSERT_NE(action, nullptr);
        EXPECT_FLOAT_EQ(action->getDuration(), 2.0f);
        runTo(action, 1.0f);
    }
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 0.0f);
    EXPECT_EQ(node->getColor(), Color3B::WHITE);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionFrameTest, FramesMoveTheNodeToTheirValues)
{
    const auto move = makeFrame<ActionMoveFrame>();
    move->setPosition(Vec2(30, 40));
    runTo(move->getAction(1.0f), 1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(30, 40));

    const auto scale = makeFrame<ActionScaleFrame>();
    scale->setScaleX(2.0f);
    scale->setScaleY(0.5f);
    runTo(scale->getAction(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);

    const auto tint = makeFrame<ActionTintFrame>();
    tint->setColor(Color3B(10, 20, 30));
    runTo(tint->getAction(1.0f), 1.0f);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));

    const auto fade = makeFrame<ActionFadeFrame>();
    fade->setOpacity(128);
    // The frame stores the opacity as a number wider than a byte. It is limited only when the
    // action is built, so 1000 becomes 255 and -5 becomes 0 below and neither wraps round.
    EXPECT_EQ(fade->getOpacity(), 128.0f);
    runTo(fade->getAction(1.0f), 1.0f);
    EXPECT_EQ(node->getOpacity(), 128);

    // An opacity outside the byte range fades to its nearest end.
    fade->setOpacity(1000);
    runTo(fade->getAction(1.0f), 1.0f);
    EXPECT_EQ(node->getOpacity(), 255);
    fade->setOpacity(-5);
    runTo(fade->getAction(1.0f), 1.0f);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionFrameTest, ARotationAfterASourceFrameTurnsByTheDifference)
{
    const auto source = makeFrame<ActionRotationFrame>();
    source->setRotation(30.0f);
    const auto frame = makeFrame<ActionRotationFrame>();
    frame->setRotation(90.0f);

    node->setRotation(10.0f);
    // With a rotation frame as source the action turns by 90 - 30 = 60 degrees from wherever the
    // node is, so 10 becomes 70. Without one it turns to 90 whatever the start.
    ActionInterval* relative = frame->getAction(1.0f, source.get());
    EXPECT_NE(dynamic_cast<RotateBy*>(relative), nullptr);
    runTo(relative, 1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 70.0f);

    // The turn above left the node at 70, so the start angle is set again. It must differ from 90,
    // or the absolute turn would not show.
    node->setRotation(10.0f);
    runTo(frame->getAction(1.0f, nullptr), 1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);

    // A source of another kind has no rotation to start from: the absolute one.
    const auto move = makeFrame<ActionMoveFrame>();
    node->setRotation(10.0f);
    ActionInterval* absolute = frame->getAction(1.0f, move.get());
    EXPECT_NE(dynamic_cast<RotateTo*>(absolute), nullptr);
    runTo(absolute, 1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);

    // Other kinds ignore the source.
    move->setPosition(Vec2(3, 4));
    runTo(move->getAction(1.0f, source.get()), 1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
}

// Runs each easing type over a move from 0 to 100, so that x divided by 100 is the value of the
// curve. Type 4 at 0.3, for example, gives 0.3 squared, 0.09, and so x = 9. Types without a curve
// must return the bare MoveTo.
TEST_F(ActionFrameTest, EveryEasingTypeShapesTheMoveByItsCurve)
{
    namespace tf = tweenfunc;
    struct Case
    {
        int type;
        // A plain function pointer, so the elastic rows, which need a fixed period of 0.3, use
        // lambdas without captures.
        float (*curve)(float);
        // True if the action must come wrapped in an ActionEase. The positions alone could not
        // tell a bare move from one wrapped in a linear ease.
        bool wrapped;
    };
    const Case cases[] = {
        {0, tf::linear, false},
        {1, tf::sineEaseIn, true},
        {2, tf::sineEaseOut, true},
        {3, tf::sineEaseInOut, true},
        {4, tf::quadEaseIn, true},
        {5, tf::quadEaseOut, true},
        {6, tf::quadEaseInOut, true},
        {7, tf::cubicEaseIn, true},
        {8, tf::cubicEaseOut, true},
        {9, tf::cubicEaseInOut, true},
        {10, tf::quartEaseIn, true},
        {11, tf::quadEaseOut, true},
        {12, tf::quartEaseInOut, true},
        {13, tf::quintEaseIn, true},
        {14, tf::quintEaseOut, true},
        {15, tf::quintEaseInOut, true},
        {16, tf::expoEaseIn, true},
        {17, tf::expoEaseOut, true},
        {18, tf::expoEaseInOut, true},
        {19, tf::circEaseIn, true},
        {20, tf::circEaseOut, true},
        {21, tf::circEaseInOut, true},
        {22, [](float t) { return tf::elasticEaseIn(t, 0.3f); }, true},
        {23, [](float t) { return tf::elasticEaseOut(t, 0.3f); }, true},
        {24, [](float t) { return tf::elasticEaseInOut(t, 0.3f); }, true},
        {25, tf::backEaseIn, true},
        {26, tf::backEaseOut, true},
        {27, tf::backEaseInOut, true},
        {28, tf::bounceEaseIn, true},
        {29, tf::bounceEaseOut, true},
        {30, tf::bounceEaseInOut, true},
        {31, tf::linear, false},
        {-2, tf::linear, false},
        // A curve without its four control values.
        {-1, tf::linear, false},
    };
    for (const Case& c : cases)
    {
        const auto frame = makeFrame<ActionMoveFrame>();
        frame->setPosition(Vec2(100, 0));
        frame->setEasingType(c.type);
        ActionInterval* action = frame->getAction(1.0f);
        if (c.wrapped)
            EXPECT_NE(dynamic_cast<ActionEase*>(action), nullptr) << "type " << c.type;
        else
            EXPECT_NE(dynamic_cast<MoveTo*>(action), nullptr) << "type " << c.type << " stays unwrapped";
        for (float t : {0.0f, 0.3f, 0.7f, 1.0f})
        {
            // The same action is started again for each t and takes its start from the node.
            // Without the reset it would begin where the previous run ended.
            node->setPosition(0, 0);
            runTo(action, t);
            EXPECT_NEAR(node->getPositionX(), 100.0f * c.curve(t), 1e-3f) << "type " << c.type << " at " << t;
        }
    }
}

TEST_F(ActionFrameTest, ACurveTakesItsFirstFourValues)
{
    const auto frame = makeFrame<ActionMoveFrame>();
    frame->setPosition(Vec2(100, 0));
    frame->setEasingType(-1);
    // All five values are stored, and only the first four are used when the action is built. The
    // fifth would distort the curve if it were read.
    frame->setEasingParams({0.0f, 0.9f, 0.1f, 1.0f, 7.0f});
    ASSERT_EQ(frame->getEasingParams().size(), 5u);
    ActionInterval* action = frame->getAction(1.0f);
    EXPECT_NE(dynamic_cast<EaseBezierAction*>(action), nullptr);
    runTo(action, 0.25f);
    EXPECT_NEAR(node->getPositionX(), 100.0f * tweenfunc::bezierAt(0.0f, 0.9f, 0.1f, 1.0f, 0.25f), 1e-3f);

    // Three values can't describe the curve, so the move falls back to linear although the type is
    // still -1. A quarter of the way to 100 is then 25.
    frame->setEasingParams({0.0f, 0.9f, 0.1f});
    action = frame->getAction(1.0f);
    EXPECT_NE(dynamic_cast<MoveTo*>(action), nullptr) << "three values: linear";
    // The curve above has moved the node, and the linear check needs a start at 0.
    node->setPosition(0, 0);
    runTo(action, 0.25f);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-4f);
}

TEST_F(ActionFrameTest, APlainFrameHasNoActionAndSaysSo)
{
    ScopedLogCapture log;
    // The base class can be created on its own but has no property to animate, so it returns null
    // and logs a message where the derived kinds return an action.
    const auto frame = RefPtr<ActionFrame>::adopt(new ActionFrame());
    EXPECT_EQ(frame->getAction(1.0f), nullptr);
    // This compares the complete log, so it has to come before the next getAction call, which
    // could add a line.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Need a definition of <getAction> for ActionFrame"});
    EXPECT_EQ(frame->getAction(1.0f, frame.get()), nullptr);
    frame->setEasingType(5);
    // Easing passes a null action through even when a known type is set, so a frame without an
    // action does not fail at this step.
    EXPECT_EQ(frame->applyEasing(nullptr), nullptr);
}

} // namespace
