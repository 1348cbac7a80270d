/*
 * Checks the alert queue by itself: the order in which alerts leave it, which of them replace each
 * other and when handlers are told. Alerts are handed over as owned pointers and come back the
 * same way from popping, highest priority first. Two alerts are of one kind when they share type
 * and, for items and welfare, the category or parameter; texts, levels and months play no part in
 * it.
 */
#include "game/AlertSystem/Queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::AlertSystem
{
namespace
{

struct CountingHandler : IAlertHandler
{
    int calls = 0;
    // Serves as a switch: any non-null value makes the handler leave, and it leaves the queue that
    // is calling it.
    Queue* removeFrom = nullptr;
    void OnAlert(Queue& queue) override
    {
        ++calls;
        if (removeFrom != nullptr)
            queue.RemoveHandler(this);
    }
};

// Empties the queue; the loop ends on the null pointer that an empty queue returns.
std::vector<std::int32_t> PopPriorities(Queue& queue)
{
    std::vector<std::int32_t> priorities;
    while (std::unique_ptr<Alert> alert = queue.Pop())
        priorities.push_back(alert->GetPriority());
    return priorities;
}

TEST(AlertQueueTest, PopsHighestFirstWithOneAlertOfEachKind)
{
    Queue queue;
    queue.Report(std::make_unique<LowWelfareAlert>(Parameter::Type::Health, 0));
    queue.Report(std::make_unique<JobLostAlert>(0b10000, 1));
    queue.Report(std::make_unique<ItemLostAlert>(4, "Clothes1"));
    queue.Report(std::make_unique<DeathAlert>(Parameter::Type::Health));
    queue.Report(std::make_unique<ItemLostAlert>(5, "Education1"));
    queue.Report(std::make_unique<WishAlert>("Wish1"));
    queue.Report(std::make_unique<LowWelfareAlert>(Parameter::Type::Happiness, 2));
    // An item alert's priority is 200 plus its category, so categories 4 and 5 give 204 and 205
    // and are both kept.
    EXPECT_EQ(PopPriorities(queue), (std::vector<std::int32_t>{500, 400, 205, 204, 100, 1, 0}));
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.Pop(), nullptr);
}

TEST(AlertQueueTest, ANewerAlertOfAKindReplacesTheQueuedOne)
{
    Queue queue;
    queue.Report(std::make_unique<LowWelfareAlert>(Parameter::Type::Health, 0));
    queue.Report(std::make_unique<LowWelfareAlert>(Parameter::Type::Happiness, 0));
    queue.Report(std::make_unique<LowWelfareAlert>(Parameter::Type::Health, 1));
    queue.Report(std::make_unique<ItemLostAlert>(2, "Food1"));
    queue.Report(std::make_unique<ItemLostAlert>(3, "Home1"));
    queue.Report(std::make_unique<ItemLostAlert>(2, "Food2"));
    queue.Report(std::make_unique<JobLostAlert>(1, 2));
    queue.Report(std::make_unique<JobLostAlert>(4, 0));
    queue.Report(std::make_unique<WishAlert>("First"));
    queue.Report(std::make_unique<WishAlert>("Second"));
    // Ten reports leave six alerts: two of welfare, two of items, one job and one wish.
    ASSERT_EQ(queue.GetSize(), 6u);

    const auto wish = queue.Pop();
    EXPECT_EQ(static_cast<const WishAlert&>(*wish).wishName, "Second");
    // The popped alert lives only to the end of this statement, so its field is read within it.
    EXPECT_EQ(static_cast<const ItemLostAlert&>(*queue.Pop()).itemId, "Home1");
    EXPECT_EQ(static_cast<const ItemLostAlert&>(*queue.Pop()).itemId, "Food2");
    const auto job = queue.Pop();
    // The newer alert replaces the mask and does not merge it: 4, not 1 | 4 = 5.
    EXPECT_EQ(static_cast<const JobLostAlert&>(*job).missingCategories, 4u);
    EXPECT_EQ(static_cast<const JobLostAlert&>(*job).monthsLeft, 0);
    const auto happiness = queue.Pop();
    EXPECT_EQ(static_cast<const LowWelfareAlert&>(*happiness).GetParameter(), Parameter::Type::Happiness);
    const auto health = queue.Pop();
    EXPECT_EQ(static_cast<const LowWelfareAlert&>(*health).GetParameter(), Parameter::Type::Health);
    EXPECT_EQ(static_cast<const LowWelfareAlert&>(*health).level, 1);
}

TEST(AlertQueueTest, RemoveDropsOnlyTheSameKindAndTellsNobody)
{
    Queue queue;
    CountingHandler handler;
    queue.AddHandler(&handler, 0);
    // Removing from an empty queue is allowed and does nothing.
    queue.Remove(DeathAlert(Parameter::Type::Health));
    EXPECT_TRUE(queue.IsEmpty());

    queue.Report(std::make_unique<LowWelfareAlert>(Parameter::Type::Health, 0));
    queue.Report(std::make_unique<ItemLostAlert>(1, "Car1"));
    queue.Remove(LowWelfareAlert(Parameter::Type::Happiness, 0));
    // The same item id under another category is another kind, so the queued Car1 stays.
    queue.Remove(ItemLostAlert(2, "Car1"));
    EXPECT_EQ(queue.GetSize(), 2u);
    // The level differs from the queued 0, but parameter and type match, which is enough to remove
    // it.
    queue.Remove(LowWelfareAlert(Parameter::Type::Health, 2));
    EXPECT_EQ(PopPriorities(queue), (std::vector<std::int32_t>{201}));
    EXPECT_EQ(handler.calls, 2);
}

TEST(AlertQueueTest, HandlersHearEveryReportAndMayLeaveDuringOne)
{
    Queue queue;
    CountingHandler leaving;
    leaving.removeFrom = &queue;
    CountingHandler staying;
    queue.AddHandler(&leaving, 0);
    queue.AddHandler(&staying, 0);
    queue.Report(std::make_unique<WishAlert>("A"));
    queue.Report(std::make_unique<WishAlert>("B"));
    // A null alert is neither queued nor told to the handlers, so the counts below cover two
    // reports.
    queue.Report(nullptr);
    // The first handler leaves in the middle of the first report, and the one behind it must still
    // be told of that report.
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_EQ(staying.calls, 2);
    EXPECT_EQ(queue.GetSize(), 1u);
}

} // namespace
} // namespace Velmora::AlertSystem
