/*
 * Loads small action files into ActionManagerEx, from JSON text or from a binary form of the same
 * text, and checks the actions built for a layout's widgets. The manager keeps the loaded
 * ActionObjects under their file name; each holds ActionNodes, which find their widget by action
 * tag and sort the key frames into one list per property. A node can be played through the
 * engine's action manager or set straight to a moment with updateToTime. Because the manager
 * outlives the tests, load() makes up a new file name on every call. Older file versions,
 * reloading and malformed input are covered too.
 */
#include "extensions/kilnstudio/uiaction/ActionManagerEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "extensions/kilnstudio/json/BinaryJsonDocument.h"
#include "extensions/kilnstudio/json/BinaryJsonMembers.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/extensions/kilnstudio/json/BinaryJsonFromJson.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::RefPtr;
using kiln::Vec2;

// A 100 x 100 layout, anchored at its centre, holding a button with action tag 5 and a layout with
// action tag 6.
class ActionManagerTest : public kiln::testing::SceneGraphTest
{
protected:
    // Only root is held by a RefPtr. The button and the panel are plain pointers kept alive by
    // their parent, so they are valid only as long as root is.
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        root = RefPtr<kiln::ui::Layout>(kiln::ui::Layout::create());
        root->setContentSize(kiln::Size(100, 100));
        root->setAnchorPoint(Vec2(0.5f, 0.5f));
        button = kiln::ui::Button::create();
        button->setActionTag(5);
        root->addChild(button);
        panel = kiln::ui::Layout::create();
        panel->setActionTag(6);
        root->addChild(panel);
        // On stage, so that the actions it runs are not paused.
        root->onEnter();
    }
    void TearDown() override
    {
        // Leaves the stage before the last reference goes. From the next line on button and panel
        // may dangle and must not be used.
        root->onExit();
        root = nullptr;
        SceneGraphTest::TearDown();
    }

    // One action object of one node with the frames (JSON objects), unit time 0.1, loaded from JSON or
    // from its binary twin under a file name of its own.
    const ActionObject* load(const std::string& frames, int tag = 5, bool binary = false, int version = 1600)
    {
        // The unit time of 0.1 means that a frame index divided by ten is a time in seconds. The
        // expected times in the tests below rest on this.
        const std::string animation = R"({"actionlist": [{"name": "Move", "unittime": 0.1, "loop": true,
            "actionnodelist": [{"ActionTag": )" +
                                      std::to_string(tag) + R"(, "actionframelist": [)" + frames + "]}]}]}";
        // The manager is a singleton that looks actions up by file name, so a repeated name would
        // replace the actions of an earlier load.
        const std::string fileName = "ui/actions" + std::to_string(files++) + ".json";
        ActionManagerEx* manager = ActionManagerEx::getInstance();
        if (binary)
        {
            // Both the bytes and the document are members, because the document is loaded from
            // memory that bytes owns and should not outlive it.
            bytes = BinaryJsonFromJson::convert(animation);
            document = std::make_unique<BinaryJsonDocument>();
            EXPECT_TRUE(document->load(bytes.data(), bytes.size()));
            // The binary path takes no version, so the version argument has no effect when binary
            // is true.
            manager->loadFromBinary(fileName, root.get(), document.get(), document->getRootNode());
        }
        else
        {
            rapidjson::Document json;
            json.Parse(animation.c_str());
            manager->loadFromJson(fileName, json, root.get(), version);
        }
        const auto* actions = manager->getActions(fileName);
        EXPECT_NE(actions, nullptr);
        // Returns null unless the file gave exactly one action. Callers that pass the result
        // straight to nodeOf() count on a successful load.
        if (actions == nullptr || actions->size() != 1)
            return nullptr;
        return actions->at(0);
    }
    // The action must not be null and must have a node, as neither is checked here.
    ActionNode* nodeOf(const ActionObject* action) { return action->getActionNodes().at(0); }

    RefPtr<kiln::ui::Layout> root;
    kiln::ui::Button* button = nullptr;
    kiln::ui::Layout* panel = nullptr;
    std::vector<unsigned char> bytes;
    std::unique_ptr<BinaryJsonDocument> document;
    // Static, so that the numbering continues across tests just as the manager's contents do.
    static inline int files = 0;
};

