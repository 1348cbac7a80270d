/*
 * Drives a Script, a queue of tutorial steps, by hand: AddStep starts a step at once when nothing
 * is ahead of it, and Update moves the queue on by the given seconds. Waits end when a test calls
 * the completion it has stored, so the frame in which later steps run can be checked exactly.
 * Later tests cover manual steps, which need a live layer, and promises, which pass a node found
 * by one step to another without keeping it alive.
 */
#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/Kiln/Marker.h"
#include "game/TriggerTutorial/Layer.h"
#include "game/TriggerTutorial/Script.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Velmora::TriggerTutorial
{
namespace
{

class CountingStepHandler : public IScriptStepHandler
{
public:
    void OnManualStep() override { ++manualSteps; }
    int manualSteps = 0;
};

// A wait whose completion the test keeps.
std::unique_ptr<Step> Held(std::function<void()>& completion, std::vector<std::string>& log, std::string name)
{
    // The completion and the log are captured by reference and must outlive the script. The
    // completion is filled only when the step starts; calling it earlier would call an empty
    // std::function, which throws.
    return Step::Wait(
        [&completion, &log, name](std::function<void()> done)
        {
            log.push_back("start " + name);
            completion = std::move(done);
        },
        name);
}

TEST(TriggerTutorialScript, LeadingStepsThatFinishAtOnceRunWhileTheScriptIsBuilt)
{
    std::vector<std::string> log;
    Script script("Calls", nullptr);
    script.AddStep(Step::Call([&] { log.push_back("a"); }, ""));
    // A delay of zero or less is over as soon as it starts, as is an action that returns 0.0f, so
    // the queue drains without any Update.
    script.AddStep(Step::Delay(0.0f, ""));
    script.AddStep(Step::Delay(-1.0f, ""));
    script.AddStep(Step::Action(
        [&]
        {
            log.push_back("b");
            return 0.0f;
        },
        ""));
    EXPECT_TRUE(script.IsEmpty());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(TriggerTutorialScript, StepsBehindAWaitRunInTheFrameItEndsAndADelayCountsFromTheNext)
{
    std::vector<std::string> log;
    std::function<void()> first;
    std::function<void()> second;
    Script script("Waits", nullptr);
    script.AddStep(Held(first, log, "first"));
    script.AddStep(Step::Call([&] { log.push_back("call"); }, ""));
    script.AddStep(Step::Delay(0.5f, ""));
    script.AddStep(Held(second, log, "second"));
    EXPECT_EQ(log, (std::vector<std::string>{"start first"}));

    // Time alone doesn't end a wait: all four steps are still queued after a full second.
    script.Update(1.0f);
    EXPECT_EQ(script.GetStepCount(), 4u);
    first();
    // This update removes the wait and runs the call, leaving the delay and the second wait. Its
    // 0.25 seconds don't count towards the delay, so 0.5 takes two more updates of 0.25.
    script.Update(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"start first", "call"}));
    EXPECT_EQ(script.GetStepCount(), 2u);
    script.Update(0.25f);
    EXPECT_EQ(script.GetStepCount(), 2u);
    script.Update(0.25f);
    EXPECT_EQ(log.back(), "start second");
    // A second call of the first completion must not end the wait that is now at the front; the
    // count stays at 1.
    first();
    script.Update(0.0f);
    EXPECT_EQ(script.GetStepCount(), 1u);
    second();
    script.Update(0.0f);
    EXPECT_TRUE(script.IsEmpty());
}

TEST(TriggerTutorialScript, ACompletionOutlivingItsStepDoesNothing)
{
    std::vector<std::string> log;
    std::function<void()> completion;
    {
        Script script("Gone", nullptr);
        script.AddStep(Held(completion, log, "wait"));
    }
    // Confirms that the step did start, so the calls below run a real completion after its script
    // is destroyed. Calling it twice must be as harmless as once.
    ASSERT_TRUE(completion);
    completion();
    completion();
    EXPECT_EQ(log, (std::vector<std::string>{"start wait"}));
}

TEST(TriggerTutorialScript, AManualStepWaitsForItsContinuationOnItsLayerOnly)
{
    Script detached("Detached", nullptr);
    // Without a layer nothing could be waited for, so no step is queued.
    detached.ManualStepCall();
    EXPECT_TRUE(detached.IsEmpty());

    kiln::RefPtr<Layer> layer(Layer::create({}));
    Script script("Manual", layer.get());
    CountingStepHandler handler;
    script.AddStepHandler(&handler);
    int after = 0;
    // A continuation that comes before any manual step is not remembered: the step queued next
    // still waits.
    script.ContinueManualStep();
    // The queue is empty, so the step starts inside this call and the handler is told at once,
    // before any Update.
    script.ManualStepCall();
    script.AddStep(Step::Call([&] { ++after; }, ""));
    EXPECT_EQ(handler.manualSteps, 1);
    EXPECT_TRUE(script.IsWaitingManually());
    script.Update(1.0f);
    EXPECT_EQ(after, 0);
    script.ContinueManualStep();
    EXPECT_FALSE(script.IsWaitingManually());
    script.ContinueManualStep();
    script.Update(0.0f);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(script.IsEmpty());
    EXPECT_EQ(script.GetLayer(), layer.get());
    // The handler is declared after the script and so destroyed before it; removing it keeps the
    // script from holding a dangling pointer.
    script.RemoveStepHandler(&handler);
}

TEST(TriggerTutorialScript, TheLayerAndPromisesLetGoOfNodesThatAreGone)
{
    Layer* layer = Layer::create({});
    // The test's own reference keeps the layer alive when the pool is cleared. The release further
    // down is then the last one, which shows that neither the script nor the promise holds a
    // reference.
    layer->retain();
    Script script("Layer", layer);
    auto& promise = script.MakePromise();
    EXPECT_EQ(promise.Get(), nullptr);
    promise.Set(layer);
    EXPECT_EQ(promise.Get(), layer);
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    ASSERT_EQ(script.GetLayer(), layer);
    layer->release();
    EXPECT_EQ(script.GetLayer(), nullptr);
    EXPECT_EQ(promise.Get(), nullptr);
    script.ManualStepCall();
    EXPECT_TRUE(script.IsEmpty());
}

// Two rows of a list, each with a button carrying the same markers.
kiln::Node* MarkedChild(kiln::Node* parent, std::vector<std::string> markers)
{
    kiln::Node* node = kiln::Node::create();
    node->addComponent(Kiln::Marker::Create(std::move(markers)));
    // The parent now keeps the node alive, so the returned plain pointer is good only as long as
    // the parent holds it.
    parent->addChild(node);
    return node;
}

TEST(TriggerTutorialScript, APromiseLooksOnlyUnderItsParentAndAnEmptyParentFindsNothing)
{
    kiln::RefPtr<kiln::Node> scene(kiln::Node::create());
    kiln::Node* first = MarkedChild(scene.get(), {"Tutorial", "Item", "Collection1"});
    kiln::Node* firstButton = MarkedChild(first, {"Item", "Right"});
    kiln::Node* second = MarkedChild(scene.get(), {"Tutorial", "Item", "Collection2"});
    kiln::Node* secondButton = MarkedChild(second, {"Item", "Right"});
    Layer* layer = Layer::create({});
    scene->addChild(layer);
    Script script("Find", layer);

    // The queue is empty, so each find runs as it is made.
    PromiseContainer<kiln::Node>* missing = script.FindPromise({"Tutorial", "Item", "Collection9"}, nullptr);
    // A promise that holds no node differs from a null parent: the former finds nothing, while the
    // latter searches the whole scene and meets the first row's button.
    PromiseContainer<kiln::Node>* underMissing = script.FindPromise({"Item", "Right"}, missing);
    PromiseContainer<kiln::Node>* row = script.FindPromise({"Tutorial", "Item", "Collection2"}, nullptr);
    PromiseContainer<kiln::Node>* underRow = script.FindPromise({"Item", "Right"}, row);
    PromiseContainer<kiln::Node>* anywhere = script.FindPromise({"Item", "Right"}, nullptr);
    EXPECT_EQ(missing->Get(), nullptr);
    EXPECT_EQ(underMissing->Get(), nullptr) << "a missing row lends no other row's button";
    EXPECT_EQ(row->Get(), second);
    EXPECT_EQ(underRow->Get(), secondButton);
    EXPECT_EQ(anywhere->Get(), firstButton);

    // Found later, the parent's row is searched at the step's turn, not at the build.
    std::function<void()> hold;
    std::vector<std::string> log;
    Script later("Later", layer);
    later.AddStep(Held(hold, log, "wait"));
    // The wait is ahead of both finds, so their promises stay empty until it ends. One update then
    // runs them in order, and the row is set before the button is looked for under it.
    PromiseContainer<kiln::Node>* rowLater = later.FindPromise({"Tutorial", "Item", "Collection1"}, nullptr);
    PromiseContainer<kiln::Node>* buttonLater = later.FindPromise({"Item", "Right"}, rowLater);
    EXPECT_EQ(buttonLater->Get(), nullptr);
    hold();
    later.Update(0.0f);
    EXPECT_EQ(rowLater->Get(), first);
    EXPECT_EQ(buttonLater->Get(), firstButton);
    EXPECT_TRUE(later.IsEmpty());
}

} // namespace
} // namespace Velmora::TriggerTutorial
