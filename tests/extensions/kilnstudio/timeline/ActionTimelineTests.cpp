/*
 * Plays an ActionTimeline over a two-node tree and checks its frame counter, callbacks, clips and
 * copies. The fixture builds the tree, the action and one timeline holding a recording frame; a
 * typical test starts the action on the root, picks a range with one of the play calls and steps
 * it by multiples of the frame interval. The recording frame writes into entered, and callbacks
 * added through recordEndOf append to ends in the order they ran. Starting is what binds timelines
 * to nodes, so timelines and tags have to be in place before it. FrameEventTest puts a second
 * timeline, made of event frames, on the same fixture.
 */
#include "tests/extensions/kilnstudio/timeline/TimelineTestSupport.h"

namespace kilnstudio::timeline::testing
{
namespace
{

using ::testing::ElementsAre;

// A step of this length moves the counter one frame at speed 1. Longer steps are written as
// multiples, so 6 * Frame60 moves it six.
constexpr float Frame60 = 1.0f / 60.0f;

class ActionTimelineTest : public TimelineTest
{
protected:
    // The base fixture is set up before any node is created. The root and the action are retained
    // because the tests use them through raw pointers; the child and the recorder get no retain of
    // their own and hang on the tree and the action.
    void SetUp() override
    {
        TimelineTest::SetUp();
        root = taggedNode(1);
        root->retain();
        child = taggedNode(2);
        root->addChild(child);
        action = ActionTimeline::create();
        action->retain();
        action->setDuration(60);
        recorder = Timeline::create();
        // The same tag as child, which is how starting the action finds this timeline's node.
        recorder->setActionTag(2);
        // The frame is given the address of entered, so an empty vector later proves that it was
        // not applied.
        recorder->addFrame(RecordingFrame::create(&entered, 0));
        action->addTimeline(recorder);
    }

    // Gives back the two retains of SetUp while the base fixture is still up.
    void TearDown() override
    {
        action->release();
        root->release();
        TimelineTest::TearDown();
    }

    // Steps n frames of dt each, noting the counter after each.
    std::vector<int> stepFrames(int n, float dt = Frame60)
    {
        std::vector<int> counters;
        for (int i = 0; i < n; ++i)
        {
            action->step(dt);
            counters.push_back(action->getCurrentFrame());
        }
        return counters;
    }

    // Registers a callback that logs "key@frame", for example "end@60". The lambda keeps the key
    // as a string_view, which does not own its characters, so pass string literals or text that
    // outlives the action.
    void recordEndOf(int frame, std::string_view key)
    {
        action->addFrameEndCallback(frame, key,
                                    [this, frame, key]
                                    { ends.push_back(std::string(key) + "@" + std::to_string(frame)); });
    }