// Here x is ten times the frame index and y equals it, so the expected position at any moment can
// be read from the frame number. The gaps are uneven, 10 and 20 frames, which would reveal steps
// of equal length.
const char* const ThreeMoves = R"({"frameid": 0, "positionx": 0, "positiony": 0},
                                   {"frameid": 10, "positionx": 100, "positiony": 10},
                                   {"frameid": 30, "positionx": 300, "positiony": 30})";

TEST_F(ActionManagerTest, DurationsComeFromFrameIndices)
{
    // Both forms must give the same action. The moves go to absolute positions, so the second
    // round does not depend on where the first one left the button.
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "json");
        const ActionObject* action = load(ThreeMoves, 5, binary);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->getName(), "Move");
        EXPECT_TRUE(action->getLoop());
        // The last index minus the first, times the unit time: (30 - 0) * 0.1 = 3 s.
        EXPECT_FLOAT_EQ(action->getTotalTime(), 3.0f);
        ActionNode* node = nodeOf(action);
        EXPECT_EQ(node->getFirstFrameIndex(), 0);
        EXPECT_EQ(node->getLastFrameIndex(), 30);

        // Two steps of 1 s and 2 s: the spawn ends at frame 10 a third of the way through.
        kiln::Spawn* spawn = node->getAction();
        ASSERT_NE(spawn, nullptr);
        EXPECT_FLOAT_EQ(spawn->getDuration(), 3.0f);
        spawn->startWithTarget(button);
        spawn->update(1.0f / 3.0f);
        EXPECT_NEAR(button->getPosition().x, 100.0f, 1e-3f);
        // Two thirds of 3 s is 2 s, which is 1 s into the second step of 2 s. Halfway from frame
        // 10 to frame 30 is x = 200 and y = 20.
        spawn->update(2.0f / 3.0f);
        EXPECT_NEAR(button->getPosition().x, 200.0f, 1e-3f);
        EXPECT_NEAR(button->getPosition().y, 20.0f, 1e-3f);
    }
}

TEST_F(ActionManagerTest, PlayingRunsTheSequenceOnTheTarget)
{
    ActionNode* node = nodeOf(load(ThreeMoves));
    // A node that has not been played counts as done, so isDone() alone does not prove that
    // anything ran.
    EXPECT_TRUE(node->isDone());
    node->play();
    EXPECT_FALSE(node->isDone());
    kiln::ActionManager* actions = kiln::Director::getInstance()->getActionManager();
    // The moves are combined into one action, so the target has one running action and not one per
    // key frame.
    EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(button), 1);
    actions->update(0.0f);
    // The first second covers frames 0 to 10. The remaining 0.5 s is a quarter of the 2 s step, so
    // x is 100 + 200 / 4 = 150.
    actions->update(1.5f);
    EXPECT_NEAR(button->getPosition().x, 150.0f, 1e-2f);
    node->stop();
    EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(button), 0);
}

TEST_F(ActionManagerTest, ASingleFrameSetsItsValuesAtOnce)
{
    // A single key frame has no span to run through, so one update of zero seconds is enough to
    // apply its values and finish. The red value 266 becomes 266 - 256 = 10.
    ActionNode* node =
        nodeOf(load(R"({"frameid": 4, "opacity": 128, "colorr": 266, "colorg": 20, "colorb": 30})"));
    node->play();
    kiln::Director::getInstance()->getActionManager()->update(0.0f);
    EXPECT_EQ(button->getOpacity(), 128);
    // Colour components are taken modulo 256.
    EXPECT_EQ(button->getColor(), kiln::Color3B(10, 20, 30));
    EXPECT_TRUE(node->isDone());
}

TEST_F(ActionManagerTest, OneFrameObjectFeedsEveryPropertyItNames)
{
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "json");
        // A property gets a frame only if its values are in the object. Rotation and colour are
        // absent, so their lists stay empty, while move, scale and fade each get one frame with
        // the shared index and easing.
        ActionNode* node = nodeOf(load(R"({"frameid": 3, "tweenType": 4, "tweenParameter": [0.5, 2],
            "positionx": 7, "positiony": 8, "scalex": 2, "scaley": 3, "opacity": 9})",
                                       5, binary));
        EXPECT_EQ(node->getFrames(ActionNode::MoveFrames).size(), 1u);
        EXPECT_EQ(node->getFrames(ActionNode::ScaleFrames).size(), 1u);
        EXPECT_EQ(node->getFrames(ActionNode::RotationFrames).size(), 0u);
        EXPECT_EQ(node->getFrames(ActionNode::FadeFrames).size(), 1u);
        EXPECT_EQ(node->getFrames(ActionNode::TintFrames).size(), 0u);
        auto* move = dynamic_cast<ActionMoveFrame*>(node->getFrames(ActionNode::MoveFrames).at(0));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->getPosition(), Vec2(7, 8));
        EXPECT_EQ(move->getFrameIndex(), 3);
        EXPECT_EQ(move->getEasingType(), 4);
        EXPECT_EQ(move->getEasingParams(), (std::vector<float>{0.5f, 2.0f}));
        auto* scale = dynamic_cast<ActionScaleFrame*>(node->getFrames(ActionNode::ScaleFrames).at(0));
        ASSERT_NE(scale, nullptr);
        EXPECT_FLOAT_EQ(scale->getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(scale->getScaleY(), 3.0f);
    }
}

