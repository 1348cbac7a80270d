// The animation node: the state advanced by the frame time and the time scale, callbacks, per-entry
// callback records, the first draw's pose and updates only while visible.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "tests/extensions/spine/SpineNodeTestSupport.h"

namespace spine::testing
{
namespace
{

// Listener texts gather in `heard` in the order they arrive. Each test builds its own node, and
// the fixture that the listeners write to outlives the test body.
class SpineAnimationNodeTest : public SpineRecordingTest
{
protected:
    SpineAnimationNodeTest() : SpineRecordingTest(64) {}

    // Reads the local rotation in degrees, which applying an animation writes; world values such
    // as getA() follow only when the world transforms are computed. The skeleton must have a bone
    // named "arm".
    float armRotation(SkeletonAnimation& node)
    {
        return node.getSkeleton()->findBone(String("arm"))->rotation;
    }

    // Every callback of the node, into `heard`.
    void listenTo(SkeletonAnimation& node)
    {
        // The inner lambda copies the pointer `kind`, which stays valid because each call below
        // passes a string literal.
        auto record = [this](const char* kind)
        { return [this, kind](TrackEntry* entry) { heard.push_back(kind + (" " + name(entry))); }; };
        node.setStartListener(record("start"));
        node.setInterruptListener(record("interrupt"));
        node.setEndListener(record("end"));
        node.setDisposeListener(record("dispose"));
        node.setCompleteListener(record("complete"));
        node.setEventListener(
            [this](TrackEntry* entry, Event* event)
            { heard.push_back("event " + name(entry) + " " + event->getData().getName().str()); });
        node.setPreUpdateWorldTransformsListener([this](SkeletonAnimation*) { heard.push_back("pre"); });
        node.setPostUpdateWorldTransformsListener([this](SkeletonAnimation*) { heard.push_back("post"); });
    }
    static std::string name(TrackEntry* entry) { return entry->getAnimation()->getName().str(); }

    std::vector<std::string> heard;
};

TEST_F(SpineAnimationNodeTest, TheStateAdvancesByTheScaledFrameTime)
{
    auto node = makeNode();
    ASSERT_NE(node->setAnimation(0, "idle", true), nullptr);
    node->update(0.25f);
    EXPECT_NEAR(armRotation(*node), 22.5f, 1e-4f);
    node->setTimeScale(2.0f);
    node->update(0.125f);
    EXPECT_NEAR(armRotation(*node), 45.0f, 1e-4f);
    node->setTimeScale(0.0f);
    node->update(1.0f);
    EXPECT_NEAR(armRotation(*node), 45.0f, 1e-4f);
    // World transforms follow within the same update.
    EXPECT_NEAR(node->getSkeleton()->findBone(String("arm"))->getA(), 0.7071f, 1e-4f);
}

TEST_F(SpineAnimationNodeTest, AnUnknownAnimationIsLoggedAndChangesNothing)
{
    auto node = makeNode();
    TrackEntry* idle = node->setAnimation(0, "idle", true);
    // Capturing starts after the valid call, so the log holds only what the two refused calls
    // write. An unknown name and a negative track both give null and leave the running entry
    // current.
    kiln::ScopedLogCapture log;
    EXPECT_EQ(node->setAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(node->setAnimation(-1, "idle", true), nullptr);
    EXPECT_TRUE(log.contains("Spine: Animation not found: dance"));
    EXPECT_EQ(node->getState()->getCurrent(0), idle);
}

// The first 0.6 s pass the blink event and the next 0.6 s pass idle's end, each heard between that
// update's pre and post. setAnimation sends its callbacks itself: replacing idle gives interrupt,
// end, dispose and start with no further update.
TEST_F(SpineAnimationNodeTest, CallbacksHearTheStateInOrder)
{
    auto node = makeNode();
    listenTo(*node);
    node->setAnimation(0, "idle", false);
    node->update(0.6f);
    node->update(0.6f);
    node->setAnimation(0, "wave", true);
    EXPECT_EQ(heard, (std::vector<std::string>{"start idle", "pre", "event idle blink", "post", "pre",
                                               "complete idle", "post", "interrupt idle", "end idle",
                                               "dispose idle", "start wave"}));
}

TEST_F(SpineAnimationNodeTest, AnEntrysOwnRecordHearsItsEvents)
{
    auto node = makeNode();
    // The entry is given only this record's address, so the record must live until the entry is
    // disposed; clearTrack(0) does that while it is still in scope. Listeners left unset are
    // skipped, and for complete the node's listener is heard before the entry's own.
    TrackEntryListeners listeners;
    listeners.eventListener = [this](TrackEntry*, Event* event)
    { heard.push_back("own event " + std::to_string(event->intValue)); };
    listeners.completeListener = [this](TrackEntry* entry)
    { heard.push_back("own complete " + name(entry)); };
    listeners.disposeListener = [this](TrackEntry* entry) { heard.push_back("own dispose " + name(entry)); };
    TrackEntry* idle = node->setAnimation(0, "idle", false);
    idle->setRendererObject(&listeners);
    node->setCompleteListener([this](TrackEntry*) { heard.push_back("node complete"); });
    node->update(1.0f);
    node->getState()->clearTrack(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"own event 3", "node complete", "own complete idle",
                                               "own dispose idle"}));
}

TEST_F(SpineAnimationNodeTest, TheFirstDrawPosesAndInvisibleNodesCanWait)
{
    auto node = makeNode();
    node->setAnimation(0, "wave", false);
    node->getState()->getCurrent(0)->setTrackTime(0.25f);
    kiln::Renderer renderer;
    node->draw(&renderer, kiln::Mat4::IDENTITY, 0);
    // Drawn without any update: posed at the entry's time by the first draw.
    EXPECT_NEAR(node->getSkeleton()->findBone(String("torso"))->rotation, 15.0f, 1e-4f);
    // A second draw must not advance the state: the track time stays at 0.25.
    node->draw(&renderer, kiln::Mat4::IDENTITY, 0);
    EXPECT_NEAR(node->getState()->getCurrent(0)->getTrackTime(), 0.25f, 1e-6f);

    // Listening starts only here, so callbacks from setAnimation and the draws above cannot reach
    // `heard`.
    listenTo(*node);
    node->setUpdateOnlyIfVisible(true);
    node->setVisible(false);
    node->update(1.0f);
    EXPECT_NEAR(node->getState()->getCurrent(0)->getTrackTime(), 0.25f, 1e-6f);
    EXPECT_TRUE(heard.empty());
    node->setVisible(true);
    // The hidden second is not made up later: this update alone advances the entry and completes
    // the wave.
    node->update(1.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"pre", "complete wave", "post"}));
}

TEST_F(SpineAnimationNodeTest, OwnedDataGoesWithTheNode)
{
    // Read a second copy the node owns; the sanitizer's leak check sees it freed.
    SkeletonJson reader(skeleton.attachments.get());
    Owned<SkeletonData> data = reader.readSkeletonDataFile(String(spineFixture("spinner.json")));
    ASSERT_TRUE(data);
    // With `true` the node takes over the data, so the Owned pointer must release it first or it
    // would be freed twice.
    kiln::RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithData(data.release(), true));
    EXPECT_NE(node->setAnimation(0, "idle", true), nullptr);
    node->update(0.5f);
    drain();
    node = nullptr;
}

} // namespace
} // namespace spine::testing
