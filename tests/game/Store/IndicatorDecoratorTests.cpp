// The busy indicator around purchases and restores: on screen while one runs, taken down two seconds
// after it ends, the caller's completion always run once.
#include "game/Store/IndicatorDecorator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Scene/ActivityIndicator.h"
#include "tests/game/Scene/SceneTestSupport.h"

namespace Velmora::Store
{
namespace
{

using Scene::testing::Log;
using Scene::testing::ManualPresentable;

// Holds every completion until the test answers; answers at once while `busy` is set.
struct HeldProcessor final : BillingLib::Store::IPurchaseProcessor
{
    // The name is recorded before the completion can run, so `asked` is already up to date inside
    // an immediate answer.
    void Purchase(const BillingLib::Store::Product& product, const std::function<void()>& completion) override
    {
        asked.push_back(product.name);
        Hold(completion);
    }
    void Restore(const std::function<void()>& completion) override
    {
        asked.emplace_back("restore");
        Hold(completion);
    }
    void HandleUnfinishedTransactions() override {}
    void Finish(const BillingLib::Store::Transaction&) override {}
    void AddHandler(BillingLib::Store::IPurchaseHandler*) override {}
    void RemoveHandler(BillingLib::Store::IPurchaseHandler*) override {}

    // Stores a copy of the completion, because the caller's reference need not live past the call.
    // When busy, the completion runs before Purchase or Restore has returned.
    void Hold(const std::function<void()>& completion)
    {
        if (busy)
            completion();
        else
            held.push_back(completion);
    }
    // Answers the oldest request first and needs at least one held. The completion is copied out
    // and erased before it is called, so it may start another purchase without disturbing the
    // vector under it.
    void Answer()
    {
        const std::function<void()> completion = held.front();
        held.erase(held.begin());
        completion();
    }

    bool busy = false;
    std::vector<std::string> asked;
    std::vector<std::function<void()>> held;
};

class IndicatorDecoratorTest : public Scene::testing::SceneTest
{
protected:
    // Builds a logging indicator kept by the test.
    struct IndicatorFactory
    {
        IndicatorDecoratorTest* test;
        Scene::PresentableNode* Create(const kiln::Vec2&) const
        {
            // The name given here is the prefix of the log lines, as in "indicator Show".
            return test->Hold(ManualPresentable::Create("indicator", test->log));
        }
    };

    // The base set-up comes first because the layer is added to its scene. The decorator comes
    // last, as it takes the finished indicator.
    void SetUp() override
    {
        SceneTest::SetUp();
        layer = Hold(kiln::Node::create());
        scene->addChild(layer);
        indicator = std::make_shared<Scene::ActivityIndicator>(IndicatorFactory{this}, layer);
        decorator = std::make_shared<PurchaseProcessorActivityIndicatorDecorator>(indicator, processor);
    }
    void TearDown() override
    {
        // Released in reverse order of creation, before the base class tears its part down.
        decorator.reset();
        indicator.reset();
        SceneTest::TearDown();
    }

    // Steps whole frames of 1/60 second. Adding 0.5 rounds to the nearest count, so a product
    // falling just under 114 for 1.9 seconds still gives 114 frames and not 113.
    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            frame(1.0f / 60.0f);
    }

    kiln::Node* layer = nullptr;
    std::shared_ptr<HeldProcessor> processor = std::make_shared<HeldProcessor>();
    std::shared_ptr<Scene::ActivityIndicator> indicator;
    std::shared_ptr<PurchaseProcessorActivityIndicatorDecorator> decorator;
};

TEST_F(IndicatorDecoratorTest, ThePurchaseOrRestoreKeepsTheIndicatorUpUntilTwoSecondsAfterItsAnswer)
{
    const BillingLib::Store::Product coins("demo.coins", "Coins", "Coins", "", {});
    // The case name doubles as the text expected in `asked`: the product's name for a purchase,
    // "restore" for a restore.
    const struct
    {
        const char* name;
        std::function<void(const std::function<void()>&)> start;
    } cases[] = {
        {"Coins", [&](const std::function<void()>& done) { decorator->Purchase(coins, done); }},
        {"restore", [&](const std::function<void()>& done) { decorator->Restore(done); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the records of the first must go before the second is
        // checked.
        log.clear();
        processor->asked.clear();
        int done = 0;
        c.start([&] { ++done; });
        EXPECT_EQ(processor->asked, std::vector<std::string>{c.name});
        ASSERT_NE(indicator->GetNode(), nullptr);
        EXPECT_EQ(log, Log{"indicator Show"});
        Run(2.5f);
        EXPECT_NE(indicator->GetNode(), nullptr) << "no answer yet, however long it takes";

        processor->Answer();
        EXPECT_EQ(done, 1);
        // The count drops as soon as the answer arrives, while the node stays up; the two must not
        // be treated as one state.
        EXPECT_EQ(indicator->GetCount(), 0);
        // The two runs bracket the two-second delay of 120 frames: 114 frames leave the node up,
        // and 12 more make 126 and take it down.
        Run(1.9f);
        EXPECT_NE(indicator->GetNode(), nullptr) << "the take-down waits two seconds";
        Run(0.2f);
        EXPECT_EQ(indicator->GetNode(), nullptr);
        EXPECT_EQ(log, (Log{"indicator Show", "indicator Hide"}));
    }
}

TEST_F(IndicatorDecoratorTest, AnAnswerAtOnceOrAfterTheIndicatorIsGoneStillCompletesTheCallerOnce)
{
    const BillingLib::Store::Product coins("demo.coins", "Coins", "Coins", "", {});
    int done = 0;
    processor->busy = true;
    decorator->Purchase(coins, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(indicator->GetCount(), 0) << "a busy processor's immediate answer hides as well";

    processor->busy = false;
    decorator->Restore([&] { ++done; });
    EXPECT_EQ(indicator->GetCount(), 1);
    // The completion is still held by the processor when the test lets go of both objects, so it
    // must still reach the caller without relying on the fixture's pointers.
    indicator.reset();
    decorator.reset();
    processor->Answer();
    EXPECT_EQ(done, 2);

    // Without an indicator the decorator only forwards; an empty completion is fine.
    PurchaseProcessorActivityIndicatorDecorator bare(nullptr, processor);
    // Answer calls whatever it holds, and calling an empty std::function throws, so the decorator
    // has to hand on something callable even for a null completion. Only the second purchase
    // counts, taking `done` from 2 to 3.
    bare.Purchase(coins, nullptr);
    bare.Purchase(coins, [&] { ++done; });
    processor->Answer();
    processor->Answer();
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(processor->held.empty());
}

} // namespace
} // namespace Velmora::Store
