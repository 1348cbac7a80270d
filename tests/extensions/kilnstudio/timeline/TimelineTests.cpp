/*
 * Checks how a Timeline picks its current key frame, using RecordingFrames that log each enter
 * with the frame number they were given. seekFrame jumps straight to the key frame for a number,
 * while advanceToFrame walks there from the current one and also enters frames passed on the way
 * if they ask for it. Both then apply the progress within the span to the selected frame. The log
 * is shared by all frames of a test and only grows, so each expectation lists every enter since
 * the test began. Editing and cloning the frame list are covered at the end.
 */
#include "tests/extensions/kilnstudio/timeline/TimelineTestSupport.h"

namespace kilnstudio::timeline::testing
{
namespace
{

using ::testing::ElementsAre;

// The frames made here hold a pointer to entered, so the log has to live in the fixture and not in
// a helper's local variable.
class TimelineSearchTest : public TimelineTest
{
protected:
    // Key frames at the given frame numbers; the last one fires when passed when asked.
    Timeline* keyFrames(std::initializer_list<unsigned int> indexes, bool lastFiresWhenPassed = false)
    {
        Timeline* timeline = Timeline::create();
        std::size_t i = 0;
        for (unsigned int index : indexes)
        {
            // The position is counted only when the last frame should fire, since the right-hand
            // side is skipped otherwise. Nothing else reads i.
            const bool fires = lastFiresWhenPassed && ++i == indexes.size();
            timeline->addFrame(RecordingFrame::create(&entered, index, fires));
        }
        return timeline;
    }

    RecordingFrame* frameAt(Timeline* timeline, std::size_t position)
    {
        // The cast is valid for timelines made by keyFrames(), which adds nothing but
        // RecordingFrames.
        return static_cast<RecordingFrame*>(timeline->getFrames().at(position));
    }

