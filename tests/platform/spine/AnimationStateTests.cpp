/*
 * Plays the idle and wave animations of one loaded skeleton and checks two results: the poses left
 * on bones and slots, and the order in which a listener is called. The fixture builds a skeleton
 * and an animation state on the same loaded data, and its static listener turns each callback into
 * a line of text in heard. Tests start animations, move time on with step, then compare bone
 * values or the whole list of lines. Because the expected lists are exact, a callback that is
 * added, lost or moved fails the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/spine/SpineTestSupport.h"

namespace spine::testing
{
namespace
{

// The enumerator's value is the array index, with no range check, so names must keep the order of
// EventType counted from 0: a value of 4 gives "dispose".
const char* kindOf(EventType type)
{
    static const char* const names[] = {"start", "interrupt", "end", "complete", "dispose", "event"};
    return names[type];
}

class SpineAnimationStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointers below without checking them.
        ASSERT_TRUE(loaded.data) << loaded.error;
        skeleton = makeOwned<Skeleton>(__FILE__, __LINE__, loaded.data.get());
        stateData = makeOwned<AnimationStateData>(__FILE__, __LINE__, loaded.data.get());
        state = makeOwned<AnimationState>(__FILE__, __LINE__, stateData.get());
        // The listener is a static function and gets no fixture pointer, so the state carries one
        // as its renderer object. It has to be set before the first animation starts, or listen
        // would have no list to write to.
        state->setRendererObject(this);
        state->setListener(&SpineAnimationStateTest::listen);
    }

    static void listen(AnimationState* from, EventType type, TrackEntry* entry, Event* event)
    {
        auto* self = static_cast<SpineAnimationStateTest*>(from->getRendererObject());
        // Builds kind, track and animation name. A keyed event adds its name, int and string,
        // which gives lines such as "event 0 idle blink 3 eye"; the other kinds stop after the
        // animation name.
        std::string line = std::string(kindOf(type)) + " " + std::to_string(entry->getTrackIndex()) + " " +
                           entry->getAnimation()->getName().str();
        if (event != nullptr)
            line += " " + event->getData().getName().str() + " " + std::to_string(event->intValue) + " " +
                    event->stringValue.str();
        self->heard.push_back(line);
        if (self->onComplete && type == EventType_Complete)
        {
            // Cleared before the call below, so that a later completion, such as that of wave
            // itself, does not set wave again.
            self->onComplete = false;
            from->setAnimation(0, String("wave"), false);
        }
    }

    // Advances and poses, as a node does each frame.
    void step(float delta)
    {
        // The order matters: update moves the time on, apply writes the pose for that time into
        // the skeleton, and the world transforms are then computed from that pose.
        state->update(delta);
        state->apply(*skeleton);
        skeleton->updateWorldTransform();
    }

    // Dereferenced without a null check, so the name must be one that spinner.json has.
    Bone& bone(const char* name) { return *skeleton->findBone(String(name)); }
    Slot& slot(const char* name) { return *skeleton->findSlot(String(name)); }

    // Declared first and so destroyed last: the skeleton and the state data are built from raw
    // pointers to what it owns.
    LoadedSkeleton loaded{"spinner.json"};
    Owned<Skeleton> skeleton;
    Owned<AnimationStateData> stateData;
    Owned<AnimationState> state;
    std::vector<std::string> heard;
    bool onComplete = false;
};

TEST_F(SpineAnimationStateTest, KeysPoseTheSkeletonOverTime)
{
    ASSERT_NE(state->setAnimation(0, String("idle"), true), nullptr);
    step(0.25f);
    // The arm turns 90 degrees a second, so 0.25 s gives 22.5; after 0.85 s it is at 76.5.
    EXPECT_NEAR(bone("arm").rotation, 22.5f, 1e-4f);
    EXPECT_FLOAT_EQ(bone("torso").y, 8.0f); // stepped: held until the key at 0.5
    EXPECT_NEAR(slot("glow").getColor().a, 0.502f * 0.75f, 1e-3f);
    EXPECT_NE(slot("gem").getAttachment(), nullptr);
    step(0.25f);
    EXPECT_FLOAT_EQ(bone("torso").y, 12.0f);
    step(0.35f);
    EXPECT_EQ(slot("gem").getAttachment(), nullptr); // keyed away at 0.8
    EXPECT_NEAR(bone("arm").rotation, 76.5f, 1e-3f);
    // Looping: 1.1 is 0.1 into the second pass.
    step(0.25f);
    EXPECT_NEAR(bone("arm").rotation, 9.0f, 1e-3f);
    EXPECT_NE(slot("gem").getAttachment(), nullptr);
    // The steps add up to 1.1 in floating point and a whole pass is taken off, hence a tolerance
    // instead of an exact match.
    EXPECT_NEAR(state->getCurrent(0)->getAnimationTime(), 0.1f, 1e-5f);
}

TEST_F(SpineAnimationStateTest, ListenersHearEachKindInOrder)
{
    state->setAnimation(0, String("idle"), true);
    step(0.6f); // the blink key at 0.5, with the key's int and the event's string
    step(1.0f); // a loop completes; 0.6 into the second pass, the blink again
    state->setAnimation(0, String("wave"), false); // replaces the entry at once
    step(0.5f);
    step(0.5f); // complete only once for a non-looping entry
    // Clearing a track gives end and dispose but no interrupt, unlike replacing an entry, and the
    // lines arrive without another step.
    state->clearTrack(0);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "start 0 idle",
                         "event 0 idle blink 3 eye",
                         "complete 0 idle",
                         "event 0 idle blink 3 eye",
                         "interrupt 0 idle",
                         "end 0 idle",
                         "dispose 0 idle",
                         "start 0 wave",
                         "complete 0 wave",
                         "end 0 wave",
                         "dispose 0 wave",
                     }));
    EXPECT_EQ(state->getCurrent(0), nullptr);
    // With no entry on any track there is nothing to pose, and apply reports that by returning
    // false.
    EXPECT_FALSE(state->apply(*skeleton));
}

TEST_F(SpineAnimationStateTest, OneStepOverAKeyAndTheLoopEndKeepsTimeOrder)
{
    state->setAnimation(0, String("idle"), true);
    step(0.4f);
    step(1.2f); // past the blink at 0.5, the end at 1, and the blink again at 1.5
    EXPECT_EQ(heard, (std::vector<std::string>{"start 0 idle", "event 0 idle blink 3 eye", "complete 0 idle",
                                               "event 0 idle blink 3 eye"}));

    // A first step of more than a pass.
    heard.clear();
    state->setAnimation(0, String("idle"), true);
    // Lands exactly on the second blink, 0.5 into the second pass, so a key at the very time
    // reached must fire in this step. The entry from the first half is still current, which is why
    // its interrupt, end and dispose come first.
    step(1.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"interrupt 0 idle", "end 0 idle", "dispose 0 idle",
                                               "start 0 idle", "event 0 idle blink 3 eye", "complete 0 idle",
                                               "event 0 idle blink 3 eye"}));
}

TEST_F(SpineAnimationStateTest, AListenerMaySetTheNextAnimation)
{
    onComplete = true;
    state->setAnimation(0, String("idle"), false);
    // Reaches the end of idle, so listen calls setAnimation while the state is still reporting the
    // completion. The lines this causes must follow "complete 0 idle", and wave must not be
    // advanced by what is left of this step.
    step(1.0f);
    ASSERT_NE(state->getCurrent(0), nullptr);
    EXPECT_EQ(state->getCurrent(0)->getAnimation()->getName().str(), "wave");
    EXPECT_EQ(heard,
              (std::vector<std::string>{"start 0 idle", "event 0 idle blink 3 eye", "complete 0 idle",
                                        "interrupt 0 idle", "end 0 idle", "dispose 0 idle", "start 0 wave"}));
    // The new entry starts from its beginning.
    step(0.25f);
    EXPECT_NEAR(bone("torso").rotation, 15.0f, 1e-4f);
}

TEST_F(SpineAnimationStateTest, TracksLayerAndTimeScalesMultiply)
{
    state->setAnimation(0, String("idle"), true);
    TrackEntry* wave = state->setAnimation(1, String("wave"), true);
    ASSERT_NE(wave, nullptr);
    wave->setTimeScale(0.5f);
    state->setTimeScale(2.0f);
    // The state's scale applies to both tracks and the entry's scale on top of it: 0.125 x 2 =
    // 0.25 for idle, and 0.125 x 2 x 0.5 = 0.125 for wave.
    step(0.125f);
    // Track 0 at 0.25 s, track 1 at 0.125 s.
    EXPECT_NEAR(bone("arm").rotation, 22.5f, 1e-4f);
    EXPECT_NEAR(bone("torso").rotation, 7.5f, 1e-4f);
    EXPECT_NEAR(bone("arm").scaleX, 1.25f, 1e-4f);

    // A non-looping entry holds its last pose.
    state->setAnimation(1, String("wave"), false)->setTimeScale(1.0f);
    // The state still runs at double speed, so this is 10 s into an animation 0.5 s long.
    step(5.0f);
    EXPECT_NEAR(bone("arm").scaleX, 2.0f, 1e-4f);

    // Bad requests change nothing.
    EXPECT_EQ(state->setAnimation(0, String("dance"), true), nullptr);
    // The cast selects the overload that takes an animation pointer instead of a name.
    EXPECT_EQ(state->setAnimation(0, static_cast<Animation*>(nullptr), true), nullptr);
    EXPECT_EQ(state->setAnimation(100000, String("idle"), true), nullptr);
    EXPECT_EQ(state->getCurrent(0)->getAnimation()->getName().str(), "idle");
    // Asking for or clearing a track that was never used is allowed and has no effect.
    EXPECT_EQ(state->getCurrent(7), nullptr);
    state->clearTrack(7);
    state->clearTracks();
    EXPECT_EQ(state->getCurrent(1), nullptr);
}

} // namespace
} // namespace spine::testing