    kiln::Node* root = nullptr;
    kiln::Node* child = nullptr;
    ActionTimeline* action = nullptr;
    Timeline* recorder = nullptr;
    std::vector<Entered> entered;
    std::vector<std::string> ends;
};

TEST_F(ActionTimelineTest, StartBindsTimelinesByActionTagAndTakesTheTargetsTag)
{
    // Start copies this tag to the action. Inner action frames depend on that, since they look for
    // a nested action under the tag of their node.
    root->setTag(77);
    // A second node with tag 2, one level deeper, so that two nodes compete for the recorder.
    kiln::Node* later = taggedNode(2);
    child->addChild(later);
    action->startWithTarget(root);
    EXPECT_EQ(action->getTag(), 77);
    EXPECT_EQ(recorder->getFrames().at(0)->getNode(), later); // visited after the child: takes over
    EXPECT_FALSE(action->isDone());
    EXPECT_EQ(action->reverse(), nullptr);
    EXPECT_TRUE(entered.empty()); // binding applies no frame
}

TEST_F(ActionTimelineTest, NeverAdvancesWithoutDurationOrTimelines)
{
    action->startWithTarget(root);
    action->playFrom(0);
    // Set after playFrom, so the action is already playing when its duration drops to 0; the
    // counter still has to stay put.
    action->setDuration(0);
    EXPECT_THAT(stepFrames(3), ElementsAre(0, 0, 0));

    ActionTimeline* empty = ActionTimeline::create();
    empty->setDuration(60);
    empty->playFrom(0);
    // Half a second would be 30 frames. With a duration but no timelines the counter stays at 0.
    empty->step(0.5f);
    EXPECT_EQ(empty->getCurrentFrame(), 0);
}

TEST_F(ActionTimelineTest, CountsFramesAtTheFixedIntervalAndScaledBySpeed)
{
    action->startWithTarget(root);
    action->playFrom(0, false);
    EXPECT_THAT(stepFrames(3), ElementsAre(1, 2, 3));
    // The speed changes in mid-play and the counter carries on from 3, now two frames a step: 5,
    // then 7.
    action->setSpeed(2.0f);
    EXPECT_THAT(stepFrames(2), ElementsAre(5, 7));
    action->setSpeed(0.0f);
    EXPECT_THAT(stepFrames(2), ElementsAre(7, 7));
    // Half speed builds up 0.5 of an interval per step, so the first step leaves the counter at 7
    // and the second completes the interval and moves it to 8.
    action->setSpeed(0.5f);
    EXPECT_THAT(stepFrames(2), ElementsAre(7, 8)); // moves once a whole interval has passed
}

TEST_F(ActionTimelineTest, ANegativeSpeedRunsBelowTheStartFrame)
{
    action->startWithTarget(root);
    // Starting at 2 leaves room to cross both the start frame and zero. A negative speed is
    // neither clamped nor wrapped there: 2 goes to 1, 0, -1 and -2.
    action->playRange(2, 60, false);
    action->setSpeed(-1.0f);
    EXPECT_THAT(stepFrames(4), ElementsAre(1, 0, -1, -2));
}

TEST_F(ActionTimelineTest, LoopingRestartsAfterTheEndFrameWithoutRunningItsCallbacksAgain)
{
    recordEndOf(60, "end");
    action->startWithTarget(root);
    action->playFrom(0, true);
    // Sixty steps take the counter from 0 to 60, where the callback runs. Step 61 would pass the
    // end, so it goes back to the start frame, and the single entry in ends shows that the wrap
    // does not run the callback a second time.
    const std::vector<int> counters = stepFrames(61);
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(counters[i], i + 1) << "every step of one interval moves one frame";
    EXPECT_EQ(counters[60], 0);
    EXPECT_THAT(ends, ElementsAre("end@60"));
    EXPECT_TRUE(action->isPlaying());
}

TEST_F(ActionTimelineTest, CallbacksRunOnlyOnTheFrameTheCounterLandsOn)
{
    recordEndOf(59, "skipped");
    recordEndOf(60, "b");
    recordEndOf(60, "a");
    action->startWithTarget(root);
    // The third argument is the frame to begin at. One step of two intervals then goes from 58 to
    // 60 and passes 59 without landing on it, so "skipped" is not logged. Keys "b" and "a" are
    // registered in that order to show that the key decides, not the order of registration.
    action->playRange(0, 60, 58, false);
    action->step(2 * Frame60);
    EXPECT_EQ(action->getCurrentFrame(), 60);
    EXPECT_THAT(ends, ElementsAre("a@60", "b@60")); // in key order
}

TEST_F(ActionTimelineTest, ALoopStepSkippingTheEndFrameNeverReachesIt)
{
    recordEndOf(61, "end");
    action->setDuration(61);
    action->startWithTarget(root);
    action->playRange(0, 61, true);
    // Twenty steps of three frames reach 60. The next would be 63, past the end at 61, so a
    // looping action returns to 0 and frame 61 is never landed on.
    std::vector<int> counters = stepFrames(21, 3 * Frame60);
    EXPECT_EQ(counters[19], 60);
    EXPECT_EQ(counters[20], 0);
    EXPECT_TRUE(ends.empty());

    // The same steps without looping: the 21st is cut back from 63 to 61, so the counter does land
    // there and the callback runs. The 22nd finds the action stopped and changes nothing.
    action->playRange(0, 61, false);
    counters = stepFrames(22, 3 * Frame60);
    EXPECT_EQ(counters[20], 61);
    EXPECT_EQ(counters[21], 61);
    EXPECT_THAT(ends, ElementsAre("end@61"));
    EXPECT_FALSE(action->isPlaying());
}

TEST_F(ActionTimelineTest, ALongStepLandsExactlyOnTheEndFrameOnce)
{
    recordEndOf(60, "end");
    action->startWithTarget(root);
    action->playRange(0, 60, false);
    action->step(55 * Frame60);
    // 55 + 10 would be 65 and is held at 60. The third step comes after the action has finished,
    // so it must not run the callback again.
    action->step(10 * Frame60);
    action->step(10 * Frame60);
    EXPECT_EQ(action->getCurrentFrame(), 60);
    EXPECT_THAT(ends, ElementsAre("end@60"));
}

TEST_F(ActionTimelineTest, AnEndFrameBeyondTheDurationIsAccepted)
{
    action->startWithTarget(root);
    // The duration is 60, yet the counter passes it and reaches 80, because the range given to
    // playRange sets the limit.
    action->playRange(0, 90, false);
    action->step(80 * Frame60);
    EXPECT_EQ(action->getCurrentFrame(), 80);
}

TEST_F(ActionTimelineTest, PlayingWithoutATargetSetsTheCounterButAppliesNothing)
{
    action->playFrom(10);
    EXPECT_EQ(action->getCurrentFrame(), 10);
    EXPECT_TRUE(entered.empty());
    action->step(2 * Frame60); // advancing needs no target, but the timeline has no node yet
    EXPECT_EQ(action->getCurrentFrame(), 12);
}

TEST_F(ActionTimelineTest, SetCurrentFrameStaysWithinTheRange)
{
    action->playRange(10, 20, false);
    // 25 lies outside 10 to 20 and sends the counter to the start frame, not to the nearer end.
    action->setCurrentFrame(25);
    EXPECT_EQ(action->getCurrentFrame(), 10);
    action->setCurrentFrame(15);
    EXPECT_EQ(action->getCurrentFrame(), 15);
    // Pausing at a frame before the range moves the start down to 4 and leaves the end at 20.
    action->pauseAtFrame(4);
    EXPECT_EQ(action->getStartFrame(), 4);
    EXPECT_EQ(action->getEndFrame(), 20);
    EXPECT_FALSE(action->isPlaying());
}

TEST_F(ActionTimelineTest, TimelinesAreHeldOncePerTagInOrder)
{
    Timeline* second = Timeline::create();
    second->setActionTag(2);
    action->addTimeline(second);
    // Adding the same object twice keeps one entry, while two different timelines with the same
    // tag are both kept.
    action->addTimeline(second);
    ASSERT_EQ(action->getTimelines().size(), 2u);
    EXPECT_EQ(action->getTimelines().at(1), second);
    EXPECT_EQ(second->getActionTimeline(), action);

    action->removeTimeline(second);
    EXPECT_EQ(action->getTimelines().size(), 1u);
    // Removal also clears the link back to the action.
    EXPECT_EQ(second->getActionTimeline(), nullptr);
}

// ---- Frame events ---------------------------------------------------------------------------------------

class FrameEventTest : public ActionTimelineTest
{
protected:
    void addEvent(unsigned int frameIndex, std::string_view name)
    {
        EventFrame* frame = EventFrame::create();
        frame->setFrameIndex(frameIndex);
        frame->setEvent(name);
        events->addFrame(frame);
    }

