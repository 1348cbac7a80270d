/*
 * Tests the playback of named animations from a layout timeline: plays, loops, seeks, speeds,
 * tracks, events and completions, and then nested layouts driven by an outer timeline. A node's x
 * position is tweened so that it equals the current frame number, which lets a test read the
 * timeline's position from the node. Most tests step the animation by hand in sixtieths of a
 * second, so the number of steps equals the number of frames at speed 1. One test puts the node
 * into the scene and lets its component do the stepping.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/PropertyActions.h"
#include "engine/base/Log.h"
#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "extensions/kilnstudio/timeline/Frame.h"
#include "extensions/kilnstudio/timeline/Timeline.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/KilnStudio/Animation.h"
#include "framework/KilnStudio/InnerActionFrame.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/extensions/kilnstudio/timeline/TimelineTestSupport.h"

namespace QethGames::KilnStudio
{
namespace
{

using Kiln::AnimationComponent;
using Kiln::IAnimation;
using kiln::RefPtr;
using kilnstudio::timeline::ActionTimeline;
using kilnstudio::timeline::AnimationClip;
using kilnstudio::timeline::testing::taggedNode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One frame's duration in seconds. The timelines count in frames while IAnimation takes and
// returns seconds, so 30 frames read as 0.5.
constexpr float Frame60 = 1.0f / 60.0f;

// Times are seconds from the animation's own start, not from the start of the timeline. Leaving
// start and end at zero plays the whole animation.
IAnimation::Timeline Named(const std::string& name, float start = 0, float end = 0, float position = 0)
{
    return IAnimation::Timeline{start, end, position, name};
}

kilnstudio::timeline::PositionFrame* PositionAt(unsigned int frameIndex, float x)
{
    auto* frame = kilnstudio::timeline::PositionFrame::create();
    frame->setFrameIndex(frameIndex);
    frame->setPosition(kiln::Vec2(x, 0));
    return frame;
}

// The x of the node of the action tag shows the frame: 0 at frame 0, tweened to `last` at frame `last`.
kilnstudio::timeline::Timeline* FrameCounter(int actionTag, unsigned int last)
{
    // Two key frames are enough: the tween between x = 0 at frame 0 and x = last at frame last
    // passes through x = 75 at frame 75.
    auto* moves = kilnstudio::timeline::Timeline::create();
    moves->setActionTag(actionTag);
    moves->addFrame(PositionAt(0, 0));
    moves->addFrame(PositionAt(last, static_cast<float>(last)));
    return moves;
}

kilnstudio::timeline::EventFrame* EventAt(unsigned int frameIndex, const std::string& text)
{
    auto* frame = kilnstudio::timeline::EventFrame::create();
    frame->setFrameIndex(frameIndex);
    frame->setEvent(text);
    return frame;
}

void AddClip(ActionTimeline* timeline, const std::string& name, int start, int end)
{
    AnimationClip clip;
    clip.name = name;
    clip.startFrame = start;
    clip.endFrame = end;
    timeline->addClip(clip);
}

// A layout of a root (action tag 1) and a child (action tag 2) whose x shows the frame the timeline is
// at (x 0 at frame 0 tweened to 120 at frame 120), with events "ping" at 40 and "pong" at 100 and the
// animations Idle 0-30, Show 30-90, Long 30-120 and Hide 90-120.
class AnimationTest : public kiln::testing::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The fixture owns the root because most tests never add it to a scene. The child is a
        // plain pointer kept alive by the root.
        root.reset(taggedNode(1));
        child = taggedNode(2);
        root->addChild(child);
        timeline.reset(ActionTimeline::create());
        timeline->setDuration(120);
        timeline->addTimeline(FrameCounter(2, 120));
        auto* events = kilnstudio::timeline::Timeline::create();
        // The action tag ties a timeline to the node it animates, here the child.
        events->setActionTag(2);
        events->addFrame(EventAt(40, "ping"));
        events->addFrame(EventAt(100, "pong"));
        timeline->addTimeline(events);
        AddClip(timeline.get(), "Idle", 0, 30);
        AddClip(timeline.get(), "Show", 30, 90);
        AddClip(timeline.get(), "Long", 30, 120);
        AddClip(timeline.get(), "Hide", 90, 120);
        AttachAnimation(root.get(), timeline.get());
        const AnimationComponent* component = Kiln::GetComponent<AnimationComponent>(root.get());
        ASSERT_NE(component, nullptr);
        animation = component->GetAnimation();
    }

    // References to the animation, nodes and timeline are given up before the base fixture takes
    // the engine down.
    void TearDown() override
    {
        animation.reset();
        root = nullptr;
        timeline = nullptr;
        UITest::TearDown();
    }

    void Steps(int frames)
    {
        // Steps the animation directly. As long as the root is outside the running scene nothing
        // else advances it, so the counts are exact.
        for (int i = 0; i < frames; ++i)
            animation->Step(Frame60);
    }

    // A completion function that notes its name.
    IAnimation::Completion Note(const std::string& name)
    {
        return [this, name] { done.push_back(name); };
    }

    float Shown() const { return child->getPositionX(); }

    RefPtr<kiln::Node> root;
    kiln::Node* child = nullptr;
    RefPtr<ActionTimeline> timeline;
    std::shared_ptr<IAnimation> animation;
    std::vector<std::string> done;
};

TEST_F(AnimationTest, AttachingMakesTheComponentUnderItsKeyWithTheWholeTimeline)
{
    // The key is spelled as the Itanium C++ ABI writes the type's name, each part preceded by its
    // length. Renaming the class or moving its namespace would no longer match this literal.
    EXPECT_NE(root->getComponent("N9QethGames4Kiln18AnimationComponentE"), nullptr);
    EXPECT_TRUE(Kiln::HasAnimation(root.get(), "-- ALL --"));
    // The whole timeline is 120 frames, or 2 seconds, and Hide covers 90 to 120, or half a second.
    EXPECT_FLOAT_EQ(Kiln::GetAnimationDuration(root.get(), "-- ALL --"), 2.0f);
    EXPECT_FLOAT_EQ(Kiln::GetAnimationDuration(root.get(), "Hide"), 0.5f);
    EXPECT_FALSE(Kiln::HasAnimation(root.get(), "Missing"));
    EXPECT_FLOAT_EQ(Kiln::GetAnimationDuration(root.get(), "Missing"), 0.0f);

    // An authored "-- ALL --" is kept as it is.
    RefPtr<ActionTimeline> authored(ActionTimeline::create());
    authored->setDuration(120);
    AddClip(authored.get(), "-- ALL --", 10, 40);
    Animation own(authored.get(), root.get());
    // Frames 10 to 40 last 0.5 seconds. An entry overwritten with the full range would give 2.0.
    EXPECT_FLOAT_EQ(own.GetTimeline("-- ALL --")->end, 0.5f);

    kiln::ScopedLogCapture log;
    // A second attachment is refused rather than replacing the first, so pointers to the first
    // animation stay the current ones.
    AttachAnimation(root.get(), timeline.get());
    AttachAnimation(nullptr, timeline.get());
    AttachAnimation(root.get(), nullptr);
    EXPECT_TRUE(log.contains("ANIMATION: node \"\" has an animation already"));
    EXPECT_TRUE(log.contains("ANIMATION: null node or timeline refused"));
    EXPECT_EQ(Kiln::GetComponent<AnimationComponent>(root.get())->GetAnimation(), animation);
}

TEST_F(AnimationTest, FreeFunctionsOnANodeWithoutAnimationDoNothing)
{
    kiln::Node* plain = kiln::Node::create();
    EXPECT_FALSE(Kiln::HasAnimation(plain, "Show"));
    EXPECT_FLOAT_EQ(Kiln::GetAnimationDuration(plain, "Show"), 0.0f);
    Kiln::PlayAnimation(plain, "Show", false);
    // The callback is not run when there is nothing to play, so a caller must not wait for it on a
    // node without an animation.
    Kiln::PlayAnimationWithCallback(plain, "Show", Note("never"));
    Kiln::ShowAnimationEnd(plain, "Show");
    EXPECT_FALSE(Kiln::HasAnimation(nullptr, "Show"));
    EXPECT_THAT(done, IsEmpty());
}

TEST_F(AnimationTest, APlayRunsTheNamedAnimationOnceAndCompletesAtItsLastFrame)
{
    ASSERT_TRUE(animation->Play(0, Named("Show"), Note("show"), 1.0f));
    // Play shows the first frame at once, before any step.
    EXPECT_FLOAT_EQ(Shown(), 30.0f);
    EXPECT_EQ(animation->GetState(0), 1);
    Steps(59);
    EXPECT_FLOAT_EQ(Shown(), 89.0f);
    EXPECT_THAT(done, IsEmpty());
    // Show runs from 30 to 90, so the 60th step lands on the last frame, and completes in that
    // same step and not in one after it.
    Steps(1);
    EXPECT_FLOAT_EQ(Shown(), 90.0f);
    EXPECT_THAT(done, ElementsAre("show"));
    EXPECT_EQ(animation->GetState(0), 0);
    EXPECT_FALSE(animation->GetCurrent(0));
    // Further steps must neither move the node nor call the completion again.
    Steps(30);
    EXPECT_FLOAT_EQ(Shown(), 90.0f);
    EXPECT_THAT(done, ElementsAre("show"));
}

TEST_F(AnimationTest, AReplacedPlayNeverCompletesAndACompletionMayPlayAgain)
{
    ASSERT_TRUE(animation->Play(0, Named("Show"), Note("first"), 1.0f));
    Steps(10);
    // Replacing a play drops its completion silently. The new one starts again from frame 30 and
    // so needs the full 60 steps.
    ASSERT_TRUE(animation->Play(0, Named("Show"), Note("second"), 1.0f));
    Steps(60);
    EXPECT_THAT(done, ElementsAre("second"));

    // The completion chains Hide on the same track: it plays at once.
    ASSERT_TRUE(animation->Play(
        0, Named("Idle"),
        [this]
        {
            done.push_back("idle");
            // Playing from inside a completion works only if the finished play is cleared before
            // its completion is called. Clearing it afterwards would wipe out Hide.
            animation->Play(0, Named("Hide"), Note("hide"), 1.0f);
        },
        1.0f));
    Steps(30);
    EXPECT_THAT(done, ElementsAre("second", "idle"));
    EXPECT_EQ(animation->GetState(0), 1);
    EXPECT_EQ(animation->GetCurrent(0)->name, "Hide");
    // Hide stands on its first frame: the step that ended Idle does not advance it as well.
    EXPECT_FLOAT_EQ(Shown(), 90.0f);
    Steps(30);
    EXPECT_THAT(done, ElementsAre("second", "idle", "hide"));
}

TEST_F(AnimationTest, AnUnknownNameChangesNothing)
{
    ASSERT_TRUE(animation->Play(0, Named("Show"), Note("show"), 1.0f));
    Steps(10);
    EXPECT_FALSE(animation->Play(0, Named("Missing"), Note("missing"), 1.0f));
    EXPECT_FALSE(animation->PlayLooped(0, Named("Missing"), 1.0f));
    EXPECT_FALSE(animation->GotoAndStop(0, "Missing", 0.0f));
    EXPECT_FALSE(animation->GetTimeline("Missing"));
    EXPECT_EQ(animation->GetState(0), 1);
    // The failed calls left Show running with its completion, so 50 steps after the first 10
    // finish it on time.
    Steps(50);
    EXPECT_THAT(done, ElementsAre("show"));
}

TEST_F(AnimationTest, ALoopNeverCompletesUntilStoppedWhereItIs)
{
    Kiln::PlayAnimation(root.get(), "Idle", true);
    // A round is 31 steps: 30 to the end frame, one back to frame 0.
    Steps(75);
    EXPECT_EQ(animation->GetState(0), 1);
    // 75 steps are two rounds of 31 plus 13, which leaves the loop at frame 13.
    EXPECT_FLOAT_EQ(Shown(), 13.0f);
    const float reached = Shown();
    // Stopping holds the pose reached. It neither jumps to an end frame nor calls a completion.
    animation->Stop(0);
    EXPECT_EQ(animation->GetState(0), 0);
    Steps(10);
    EXPECT_FLOAT_EQ(Shown(), reached);
    EXPECT_THAT(done, IsEmpty());
}

TEST_F(AnimationTest, PauseResumeAndCommandsWithoutAPlay)
{
    // Commands on idle or never used tracks do nothing.
    for (std::size_t track : {0u, 7u})
    {
        // Track 0 is idle and track 7 has never been used. The commands must accept both, and the
        // queries must report state 0, speed 0 and no current play.
        animation->Pause(track);
        animation->Resume(track);
        animation->Stop(track);
        animation->SetSpeed(track, 3.0f);
        animation->GotoTime(track, 0.5f);
        EXPECT_EQ(animation->GetState(track), 0);
        EXPECT_FLOAT_EQ(animation->GetSpeed(track), 0.0f);
        EXPECT_FALSE(animation->GetCurrent(track));
    }
    Steps(10);
    EXPECT_FLOAT_EQ(Shown(), 0.0f);

    ASSERT_TRUE(animation->Play(0, Named("Show"), Note("show"), 1.0f));
    animation->Pause(0);
    // The states are 0 for idle, 1 for playing and 2 for paused.
    EXPECT_EQ(animation->GetState(0), 2);
    Steps(100);
    EXPECT_FLOAT_EQ(Shown(), 30.0f);
    animation->Resume(0);
    EXPECT_EQ(animation->GetState(0), 1);
    // The paused steps did not count, so the whole 60 frames still have to run.
    Steps(60);
    EXPECT_THAT(done, ElementsAre("show"));
}

TEST_F(AnimationTest, SpeedScalesTheStepsOfThePlay)
{
    ASSERT_TRUE(animation->Play(0, Named("Show"), Note("show"), 2.0f));
    EXPECT_FLOAT_EQ(animation->GetSpeed(0), 2.0f);
    // At speed 2 the 60 frames take 30 steps, so 29 are one too few.
    Steps(29);
    EXPECT_THAT(done, IsEmpty());
    Steps(1);
    EXPECT_THAT(done, ElementsAre("show"));

    ASSERT_TRUE(animation->Play(0, Named("Show"), Note("slow"), 1.0f));
    animation->SetSpeed(0, 0.5f);
    EXPECT_FLOAT_EQ(animation->GetSpeed(0), 0.5f);
    Steps(60);
    // 60 steps at half speed cover 30 frames, which is 0.5 seconds into Show.
    EXPECT_FLOAT_EQ(animation->GetCurrent(0)->position, 0.5f);
}

TEST_F(AnimationTest, TimelinesDescribeAnimationsAndRunningPlays)
{
    const std::optional<IAnimation::Timeline> show = animation->GetTimeline("Show");
    // Show starts at frame 30, yet its start reads 0 and its end 1: the times are relative to the
    // animation.
    ASSERT_TRUE(show);
    EXPECT_FLOAT_EQ(show->start, 0.0f);
    EXPECT_FLOAT_EQ(show->end, 1.0f);
    EXPECT_FLOAT_EQ(show->position, 0.0f);
    EXPECT_EQ(show->name, "Show");

    ASSERT_TRUE(animation->Play(0, Named("Show"), {}, 1.0f));
    Steps(15);
    const std::optional<IAnimation::Timeline> current = animation->GetCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_FLOAT_EQ(current->start, 0.0f);
    EXPECT_FLOAT_EQ(current->end, 1.0f);
    EXPECT_FLOAT_EQ(current->position, 0.25f);
    EXPECT_EQ(current->name, "Show");

    animation->GotoTime(0, 0.75f);
    EXPECT_FLOAT_EQ(animation->GetCurrent(0)->position, 0.75f);
    animation->GotoTime(0, 2.0f); // beyond the running range: ignored
    EXPECT_FLOAT_EQ(animation->GetCurrent(0)->position, 0.75f);
    Kiln::ShowAnimationEnd(root.get(), "Show");
    // The track still has a current play here. Showing the end this way moves the play, whereas
    // running into the end clears it.
    EXPECT_FLOAT_EQ(animation->GetCurrent(0)->position, 1.0f);
}

TEST_F(AnimationTest, GotoAndStopShowsAStillFrameAndEndsThePlay)
{
    ASSERT_TRUE(animation->Play(0, Named("Hide"), Note("hide"), 1.0f));
    // Half a second into Show is frame 30 + 30 = 60. The call ends Hide's play without its
    // completion.
    ASSERT_TRUE(animation->GotoAndStop(0, "Show", 0.5f));
    EXPECT_FLOAT_EQ(Shown(), 60.0f);
    EXPECT_EQ(animation->GetState(0), 0);
    Steps(60);
    EXPECT_FLOAT_EQ(Shown(), 60.0f);
    EXPECT_THAT(done, IsEmpty());

    // Whole frames given as seconds land on that frame.
    for (int frame : {1, 63, 89, 119})
    {
        // A frame number turned into seconds and back can land a hair below the whole number in
        // floating point, and cutting off the fraction would then show the frame before.
        ASSERT_TRUE(animation->GotoAndStop(0, "-- ALL --", Kiln::SecondsFromFrames(frame)));
        EXPECT_FLOAT_EQ(Shown(), static_cast<float>(frame));
    }
}

TEST_F(AnimationTest, APartOfAnAnimationCompletesOnlyWhenItReachesTheAnimationsLastFrame)
{
    struct Case
    {
        const char* name;
        bool completes;
    };
    // Both parts stop at frame 90. That is the last frame of Show, which completes and goes idle,
    // but Long runs on to 120, so its part is left paused with its completion not called.
    for (const Case& c : {Case{"Show", true}, Case{"Long", false}})
    {
        SCOPED_TRACE(c.name);
        done.clear();
        // 0.5 to 1.0 seconds from frame 30: frames 60 to 90, starting at 75.
        ASSERT_TRUE(animation->Play(0, Named(c.name, 0.5f, 1.0f, 0.75f), Note(c.name), 1.0f));
        EXPECT_FLOAT_EQ(Shown(), 75.0f);
        Steps(14);
        EXPECT_THAT(done, IsEmpty());
        // From 75 the 15th step reaches frame 90. The 16th checks that the play does not run past
        // the end of the part.
        Steps(2);
        EXPECT_FLOAT_EQ(Shown(), 90.0f);
        EXPECT_EQ(done.size(), c.completes ? 1u : 0u);
        EXPECT_EQ(animation->GetState(0), c.completes ? 0 : 2);
    }
}

TEST_F(AnimationTest, TracksAreIndependentCopiesMadeOnFirstUse)
{
    ASSERT_TRUE(animation->Play(3, Named("Show"), Note("track 3"), 1.0f));
    // Using track 3 must not make the tracks below it look busy.
    for (std::size_t unused : {1u, 2u, 4u})
        EXPECT_EQ(animation->GetState(unused), 0);
    EXPECT_EQ(animation->GetState(3), 1);
    EXPECT_EQ(animation->GetState(0), 0);

    // The same animation on two tracks, half a play apart: each completes its own.
    Steps(30);
    // Track 3 is at frame 60 when track 0 begins the same animation. After 30 more steps one is
    // done and the other half way, which a shared playhead could not give.
    ASSERT_TRUE(animation->Play(0, Named("Show"), Note("track 0"), 1.0f));
    Steps(30);
    EXPECT_THAT(done, ElementsAre("track 3"));
    EXPECT_EQ(animation->GetState(0), 1);
    EXPECT_FLOAT_EQ(animation->GetCurrent(0)->position, 0.5f);
    Steps(30);
    EXPECT_THAT(done, ElementsAre("track 3", "track 0"));

    // Track 0's timeline itself is left to track 0.
    ASSERT_TRUE(animation->PlayLooped(1, Named("Idle"), 1.0f));
    // The looping track 1 runs on a copy, so the timeline given to AttachAnimation stays still
    // once track 0 is done.
    EXPECT_FALSE(timeline->isPlaying());

    // A track made while track 0 plays Long ends Hide on the same last frame, and leaves Long running.
    done.clear();
    ASSERT_TRUE(animation->Play(0, Named("Long"), Note("long"), 1.0f));
    // Track 2 is first used while Long is under way, and both animations end at frame 120. If the
    // copy took over the completion waiting on that frame, Hide's end would also report Long.
    ASSERT_TRUE(animation->Play(2, Named("Hide"), Note("hide"), 1.0f));
    Steps(30);
    EXPECT_THAT(done, ElementsAre("hide"));
    EXPECT_EQ(animation->GetState(0), 1);
    Steps(60);
    EXPECT_THAT(done, ElementsAre("hide", "long"));
}

TEST_F(AnimationTest, EventsReachTheHandlersOfEveryTrack)
{
    // No handler: the events are ignored.
    ASSERT_TRUE(animation->Play(0, Named("Long"), {}, 1.0f));
    // The 90 steps pass both event frames, 40 and 100, without a handler to receive them.
    Steps(90);

    std::vector<std::string> events;
    animation->SetEventHandler(
        [&events](const IAnimation::Event& event)
        {
            events.push_back(event.name);
            return true;
        });
    ASSERT_TRUE(animation->Play(0, Named("Show"), {}, 1.0f));
    ASSERT_TRUE(animation->Play(2, Named("Hide"), {}, 1.0f)); // made later: copies track 0's handler
    // Both events fall on the 10th step, as 30 + 10 = 40 and 90 + 10 = 100. The order shows that
    // track 0 is stepped before track 2.
    Steps(60);
    EXPECT_THAT(events, ElementsAre("ping", "pong"));
}

TEST_F(AnimationTest, TheComponentStepsItsAnimationEveryFrameInTheRunningScene)
{
    // From here on the component does the stepping, driven by the scene's frames, and the test
    // makes no direct Step calls.
    scene->addChild(root.get());
    Kiln::PlayAnimationWithCallback(root.get(), "Hide", Note("hide"));
    for (int i = 0; i < 29; ++i)
        frame();
    EXPECT_THAT(done, IsEmpty());
    // Hide is 30 frames long. The second frame allows for the end showing one frame later than by
    // hand.
    frame();
    frame();
    EXPECT_THAT(done, ElementsAre("hide"));

    // A loop on another track through the free functions.
    Kiln::PlayAnimationOnTrack(1, root.get(), "Idle", true);
    EXPECT_EQ(animation->GetState(1), 1);
}

// ---- Nested layouts -------------------------------------------------------------------------------------

// A nested layout under the root (action tag 3) with its own animation Spin 0-20 and a frame counter
// in its x; the outer timeline drives it through inner-action key frames.
class InnerActionTest : public AnimationTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, as it makes the root that the nested layout hangs under.
        AnimationTest::SetUp();
        nested = taggedNode(3);
        root->addChild(nested);
        nestedChild = taggedNode(4);
        nested->addChild(nestedChild);
        RefPtr<ActionTimeline> inner(ActionTimeline::create());
        inner->setDuration(100);
        inner->addTimeline(FrameCounter(4, 100));
        AddClip(inner.get(), "Spin", 0, 20);
        // The nested node gets a component and animation of its own. The outer timeline gives it
        // commands but does not step it.
        AttachAnimation(nested, inner.get());
        nestedAnimation = Kiln::GetComponent<AnimationComponent>(nested)->GetAnimation();
    }

    static kilnstudio::timeline::InnerActionFrame* Inner(unsigned int at, int mode, const std::string& name,
                                                         int single = 0)
    {
        auto* frame = kilnstudio::timeline::InnerActionFrame::create();
        frame->setFrameIndex(at);
        frame->setPlayMode(mode);
        frame->setSingleFrame(single);
        // The inner range is always 5 to 15, so a frame with an empty name tells its target a
        // range and nothing to look up.
        frame->setEnterByName(!name.empty());
        frame->setInnerClipName(name);
        frame->setInnerStartFrame(5);
        frame->setInnerEndFrame(15);
        return frame;
    }

    // A fresh outer animation of the root whose only timeline holds the frames for the nested node.
    std::shared_ptr<IAnimation> Outer(std::vector<kilnstudio::timeline::Frame*> frames)
    {
        // The key frames must be in the timeline before the Animation is constructed, since that
        // is when they are exchanged for the framework's kind. It is built directly because the
        // root already has an attached animation.
        RefPtr<ActionTimeline> outer(ActionTimeline::create());
        outer->setDuration(60);
        auto* keys = kilnstudio::timeline::Timeline::create();
        keys->setActionTag(3);
        for (kilnstudio::timeline::Frame* frame : frames)
            keys->addFrame(frame);
        outer->addTimeline(keys);
        outerTimeline = outer;
        return std::make_shared<Animation>(outer.get(), root.get());
    }

    float NestedShown() const { return nestedChild->getPositionX(); }

    kiln::Node* nested = nullptr;
    kiln::Node* nestedChild = nullptr;
    std::shared_ptr<IAnimation> nestedAnimation;
    RefPtr<ActionTimeline> outerTimeline;
};

TEST_F(InnerActionTest, EngineFramesBecomeTheFrameworksAlsoInCopies)
{
    std::shared_ptr<IAnimation> outer = Outer({Inner(0, 2, "", 7), Inner(10, 1, "Spin")});
    const auto& frames = outerTimeline->getTimelines().at(0)->getFrames();
    ASSERT_EQ(frames.size(), 2u);
    for (kilnstudio::timeline::Frame* frame : frames)
    {
        // The exchange keeps the position in the list, the target node, the owning timeline and
        // the settings. Losing the node or timeline would leave the frame with nothing to act on.
        auto* replaced = dynamic_cast<InnerActionFrame*>(frame);
        ASSERT_NE(replaced, nullptr);
        EXPECT_EQ(replaced->getNode(), nested);
        EXPECT_EQ(replaced->getTimeline(), outerTimeline->getTimelines().at(0));
    }
    const auto* named = static_cast<InnerActionFrame*>(frames.at(1));
    EXPECT_EQ(named->getFrameIndex(), 10u);
    EXPECT_EQ(named->getPlayMode(), 1);
    EXPECT_TRUE(named->isEnterByName());
    EXPECT_EQ(named->getInnerClipName(), "Spin");
    const auto* single = static_cast<InnerActionFrame*>(frames.at(0));
    EXPECT_EQ(single->getSingleFrame(), 7);
    EXPECT_FALSE(single->isEnterByName());
    EXPECT_EQ(single->getInnerStartFrame(), 5);
    EXPECT_EQ(single->getInnerEndFrame(), 15);

    // Cloning has to keep the framework's type as well as the data, because tracks other than 0
    // play copies of the timeline.
    RefPtr<kilnstudio::timeline::Frame> copy(frames.at(1)->clone());
    const auto* copied = dynamic_cast<InnerActionFrame*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getInnerClipName(), "Spin");
    EXPECT_EQ(copied->getFrameIndex(), 10u);
}

TEST_F(InnerActionTest, FramesPlayOnTheNestedNodesAnimationByMode)
{
    std::shared_ptr<IAnimation> outer =
        Outer({Inner(0, 2, "", 63), Inner(10, 1, "Spin"), Inner(40, 0, "Spin"), Inner(50, 1, "")});
    // Entering frame 0 takes effect within Play, so the nested layout is already at its frame 63
    // before any step.
    ASSERT_TRUE(outer->Play(0, Named("-- ALL --"), {}, 1.0f));
    // Frame 0: the nested layout shows its frame 63, still.
    EXPECT_FLOAT_EQ(NestedShown(), 63.0f);
    EXPECT_EQ(nestedAnimation->GetState(0), 0);

    // Neither animation advances the other, so both are stepped, the outer one first so that a
    // play it starts moves in the same round.
    auto stepBoth = [&](int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            outer->Step(Frame60);
            nestedAnimation->Step(Frame60);
        }
    };
    stepBoth(10); // frame 10: Spin once
    EXPECT_EQ(nestedAnimation->GetCurrent(0)->name, "Spin");
    EXPECT_EQ(nestedAnimation->GetState(0), 1);
    // Spin lasts 20 frames, so after 25 more rounds a single play is over while the outer timeline
    // is at 35.
    stepBoth(25);
    EXPECT_EQ(nestedAnimation->GetState(0), 0);
    stepBoth(5); // frame 40: Spin looped
    // Passes outer frame 50 and the outer end at 60. The nested loop belongs to the nested
    // animation and survives both, and a play once would have ended after 20 frames.
    stepBoth(40);
    EXPECT_EQ(nestedAnimation->GetState(0), 1);
    // Frame 50 gives a range and no name: the loop goes on.
    EXPECT_EQ(nestedAnimation->GetCurrent(0)->name, "Spin");
}

TEST_F(InnerActionTest, ANestedTimelineRunningAsAnActionIsTakenOver)
{
    kiln::Node* project = taggedNode(5);
    project->setTag(5);
    nested->addChild(project);
    RefPtr<ActionTimeline> inner(ActionTimeline::create());
    inner->setDuration(30);
    AddClip(inner.get(), "Pulse", 0, 30);
    // Run as an action, the timeline can be found under the node's own tag, and that is how the
    // takeover recognises it.
    project->runAction(inner.get());
    ASSERT_EQ(project->getActionByTag(5), inner.get());

    AttachInnerTimeline(project);
    // The action has to stop when the component takes the timeline, or two drivers would advance
    // the same timeline.
    EXPECT_EQ(project->getActionByTag(5), nullptr);
    EXPECT_TRUE(Kiln::HasAnimation(project, "Pulse"));

    // Without a tag, or running something else, a node is left alone.
    kiln::Node* untagged = taggedNode(6);
    RefPtr<ActionTimeline> other(ActionTimeline::create());
    untagged->runAction(other.get());
    AttachInnerTimeline(untagged);
    kiln::Node* moving = kiln::Node::create();
    moving->setTag(8);
    // This node has a tag and an action under the same tag, but the action is no timeline. It must
    // keep running, so the lookup has to check the type as well as the tag.
    moving->runAction(kiln::MoveBy::create(1.0f, kiln::Vec2(1, 1)))->setTag(8);
    AttachInnerTimeline(moving);
    AttachInnerTimeline(nullptr);
    EXPECT_EQ(Kiln::GetComponent<AnimationComponent>(untagged), nullptr);
    EXPECT_EQ(Kiln::GetComponent<AnimationComponent>(moving), nullptr);
    EXPECT_NE(moving->getActionByTag(8), nullptr);
}

} // namespace
} // namespace QethGames::KilnStudio
