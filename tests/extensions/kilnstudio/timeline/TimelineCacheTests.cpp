/*
 * Builds small layout documents with LayoutDocumentBuilder, turns them into ActionTimelines
 * through TimelineCache and compares the result with what was stored. buildAction parses the bytes
 * it is given, while createActionFromBuffer and loadActionFromBuffer also take a name under which
 * a parsed action is kept for later requests. The cache is shared by the whole process, so tests
 * that use named calls take a fresh name for each new document. Two tests go on to play the loaded
 * actions on tagged nodes, which checks the path from stored bytes to node properties. The JSON
 * entry point is covered last and yields duration and speed only.
 */
#include "engine/base/Log.h"
#include "extensions/kilnstudio/timeline/TimelineCache.h"
#include "tests/extensions/kilnstudio/timeline/LayoutDocumentBuilder.h"
#include "tests/extensions/kilnstudio/timeline/TimelineTestSupport.h"

namespace kilnstudio::timeline::testing
{
namespace
{

using ::testing::ElementsAre;

// GoogleTest makes a new fixture for each test, so document starts empty every time, while the
// cache and s_counter carry over from test to test.
class TimelineCacheTest : public TimelineTest
{
protected:
    // A file name no other test uses: the cache lives for the whole process.
    std::string uniqueName() const
    {
        // This is null when no test is running, so uniqueName() may be called only from within a
        // test.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The counter is raised before use, so two calls in one test differ too: the same test
        // name gets "-1.ksb" and then "-2.ksb".
        return std::string(info->name()) + "-" + std::to_string(++s_counter) + ".ksb";
    }

    // Returns the action tags as text, in the order the action holds its timelines, not property
    // names. Tests give every timeline its own tag, so the tags show which stored timeline ended
    // up where.
    static std::vector<std::string> properties(const ActionTimeline* action)
    {
        std::vector<std::string> frameKinds;
        for (const Timeline* timeline : action->getTimelines())
            frameKinds.push_back(std::to_string(timeline->getActionTag()));
        return frameKinds;
    }

