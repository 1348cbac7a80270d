/*
 * Covers two small pieces of game logic: a storyline value that notifies handlers on Set but not
 * on Restore, and a refund worked out from an item's price.
 */
#include "game/Game/Refound.h"
#include "game/Game/StorylineCompleted.h"
#include "game/Settings/Library.h"

#include <gtest/gtest.h>

#include <memory>

namespace Velmora::Game
{
namespace
{

class CountingStorylineHandler : public IStorylineCompletedHandler
{
public:
    void OnChanged(const IStorylineCompleted& storyline) override
    {
        ++calls;
        // Reads through the interface during the call, which shows that the new value is stored
        // before handlers are told.
        seen = storyline.Get();
    }
    int calls = 0;
    std::string seen;
};

TEST(StorylineCompletedTest, SetAlwaysNotifiesRestoreNever)
{
    StorylineCompleted storyline("");
    CountingStorylineHandler handler;
    CountingStorylineHandler never;
    // Removing a handler that was never added must be harmless.
    storyline.RemoveHandler(&never);
    storyline.AddHandler(&handler);
    storyline.Set("Chapter1");
    // Setting the same value again still notifies, so the count reaches 2.
    storyline.Set("Chapter1");
    EXPECT_EQ(handler.calls, 2);
    EXPECT_EQ(handler.seen, "Chapter1");
    storyline.Restore("Chapter2");
    EXPECT_EQ(handler.calls, 2);
    EXPECT_EQ(storyline.Get(), "Chapter2");
    storyline.RemoveHandler(&handler);
    storyline.Set("Chapter3");
    EXPECT_EQ(handler.calls, 2);
}

TEST(RefoundTest, RefundIsThePriceTimesTheFactorTruncated)
{
    Velmora::Settings::Balance balance;
    balance.InventoryItems[1].Items = {
        {"T1000", 1, 1000, 0, 0, false},   {"T999", 2, 999, 0, 0, false},
        {"T12345", 3, 12345, 0, 0, false}, {"T3", 4, 3, 0, 0, false},
        {"T1", 5, 1, 0, 0, false},         {"TBig", 6, 9223372036854775807LL, 0, 0, false}};
    auto library = std::make_shared<Velmora::Settings::Library>(balance, Velmora::Settings::TowerSettings{});
    const Refound refound(library, nullptr, true, 0.3);
    // The fraction is cut, not rounded: 999 * 0.3 = 299.7 gives 299, and 3 * 0.3 = 0.9 gives 0.
    // TBig is computed as a double, hence a result that is not exact to the unit.
    const std::pair<const char*, long long> cases[] = {
        {"T1000", 300}, {"T999", 299},  {"T12345", 3703}, {"T3", 0},
        {"T1", 0},      {"Unknown", 0}, {"", 0},          {"TBig", 2767011611056432640LL},
    };
    for (const auto& [id, refund] : cases)
        EXPECT_EQ(refound.GetRefund(id), refund) << id;
    // Without a library no price can be found, so the refund is 0.
    EXPECT_EQ(Refound(nullptr, nullptr, true, 0.3).GetRefund("T1000"), 0);
}

} // namespace
} // namespace Velmora::Game