TEST_F(ActionManagerTest, UpdateToTimeSetsTheStateAtThatTime)
{
    const struct
    {
        // In seconds. With the unit time of 0.1, a time of 2.0 means frame 20 and 9.0 means frame
        // 90, far beyond the last frame at 30.
        float time;
        float x;
        bool found;
    } cases[] = {
        {1.0f, 100.0f, true}, // exactly on frame 10
        {2.0f, 200.0f, true}, // halfway from frame 10 to frame 30
        {0.0f, 0.0f, true},   // on frame 0
        {9.0f, -1.0f, false}, // after the last frame: left as it is
    };
    ActionNode* node = nodeOf(load(ThreeMoves));
    for (const auto& [time, x, found] : cases)
    {
        SCOPED_TRACE(time);
        // No case expects -1 unless nothing was applied, so this start value shows whether the
        // button was touched.
        button->setPosition(Vec2(-1, -1));
        EXPECT_EQ(node->updateToTime(time), found);
        EXPECT_NEAR(button->getPosition().x, x, 1e-3f);
    }

    // Before the first frame: the first frame is applied, and nothing is found.
    ActionNode* late = nodeOf(load(R"({"frameid": 5, "positionx": 50, "positiony": 0},
                                      {"frameid": 10, "positionx": 100, "positiony": 0})"));
    // A time of 0.2 is frame 2, before the first key at 5. The button still moves to that key, so
    // a false result does not mean that nothing changed, unlike past the end.
    EXPECT_FALSE(late->updateToTime(0.2f));
    EXPECT_NEAR(button->getPosition().x, 50.0f, 1e-3f);
}

TEST_F(ActionManagerTest, TransitionsFollowTheFrameEasing)
{
    const struct
    {
        const char* easing;
        float x;
    } cases[] = {
        {R"("tweenType": 0)", 150.0f},                                  // linear
        {R"("tweenType": 4)", 125.0f},                                  // quadratic in: 0.5^2
        {R"("tweenType": 5)", 175.0f},                                  // quadratic out
        {R"("tweenType": 11)", 175.0f},                                 // the same as 5
        {R"("tweenType": -1, "tweenParameter": [0, 0, 1, 1])", 150.0f}, // a straight curve
        {R"("tweenType": -1, "tweenParameter": [0.2])", 150.0f},        // too few values: linear
        {R"("tweenType": 99)", 150.0f},                                 // unknown: linear
    };
    for (const auto& [easing, x] : cases)
    {
        SCOPED_TRACE(easing);
        // The easing belongs to the second frame, the one the transition leads to. At 0.5 s the
        // time is halfway between the two, so x is 100 plus 100 times the curve at 0.5: 0.25 gives
        // 125 and 0.75 gives 175.
        ActionNode* node = nodeOf(load(std::string(R"({"frameid": 0, "positionx": 100, "positiony": 0},
                                                       {"frameid": 10, "positionx": 200, "positiony": 0, )") +
                                       easing + "}"));
        EXPECT_TRUE(node->updateToTime(0.5f));
        EXPECT_NEAR(button->getPosition().x, x, 0.05f);
    }
}

TEST_F(ActionManagerTest, AWidgetWithoutTheTagGetsNoActions)
{
    // No widget under root has tag 99, so the node has no target. Building actions then returns
    // null and play() must do nothing, which leaves the node done.
    ActionNode* node = nodeOf(load(ThreeMoves, 99));
    EXPECT_EQ(node->getTargetNode(), nullptr);
    EXPECT_EQ(node->rebuildActions(), nullptr);
    EXPECT_EQ(node->getAction(), nullptr);
    node->play();
    EXPECT_TRUE(node->isDone());
}

TEST_F(ActionManagerTest, OlderFilesPlaceMovesFromTheParentAnchor)
{
    const char* frame = R"({"frameid": 0, "positionx": 1, "positiony": 2})";
    const struct
    {
        // The tag selects the widget: 5 is the button and 6 the nested layout.
        int tag;
        // Versions below 1600 store a position relative to the parent's anchor. The anchor of the
        // 100 x 100 parent is at (50, 50), so (1, 2) becomes (51, 52) for the button.
        int version;
        Vec2 position;
    } cases[] = {
        {5, 1599, Vec2(51, 52)}, // a button inside a layout anchored at its centre
        {5, 1600, Vec2(1, 2)},
        {6, 1599, Vec2(1, 2)}, // layouts are not shifted
    };
    for (const auto& [tag, version, position] : cases)
    {
        SCOPED_TRACE(version);
        ActionNode* node = nodeOf(load(frame, tag, false, version));
        auto* move = dynamic_cast<ActionMoveFrame*>(node->getFrames(ActionNode::MoveFrames).at(0));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->getPosition(), position);
        EXPECT_EQ(ActionManagerEx::getInstance()->getStudioVersion(), version);
    }
    // The binary form keeps the version and shifts nothing.
    ActionNode* node = nodeOf(load(frame, 5, true));
    // The manager still reports the version of the last JSON load, so this depends on the last row
    // of the table being a 1599 one. It also shows that the binary path leaves positions alone
    // even while an old version is set.
    EXPECT_EQ(ActionManagerEx::getInstance()->getStudioVersion(), 1599);
    EXPECT_EQ(dynamic_cast<ActionMoveFrame*>(node->getFrames(ActionNode::MoveFrames).at(0))->getPosition(),
              Vec2(1, 2));
}

TEST_F(ActionManagerTest, LoadingAFileAgainReleasesItsEarlierActions)
{
    ActionManagerEx* manager = ActionManagerEx::getInstance();
    rapidjson::Document json;
    json.Parse(
        R"({"actionlist": [{"name": "A", "actionnodelist": [{"ActionTag": 5, "actionframelist": []}]}]})");
    // The two loads use different directories, but the lookup by "reload.json" finds both. Actions
    // are filed under the bare file name, so the second load replaces the first.
    manager->loadFromJson("first/reload.json", json, root.get(), 1600);
    // The extra reference keeps the old action alive after the reload, so that its count can still
    // be read and its address can't be reused by the new one.
    const RefPtr<ActionObject> first(manager->getActions("reload.json")->at(0));
    // Draining the autorelease pool first removes temporary references. Otherwise the count taken
    // next could include some that have nothing to do with the manager.
    kiln::testing::SceneGraphTest::drain();
    const unsigned int held = first->getReferenceCount();
    manager->loadFromJson("second/reload.json", json, root.get(), 1600);
    EXPECT_EQ(first->getReferenceCount(), held - 1);
    EXPECT_NE(manager->getActions("reload.json")->at(0), first.get());
    EXPECT_EQ(manager->getActions("reload.json")->size(), 1u);
}

TEST_F(ActionManagerTest, MalformedBlocksGiveEmptyActions)
{
    ActionManagerEx* manager = ActionManagerEx::getInstance();
    // The texts go wrong at successive depths: the list itself, then its entries and a node list,
    // then a tag given as a string and key frames that are a number or an empty object.
    for (const char* text :
         {R"({"actionlist": 3})", R"({"actionlist": [7, {"actionnodelist": {"a": 1}}]})",
          R"({"actionlist": [{"actionnodelist": [{"ActionTag": "5", "actionframelist": [1, {}]}]}]})"})
    {
        SCOPED_TRACE(text);
        rapidjson::Document json;
        json.Parse(text);
        // All rounds use the same file name, so each load replaces the result of the one before.
        manager->loadFromJson("broken.json", json, root.get(), 1600);
        const auto* actions = manager->getActions("broken.json");
        // Even a file without a usable list must be registered, so the lookup gives a list and not
        // null. That list may be empty, in which case the loop below checks nothing.
        ASSERT_NE(actions, nullptr);
        for (const ActionObject* action : *actions)
            EXPECT_FLOAT_EQ(action->getTotalTime(), 0.0f);
    }
}

} // namespace
} // namespace kilnstudio::testing