    TimelineCache* cache = TimelineCache::getInstance();
    LayoutDocumentBuilder document;
    // Static, because a per-fixture counter would restart at zero for each test and repeat names
    // when a test is run more than once in a process.
    static inline int s_counter = 0;
};

// The tags 1 to 5 are handed out in file order. Sorting by property gives Alpha (2), Mystery (4),
// then both Position timelines, where 1 stays before 3 because equal properties keep their file
// order. The sort must therefore be stable. Tag 5 does not appear in the result.
TEST_F(TimelineCacheTest, TimelinesAreAddedInPropertyOrderAndKeepFileOrderWithin)
{
    document.timeline("Position", 1, {document.position(0, 0, 0)});
    document.timeline("Alpha", 2, {document.integer(0, 128)});
    document.timeline("Position", 3, {document.position(0, 0, 0)});
    document.timeline("Mystery", 4, {document.position(0, 0, 0)});
    document.timeline("", 5, {document.position(0, 0, 0)});
    ActionTimeline* action = cache->buildAction(document.finish(60, 1.0f));
    ASSERT_NE(action, nullptr);
    EXPECT_THAT(properties(action), ElementsAre("2", "4", "1", "3")); // Alpha, Mystery, Position, Position
    EXPECT_TRUE(action->getTimelines().at(1)->getFrames().empty());   // an unknown property has no frames
    EXPECT_EQ(action->getDuration(), 60);
}

TEST_F(TimelineCacheTest, AnActionStoredWithoutSpeedDoesNotAdvance)
{
    document.timeline("Position", 1, {document.position(0, 0, 0)});
    // The speed reads as 0 here. The JSON path at the end of these tests differs: it falls back to
    // 1 when it finds no usable speed.
    ActionTimeline* action = cache->buildAction(document.finish(30, 0.0f, false));
    ASSERT_NE(action, nullptr);
    EXPECT_FLOAT_EQ(action->getSpeed(), 0.0f);
}

TEST_F(TimelineCacheTest, EasingIsReadExceptForAlphaAndBlendFunctions)
{
    // The four points come back as one flat list of eight floats, x before y, point after point.
    const std::vector<schema::Vec2Value> points = {{0, 0}, {0.2f, 0.4f}, {0.6f, 0.8f}, {1, 1}};
    // The value 300 does not fit in a byte. Alpha keeps the low eight bits, 300 - 256 = 44, and
    // does not clamp to 255. The easing type 4 stored with it is ignored and reads as 0, while the
    // same easing on the ZOrder key below is kept.
    document.timeline("Alpha", 1, {document.integer(0, 300, document.easing(4))});
    document.timeline("ZOrder", 1, {document.integer(0, 3, document.easing(4))});
    document.timeline("Position", 1, {document.position(0, 0, 0, document.untypedEasing(points))});
    document.timeline("Scale", 1, {document.pair(5, 2, 3)});
    ActionTimeline* action = cache->buildAction(document.finish(10, 1.0f));
    ASSERT_NE(action, nullptr);
    const auto& timelines = action->getTimelines(); // Alpha, Position, Scale, ZOrder

    // The static_casts in this test rely on the sorted order of the timelines. If the order
    // changed, a cast would name the wrong frame class and the reads would be undefined, so update
    // the positions together with the properties.
    auto* alpha = static_cast<AlphaFrame*>(timelines.at(0)->getFrames().at(0));
    EXPECT_EQ(alpha->getEasingType(), 0);
    EXPECT_EQ(alpha->getAlpha(), 300 & 0xFF);

    const Frame* position = timelines.at(1)->getFrames().at(0);
    // Easing stored as points without a type reads as -1, the value that marks a custom curve.
    EXPECT_EQ(position->getEasingType(), -1);
    EXPECT_THAT(position->getEasingPoints(), ElementsAre(0, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1, 1));

    auto* scale = static_cast<ScaleFrame*>(timelines.at(2)->getFrames().at(0));
    EXPECT_EQ(scale->getEasingType(), 0); // no easing table
    EXPECT_EQ(scale->getFrameIndex(), 5u);
    EXPECT_FLOAT_EQ(scale->getScaleY(), 3.0f);

    auto* zOrder = static_cast<ZOrderFrame*>(timelines.at(3)->getFrames().at(0));
    EXPECT_EQ(zOrder->getEasingType(), 4);
    EXPECT_EQ(zOrder->getZOrder(), 3);
}

TEST_F(TimelineCacheTest, EveryKindTableBecomesItsFrame)
{
    const schema::BlendValue additive(770, 1); // GL source alpha, one
    document.timeline("VisibleForFrame", 1, {document.boolean(0, false)});
    document.timeline("RotationSkew", 1, {document.pair(0, 10, 20)});
    document.timeline("AnchorPoint", 1, {document.pair(0, 0.1f, 0.9f)});
    document.timeline("CColor", 1, {document.color(0, 1, 2, 3)});
    document.timeline("FrameEvent", 1, {document.event(4, "Shake")});
    // Three texture keys with different sources. Those whose texture can't be resolved still
    // become frames, so the positions 1 and 2 stay valid below and the timeline keeps its timing.
    document.timeline("FileData", 1,
                      {document.texture(0, "hero.png", "", 0),
                       document.texture(1, "hero_0", "missing.plist", 1),
                       document.texture(2, "hero.webp", "", 7)});
    document.timeline("ActionValue", 1, {document.inner(0, 1, "Open", 6)});
    document.timeline("BlendFunc", 1, {document.blend(0, &additive), document.blend(1, nullptr)});
    ActionTimeline* action = cache->buildAction(document.finish(10, 1.0f));
    ASSERT_NE(action, nullptr);
    // Each property occurs once, so a timeline's position in t is its alphabetical rank and not
    // its place in the calls above. Adding a property to this test shifts the positions of those
    // sorted after it.
    const auto& t = action->getTimelines();
    // ActionValue, AnchorPoint, BlendFunc, CColor, FileData, FrameEvent, RotationSkew, VisibleForFrame
    ASSERT_EQ(t.size(), 8u);

    auto* inner = static_cast<InnerActionFrame*>(t.at(0)->getFrames().at(0));
    EXPECT_TRUE(inner->isEnterByName());
    EXPECT_EQ(inner->getInnerClipName(), "Open");
    EXPECT_EQ(inner->getPlayMode(), Once);
    EXPECT_EQ(inner->getSingleFrame(), 6);
    EXPECT_FLOAT_EQ(static_cast<AnchorPointFrame*>(t.at(1)->getFrames().at(0))->getAnchorPoint().y, 0.9f);
    const kiln::BlendFunc read = static_cast<BlendFuncFrame*>(t.at(2)->getFrames().at(0))->getBlendFunc();
    EXPECT_EQ(read.src, kiln::backend::BlendFactor::SRC_ALPHA);
    EXPECT_EQ(read.dst, kiln::backend::BlendFactor::ONE);
    // A key without a stored blend function gets ONE and ONE_MINUS_SRC_ALPHA, the usual pair for
    // premultiplied alpha.
    const kiln::BlendFunc absent = static_cast<BlendFuncFrame*>(t.at(2)->getFrames().at(1))->getBlendFunc();
    EXPECT_EQ(absent.src, kiln::backend::BlendFactor::ONE);
    EXPECT_EQ(absent.dst, kiln::backend::BlendFactor::ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(static_cast<ColorFrame*>(t.at(3)->getFrames().at(0))->getColor().b, 3);
    EXPECT_EQ(static_cast<TextureFrame*>(t.at(4)->getFrames().at(0))->getTextureName(), "hero.png");
    EXPECT_EQ(static_cast<TextureFrame*>(t.at(4)->getFrames().at(1))->getTextureName(), ""); // plist missing
    EXPECT_EQ(static_cast<TextureFrame*>(t.at(4)->getFrames().at(2))->getTextureName(), ""); // other type
    EXPECT_EQ(static_cast<EventFrame*>(t.at(5)->getFrames().at(0))->getEvent(), "Shake");
    EXPECT_FLOAT_EQ(static_cast<RotationSkewFrame*>(t.at(6)->getFrames().at(0))->getSkewY(), 20.0f);
    EXPECT_FALSE(static_cast<VisibleFrame*>(t.at(7)->getFrames().at(0))->isVisible());
    // Visibility is on or off with nothing in between, so the key must also report that it does
    // not tween.
    EXPECT_FALSE(t.at(7)->getFrames().at(0)->isTween());
}

// Two clips share the name "Open", ending at 20 and at 40. Reading 20 back shows that a later
// duplicate does not overwrite the earlier clip, and "Close" shows that loading goes on after the
// duplicate.
TEST_F(TimelineCacheTest, TheFirstClipOfANameIsKept)
{
    document.clip("Open", 0, 20);
    document.clip("Open", 30, 40);
    document.clip("Close", 20, 30);
    ActionTimeline* action = cache->buildAction(document.finish(40, 1.0f));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getClip("Open").endFrame, 20);
    EXPECT_EQ(action->getClip("Close").startFrame, 20);
}

TEST_F(TimelineCacheTest, AbsentRequiredFieldsReadAsEmpty)
{
    // A timeline without frames, a key frame without its kind table, a position without its value, a
    // clip without a name, and a document without an action table.
    {
        // FlatBuffers can't create a string while a table is being built, so the string has to
        // exist before the builder is opened. The key table in the third block is made before its
        // frame builder for the same reason.
        auto property = document.fbb.CreateString("Scale");
        schema::TimelineOptionBuilder bare(document.fbb);
        bare.add_actionTag(9);
        bare.add_property(property);
        document.timelines.push_back(bare.Finish());
    }
    // The key without a kind table is dropped and the one at frame 3 stays, which leaves a single
    // frame and a skip count of 1 in the log.
    document.timeline("Position", 1, {document.emptyKey(), document.position(3, 1, 1)});
    {
        // The key table is present but its position is null. Such a key is kept, unlike one
        // without a table, and its coordinates read as 0.
        auto key = schema::CreatePositionKeyOption(document.fbb, 8, true, nullptr);
        schema::KeyFrameOptionBuilder frame(document.fbb);
        frame.add_positionKey(key);
        document.timeline("Position", 2, {frame.Finish()});
    }
    {
        schema::AnimationClipOptionBuilder clip(document.fbb);
        clip.add_endFrame(12);
        document.clips.push_back(clip.Finish());
    }
    // The capture has to exist before buildAction, since the message about skipped keys is logged
    // while the document is read.
    kiln::ScopedLogCapture log;
    ActionTimeline* action = cache->buildAction(document.finish(20, 1.0f));
    ASSERT_NE(action, nullptr);
    const auto& t = action->getTimelines(); // Position 1, Position 2, Scale
    // The size is asserted first, because at() on a shorter list would end the test less clearly
    // than a failed assertion.
    ASSERT_EQ(t.size(), 3u);
    ASSERT_EQ(t.at(0)->getFrames().size(), 1u);
    EXPECT_EQ(t.at(0)->getFrames().at(0)->getFrameIndex(), 3u);
    EXPECT_TRUE(log.contains("TIMELINE: 1 key frames of a \"Position\" timeline have no key table, skipped"));
    EXPECT_FLOAT_EQ(static_cast<PositionFrame*>(t.at(1)->getFrames().at(0))->getX(), 0.0f);
    EXPECT_TRUE(t.at(2)->getFrames().empty());
    EXPECT_TRUE(action->hasClip(""));
    EXPECT_EQ(action->getClip("").endFrame, 12);

    // Clips are read independently of the action table: without one the action has no timelines
    // but still knows its "Idle" clip.
    LayoutDocumentBuilder withoutAction;
    withoutAction.clip("Idle", 0, 5);
    ActionTimeline* bare = cache->buildAction(withoutAction.finish(0, 0.0f, false, false));
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->getTimelines().empty());
    EXPECT_TRUE(bare->hasClip("Idle"));
}

TEST_F(TimelineCacheTest, DamagedDocumentsGiveNullAndAreNotCached)
{
    document.timeline("Position", 1, {document.position(0, 0, 0), document.position(10, 5, 5)});
    document.clip("Open", 0, 10);
    // bytes points into whole, so whole must stay alive and unchanged until the end of the test,
    // where it is built as the good document.
    const kiln::Data whole = document.finish(10, 1.0f);
    const auto* bytes = whole.getBytes();
    const auto size = static_cast<std::size_t>(whole.getSize());

    kiln::ScopedLogCapture log;
    // The cuts cover an empty buffer, one shorter than the four-byte root offset, one that holds
    // little more than a header, one that ends in the middle and one that lacks only its last
    // byte.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{8}, size / 2, size - 1})
    {
        // A new name per cut, so that no outcome of an earlier cut can answer the request.
        const std::string name = uniqueName();
        EXPECT_EQ(cache->createActionFromBuffer(LayoutDocumentBuilder::dataOf(bytes, cut), name), nullptr)
            << "cut at " << cut;
        EXPECT_FALSE(cache->hasAction(name));
    }
    // An offset pointing far outside the buffer.
    kiln::Data corrupt = LayoutDocumentBuilder::dataOf(bytes, size);
    // FlatBuffers stores the root offset in the first four bytes, lowest byte first. With 0x7F in
    // the highest one the offset is above 2.1 billion, whatever the two middle bytes hold.
    corrupt.getBytes()[0] = 0xF0;
    corrupt.getBytes()[3] = 0x7F;
    EXPECT_EQ(cache->buildAction(corrupt), nullptr);
    EXPECT_TRUE(log.contains("failed verification"));
    EXPECT_TRUE(log.contains("TIMELINE: no timeline action for"));

    // The same name with good bytes afterwards builds.
    const std::string name = uniqueName();
    // A failure must not be remembered under the name, or the good bytes that follow would never
    // be read.
    EXPECT_EQ(cache->createActionFromBuffer(LayoutDocumentBuilder::dataOf(bytes, 3), name), nullptr);
    EXPECT_NE(cache->createActionFromBuffer(whole, name), nullptr);
}

TEST_F(TimelineCacheTest, AFileIsReadOnceAndEveryRequestGetsItsOwnCopy)
{
    document.timeline("Position", 1, {document.position(0, 0, 0), document.position(10, 100, 0)});
    document.clip("Open", 0, 10);
    const std::string name = uniqueName();
    ActionTimeline* first = cache->createActionFromBuffer(document.finish(10, 1.0f), name);
    // Empty bytes can't be parsed, as the cut at 0 above shows, so a non-null result here can only
    // come from the cache.
    ActionTimeline* second = cache->createActionFromBuffer(kiln::Data(), name); // cached: bytes unused
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, cache->loadActionFromBuffer(kiln::Data(), name));
    // The timelines are separate objects as well. If the copies shared them, binding one action to
    // its tree would rebind the other.
    EXPECT_NE(first->getTimelines().at(0), second->getTimelines().at(0));
    EXPECT_TRUE(second->hasClip("Open"));