    // Call this after the events are added and before playing. The timeline has to be in the
    // action before startWithTarget, or it would get no node and its events would stay silent.
    void start()
    {
        action->addTimeline(events);
        action->setFrameEventCallback(
            [this](Frame* frame)
            {
                // Logs the counter at the moment of the call, not the index of the frame, so an
                // event passed on the way shows where the step landed.
                fired.push_back(static_cast<EventFrame*>(frame)->getEvent() + "@" +
                                std::to_string(action->getCurrentFrame()));
            });
        action->startWithTarget(root);
    }

    // Runs while the fixture is constructed, before SetUp, so it cannot use the action; start()
    // joins the two.
    Timeline* events = []
    {
        Timeline* timeline = Timeline::create();
        timeline->setActionTag(2);
        return timeline;
    }();
    std::vector<std::string> fired;
};

TEST_F(FrameEventTest, EventsPassedInOneStepFireBeforeTheFrameEndCallbacks)
{
    addEvent(0, "zero");
    addEvent(3, "three");
    addEvent(5, "five");
    addEvent(8, "eight");
    action->addFrameEndCallback(6, "end", [this] { fired.push_back("end"); });
    start();
    action->playRange(0, 60, false);
    // "zero" has already fired in playRange, with the counter at 0. This step moves the counter to
    // 6 first, so events 3 and 5 both report 6; event 8 is not reached.
    action->step(6 * Frame60);
    EXPECT_THAT(fired, ElementsAre("zero@0", "three@6", "five@6", "end"));
}

TEST_F(FrameEventTest, EventsOutsideTheActionsRangeNeverFire)
{
    addEvent(2, "before");
    addEvent(30, "after");
    start();
    action->playRange(5, 20, false);
    action->step(20 * Frame60);
    // Jumping to 40 passes the event at 30, which still does not fire.
    action->pauseAtFrame(40);
    EXPECT_TRUE(fired.empty());
}

TEST_F(FrameEventTest, UnboundEventTimelinesFireNothing)
{
    addEvent(0, "lost");
    // No node in the tree has this tag, so the timeline stays without one.
    events->setActionTag(999);
    start();
    action->playFrom(0);
    action->step(3 * Frame60);
    EXPECT_TRUE(fired.empty());
}

// ---- Clips and copies -----------------------------------------------------------------------------------

TEST_F(ActionTimelineTest, ClipsPlayTheirRangeAndKeepTheFirstOfAName)
{
    int opened = 0;
    action->addClip({"Open", 10, 20, [&opened] { ++opened; }});
    // The name is taken, so this clip is dropped and the range stays 10 to 20.
    action->addClip({"Open", 0, 5, nullptr});
    ASSERT_TRUE(action->hasClip("Open"));
    EXPECT_EQ(action->getClip("Open").startFrame, 10);

    action->startWithTarget(root);
    action->playClip("Open", false);
    EXPECT_EQ(action->getCurrentFrame(), 10);
    // Ten steps reach the clip's end at 20 and run its callback; the two extra ones show that it
    // does not repeat.
    stepFrames(12);
    EXPECT_EQ(opened, 1);

    action->playClip("Missing", true); // nothing
    EXPECT_EQ(action->getStartFrame(), 10);
    EXPECT_FALSE(action->hasClip("Missing"));
    // An unknown name gives an empty clip, so use hasClip to tell it from a real one.
    EXPECT_EQ(action->getClip("Missing").name, "");
    EXPECT_EQ(action->getClip("Missing").endFrame, 0);

    action->removeClip("Open");
    EXPECT_FALSE(action->hasClip("Open"));
    action->playRange(10, 20, false);
    stepFrames(12);
    EXPECT_EQ(opened, 1); // its end callback went with it
}

TEST_F(ActionTimelineTest, AnEmptyClipEndCallbackKeepsTheEarlierRegistration)
{
    int earlier = 0;
    action->addClip({"Idle", 0, 4, nullptr});
    // Uses the clip's end frame and name, the same slot that a clip's own callback takes. Setting
    // an empty clip callback afterwards must leave this entry alone.
    action->addFrameEndCallback(4, "Idle", [&earlier] { ++earlier; });
    action->setClipEndCallback("Idle", nullptr);
    EXPECT_FALSE(action->getClip("Idle").onClipEnd);
    action->startWithTarget(root);
    action->playClip("Idle", false);
    stepFrames(5);
    EXPECT_EQ(earlier, 1);
}

TEST_F(ActionTimelineTest, CallbacksMayChangeTheRegistrationsWhileTheyRun)
{
    int second = 0;
    // "a" sorts before "b", so it removes both entries, its own included, before "b" has had its
    // turn. "b" still runs in this pass and is gone in the next.
    action->addFrameEndCallback(1, "a", [this] { action->removeFrameEndCallbacks(1); });
    action->addFrameEndCallback(1, "b", [&second] { ++second; });
    action->startWithTarget(root);
    action->playFrom(0, false);
    action->step(Frame60);
    EXPECT_EQ(second, 1); // this pass runs what there was
    action->playFrom(0, false);
    action->step(Frame60);
    EXPECT_EQ(second, 1);
}

TEST_F(ActionTimelineTest, ACloneHasTheTimelinesAndClipsButNotTheEventCallback)
{
    int closed = 0;
    int events = 0;
    action->setSpeed(1.5f);
    action->addClip({"Close", 0, 3, [&closed] { ++closed; }});
    // Adds 100 to make it stand out: had the copy taken this callback over, closed would end at
    // 101 and not 1.
    action->addFrameEndCallback(2, "other", [&closed] { closed += 100; });
    action->setFrameEventCallback([&events](Frame*) { ++events; });
    // The source is playing at frame 5, so the copy's stopped state and counter of 0 show that
    // playback state is not cloned.
    action->playFrom(5);

    ActionTimeline* copy = action->clone();
    EXPECT_EQ(copy->getDuration(), 60);
    EXPECT_FLOAT_EQ(copy->getSpeed(), 1.5f);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->getCurrentFrame(), 0);
    ASSERT_EQ(copy->getTimelines().size(), 1u);
    EXPECT_NE(copy->getTimelines().at(0), recorder);
    EXPECT_EQ(copy->getTimelines().at(0)->getActionTag(), 2);

    // Fires the event directly on the copy; the source's callback would have raised events to 1.
    copy->fireFrameEvent(nullptr);
    EXPECT_EQ(events, 0);
    // Back to one frame a step, so four steps pass the clip's end at 3.
    copy->setSpeed(1.0f);
    copy->startWithTarget(root);
    copy->playClip("Close", false);
    for (int i = 0; i < 4; ++i)
        copy->step(Frame60);
    EXPECT_EQ(closed, 1);
}

TEST_F(ActionTimelineTest, APlayableStartsFromZeroAndStopsByPausing)
{
    action->startWithTarget(root);
    kiln::PlayableProtocol* playable = action;
    playable->start();
    EXPECT_TRUE(action->isPlaying());
    EXPECT_EQ(action->getEndFrame(), 60);
    // Stopping through the protocol keeps the target, so the action remains bound to the root.
    playable->stop();
    EXPECT_FALSE(action->isPlaying());
    EXPECT_EQ(action->getTarget(), root);
}

} // namespace
} // namespace kilnstudio::timeline::testing