    std::vector<Entered> entered;
};

TEST_F(TimelineSearchTest, OneKeyFrameSpansUpToItAndHoldsAfterIt)
{
    // With one key frame at 10 the span before it runs from 0 to 10, so frame 5 is at 5 / 10. From
    // 10 on there is no next key frame, and the zero-length span must give 0 without dividing by
    // it.
    Timeline* timeline = keyFrames({10});
    RecordingFrame* only = frameAt(timeline, 0);

    timeline->seekFrame(5);
    EXPECT_FLOAT_EQ(only->lastProgress, 0.5f); // span 0..10
    timeline->seekFrame(40);
    EXPECT_FLOAT_EQ(only->lastProgress, 0.0f); // at or after it: span length 0
    timeline->advanceToFrame(50);
    EXPECT_FLOAT_EQ(only->lastProgress, 0.0f);
    EXPECT_THAT(entered, ElementsAre(Entered{10, 5})); // still the same key frame: never entered again
}

TEST_F(TimelineSearchTest, SeekingWithinOneSpanEntersOnceAndProgressFollowsTheSpan)
{
    // Frames 12 and 25 both lie between the keys at 10 and 30, so only the first seek enters. The
    // second only updates the progress: (25 - 10) / (30 - 10) = 0.75.
    Timeline* timeline = keyFrames({0, 10, 30});
    timeline->seekFrame(12);
    timeline->seekFrame(25);
    EXPECT_THAT(entered, ElementsAre(Entered{10, 12}));
    EXPECT_FLOAT_EQ(frameAt(timeline, 1)->lastProgress, 0.75f);

    timeline->seekFrame(3);
    timeline->seekFrame(30);
    EXPECT_THAT(entered, ElementsAre(Entered{10, 12}, Entered{0, 3}, Entered{30, 30}));
}

// The key frame at 10 serves two spans, 0 to 10 and 10 to 20. Comparing key frames alone would
// miss the change from one to the other, so the start of the span counts as well.
TEST_F(TimelineSearchTest, JumpingBeforeTheFirstKeyFrameReentersIt)
{
    Timeline* timeline = keyFrames({10, 20});
    timeline->seekFrame(15); // current: 10
    timeline->seekFrame(2);  // before it: entered again although it is current
    timeline->seekFrame(4);  // still before it, the span starting at 0: not again
    EXPECT_THAT(entered, ElementsAre(Entered{10, 15}, Entered{10, 2}));
}

TEST_F(TimelineSearchTest, WalkEntersEachNewSpanAndWrapsRoundTheEnd)
{
    // Going to 25 enters 20 but not the passed 10, which does not fire when passed. Frame 5 lies
    // below the first key frame and enters it directly. The walk to 12 then passes 30, which fires
    // with its own number, and wraps round to 10.
    Timeline* timeline = keyFrames({10, 20, 30}, true);
    timeline->advanceToFrame(25);
    timeline->advanceToFrame(5);
    timeline->advanceToFrame(12);
    EXPECT_THAT(entered, ElementsAre(Entered{20, 25}, Entered{10, 5}, Entered{30, 30}, Entered{10, 12}));
}

TEST_F(TimelineSearchTest, WalkWithinTheSpanEntersNothingAndBelowTheFirstAlwaysEnters)
{
    // Frames 11 and 19 share a span and enter once. Frame 3 enters the first key frame again
    // although it is current, and 25 adds nothing because 20 is already current and has no
    // successor.
    Timeline* timeline = keyFrames({10, 20});
    timeline->advanceToFrame(11);
    timeline->advanceToFrame(19);
    timeline->advanceToFrame(3);
    timeline->advanceToFrame(20);
    timeline->advanceToFrame(25); // already on the last key frame
    EXPECT_THAT(entered, ElementsAre(Entered{10, 11}, Entered{10, 3}, Entered{20, 20}));
}

TEST_F(TimelineSearchTest, WalkPassingFramesEntersThoseThatFireWhenPassed)
{
    Timeline* timeline = Timeline::create();
    // Only the frames at 5 and 10 fire when passed. In the jump from 1 to 16 they are entered in
    // order and are given their own numbers, not 16.
    for (unsigned int index : {0u, 5u, 10u, 15u})
        timeline->addFrame(RecordingFrame::create(&entered, index, index == 5u || index == 10u));
    timeline->advanceToFrame(1);
    timeline->advanceToFrame(16);
    EXPECT_THAT(entered, ElementsAre(Entered{0, 1}, Entered{5, 5}, Entered{10, 10}, Entered{15, 15}));
}

TEST_F(TimelineSearchTest, UnsortedFramesNeitherHangNorCrash)
{
    // The search expects ascending frames, so for this order only termination and an upper bound
    // are checked. Four frames allow 4 + 1 enters for each of the two walks and one for the seek,
    // 11 in all.
    Timeline* timeline = keyFrames({20, 5, 30, 10});
    timeline->advanceToFrame(25);
    timeline->seekFrame(25);
    timeline->advanceToFrame(12);
    // Each walk enters at most every frame once and then the one it selects.
    EXPECT_LE(entered.size(), 2u * 5u + 1u);
}

TEST_F(TimelineSearchTest, AnEmptyTimelineIgnoresSeekAndAdvance)
{
    // With no frames there is nothing to select, so both calls must return before they index the
    // list.
    Timeline* timeline = Timeline::create();
    timeline->seekFrame(3);
    timeline->advanceToFrame(3);
    EXPECT_EQ(timeline->getActiveKeyFrame(), nullptr);
}

TEST_F(TimelineSearchTest, RemoveThenInsertKeepsTheOrderOfTheOthers)
{
    Timeline* timeline = keyFrames({0, 10, 20});
    // The frame can still be read after its removal, because create() autoreleased it and the pool
    // holds it until it is drained.
    Frame* middle = timeline->getFrames().at(1);
    RecordingFrame* replacement = RecordingFrame::create(&entered, 10);
    timeline->removeFrame(middle);
    EXPECT_EQ(middle->getTimeline(), nullptr);
    // The second argument is a position in the list, not a frame number. Position 1 puts the
    // replacement where the removed frame was, which keeps the frame numbers ascending.
    timeline->insertFrame(replacement, 1);
    ASSERT_EQ(timeline->getFrames().size(), 3u);
    EXPECT_EQ(timeline->getFrames().at(0)->getFrameIndex(), 0u);
    EXPECT_EQ(timeline->getFrames().at(1), replacement);
    EXPECT_EQ(timeline->getFrames().at(2)->getFrameIndex(), 20u);
    EXPECT_EQ(replacement->getTimeline(), timeline);

    // A frame not in the list only loses its timeline.
    RecordingFrame* stranger = RecordingFrame::create(&entered, 4);
    stranger->setTimeline(timeline);
    timeline->removeFrame(stranger);
    EXPECT_EQ(stranger->getTimeline(), nullptr);
    EXPECT_EQ(timeline->getFrames().size(), 3u);
}

TEST_F(TimelineSearchTest, CloneCopiesTagAndFramesWithoutActionOrNode)
{
    Timeline* timeline = keyFrames({0, 8});
    timeline->setActionTag(42);
    kiln::Node* node = kiln::Node::create();
    // The source is tied to a node before cloning, so the null node in the copy shows that the tie
    // was left behind and not that there was none.
    timeline->setNode(node);
    timeline->getFrames().at(1)->setEasingType(4);

    Timeline* copy = timeline->clone();
    EXPECT_EQ(copy->getActionTag(), 42);
    ASSERT_EQ(copy->getFrames().size(), 2u);
    EXPECT_NE(copy->getFrames().at(1), timeline->getFrames().at(1));
    EXPECT_EQ(copy->getFrames().at(1)->getFrameIndex(), 8u);
    EXPECT_EQ(copy->getFrames().at(1)->getEasingType(), 4);
    EXPECT_EQ(copy->getFrames().at(1)->getNode(), nullptr);
    // The copied frames must point to the new timeline, or they would still refer to the source
    // and to its state.
    EXPECT_EQ(copy->getFrames().at(1)->getTimeline(), copy);
    EXPECT_EQ(copy->getActionTimeline(), nullptr);
}

} // namespace
} // namespace kilnstudio::timeline::testing