    // The copies play on their own trees.
    kiln::Node* a = taggedNode(1);
    kiln::Node* b = taggedNode(1);
    first->startWithTarget(a);
    second->startWithTarget(b);
    first->playFrom(0, false);
    second->playFrom(0, false);
    // Only the first action is stepped. Five steps of 1/60 s at speed 1 reach frame 5, halfway
    // between the keys at 0 and 10, so x is 50 on its node and still 0 on the other.
    for (int i = 0; i < 5; ++i)
        first->step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(a->getPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(b->getPosition().x, 0.0f);
}

TEST_F(TimelineCacheTest, KeyFramesOfALoadedDocumentPlayOnATreeByActionTag)
{
    document.timeline("Position", 11, {document.position(0, 0, 0), document.position(10, 100, 200)});
    document.timeline("Scale", 12, {document.pair(0, 1, 1), document.pair(10, 3, 5)});
    document.timeline("CColor", 11, {document.color(0, 0, 0, 0), document.color(10, 200, 100, 50)});
    document.timeline("Alpha", 12, {document.integer(0, 0), document.integer(10, 250)});
    document.timeline("VisibleForFrame", 11, {document.boolean(0, true), document.boolean(6, false)});
    document.timeline("FrameEvent", 12, {document.event(3, "Hit")});
    document.clip("Grow", 0, 10);
    ActionTimeline* action = cache->createActionFromBuffer(document.finish(10, 1.0f), uniqueName());
    ASSERT_NE(action, nullptr);

    // No timeline has tag 0, so nothing is applied to the root itself. The nodes for 11 and 12 sit
    // one and two levels below it, which shows that tags are looked up through the whole tree.
    kiln::Node* root = taggedNode(0);
    kiln::Node* mover = taggedNode(11);
    kiln::Node* grower = taggedNode(12);
    root->addChild(mover);
    mover->addChild(grower);
    std::vector<std::string> events;
    // The callbacks capture events and grown by reference, so the action must not be stepped once
    // these locals are gone. The cast holds because the only event key comes from a FrameEvent
    // timeline.
    action->setFrameEventCallback([&events](Frame* frame)
                                  { events.push_back(static_cast<EventFrame*>(frame)->getEvent()); });
    bool grown = false;
    action->setClipEndCallback("Grow", [&grown] { grown = true; });
    // The action is bound to the tree before the clip starts, so that its timelines have nodes to
    // write to.
    action->startWithTarget(root);
    action->playClip("Grow", false);
    // At frame 5 every tween is halfway: red 200 gives 100, blue 50 gives 25, scale 1 to 3 gives
    // 2, 1 to 5 gives 3, and alpha 250 gives 125. The event at frame 3 has fired once, and the key
    // that hides the node at frame 6 has not been reached.
    for (int i = 0; i < 5; ++i)
        action->step(1.0f / 60.0f);

    EXPECT_FLOAT_EQ(mover->getPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(mover->getPosition().y, 100.0f);
    EXPECT_EQ(mover->getColor().r, 100);
    EXPECT_EQ(mover->getColor().b, 25);
    EXPECT_TRUE(mover->isVisible());
    EXPECT_FLOAT_EQ(grower->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(grower->getScaleY(), 3.0f);
    EXPECT_EQ(grower->getOpacity(), 125);
    EXPECT_THAT(events, ElementsAre("Hit"));

    // Five more steps reach frame 10, the end of the clip. The node was hidden on the way at frame
    // 6, the scale is at its last key and the end callback has run.
    for (int i = 0; i < 5; ++i)
        action->step(1.0f / 60.0f);
    EXPECT_FALSE(mover->isVisible());
    EXPECT_FLOAT_EQ(grower->getScaleY(), 5.0f);
    EXPECT_TRUE(grown);
}

TEST_F(TimelineCacheTest, JsonActionsCarryDurationAndSpeedButNoTimelines)
{
    // The text starts with the three bytes of a UTF-8 byte order mark, which must be skipped
    // before parsing. It also holds a timeline, to show that this path ignores it.
    const std::string json =
        "\xEF\xBB\xBF{\"action\":{\"duration\":45,\"speed\":0.5,\"timelines\":"
        "[{\"frameType\":\"PositionFrame\",\"actionTag\":3,\"frames\":[{\"frameIndex\":0}]}]}}";
    ActionTimeline* action = cache->createActionFromJsonContent(uniqueName(), json);
    EXPECT_EQ(action->getDuration(), 45);
    EXPECT_FLOAT_EQ(action->getSpeed(), 0.5f);
    EXPECT_TRUE(action->getTimelines().empty());

    kiln::ScopedLogCapture log;
    // Unreadable text still yields an action, with duration 0 and speed 1, where a damaged binary
    // document gives null.
    ActionTimeline* broken = cache->createActionFromJsonContent(uniqueName(), "{\"action\": [1, ");
    EXPECT_EQ(broken->getDuration(), 0);
    EXPECT_FLOAT_EQ(broken->getSpeed(), 1.0f);
    EXPECT_TRUE(log.contains("unreadable"));

    // Values of the wrong JSON type are not converted: the string "45" and the boolean true count
    // as absent and leave the defaults.
    ActionTimeline* wrongKinds = cache->createActionFromJsonContent(
        uniqueName(), "{\"action\":{\"duration\":\"45\",\"speed\":true,\"timelines\":7}}");
    EXPECT_EQ(wrongKinds->getDuration(), 0);
    EXPECT_FLOAT_EQ(wrongKinds->getSpeed(), 1.0f);
}

} // namespace
} // namespace kilnstudio::timeline::testing
