/*
 * Tests the three pieces that connect the daily ladder to the rest of the game: an adapter that
 * tells a screen about today and the next day, a performer that pays a taken rung and saves, and a
 * notification that offers the reward. They all sit on one shared Bonus, so a test moves that
 * object with Activate or NextDay and checks what each piece passes on. Lambdas and small stubs
 * log the calls, because their order matters as much as their number.
 */
#include "game/DailyBonus/DailyFeatures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Game/TurnPerformer.h"

namespace Velmora::FullVersion
{
namespace
{

// Takes the counter first and the pending day second, the reverse of Bonus's constructor. Rungs
// pay 100 to 700.
std::shared_ptr<DailyBonus::Bonus> Ladder(int dayCounter, std::optional<int> pending)
{
    std::vector<DailyBonus::Reward> rungs;
    for (int i = 0; i < 7; ++i)
        rungs.push_back(DailyBonus::Reward{"DailyBonus" + std::to_string(i + 1), 100 * (i + 1), i});
    return std::make_shared<DailyBonus::Bonus>(std::move(rungs), pending, dayCounter);
}

TEST(DailyBonusAdapterTest, TheDaysOfTheCycleFollowTheCounter)
{
    struct Case
    {
        int counter;
        std::optional<int> today;
        int next;
        bool nextRewarded;
    };
    // The day is (counter - 1) % 8. Counter 7 gives day 6, followed by the unrewarded rest day;
    // counter 8 gives day 7, which has no rung, so today is empty and the first rung comes next.
    const Case cases[] = {
        {1, 0, 1, true},
        {7, 6, 0, false},           // the last rung's day
        {8, std::nullopt, 0, true}, // the rest day
        {9, 0, 1, true},            // the ladder again
    };
    for (const Case& c : cases)
    {
        const DailyBonusAdapter adapter(Ladder(c.counter, std::nullopt), nullptr);
        EXPECT_EQ(adapter.GetToday(), c.today) << c.counter;
        EXPECT_EQ(adapter.GetNextDay(), c.next) << c.counter;
        EXPECT_EQ(adapter.IsNextDayRewarded(), c.nextRewarded) << c.counter;
    }
}

TEST(DailyBonusAdapterTest, ARewardWaitsOnlyOnARungsDayAndTheHookRunsBeforeTheActivation)
{
    EXPECT_FALSE(DailyBonusAdapter(Ladder(8, 7), nullptr).IsActive()) << "the rest day pays nothing";
    EXPECT_FALSE(DailyBonusAdapter(Ladder(3, std::nullopt), nullptr).IsActive());

    std::shared_ptr<DailyBonus::Bonus> bonus = Ladder(3, 2);
    std::vector<std::string> calls;
    // Logs whether the reward is still waiting when the hook runs, which proves that it comes
    // before the mark is cleared and not merely before the screen is told.
    DailyBonusAdapter adapter(bonus,
                              [&] { calls.push_back(bonus->HasPendingReward() ? "hook, waiting" : "hook"); });
    struct Screen : DailyBonusScene::IBonusHandler
    {
        void OnActivated() override { calls->push_back("screen"); }
        std::vector<std::string>* calls = nullptr;
    } screen;
    screen.calls = &calls;
    adapter.AddHandler(&screen);
    EXPECT_TRUE(adapter.IsActive());
    adapter.Activate();
    EXPECT_FALSE(adapter.IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"hook, waiting", "screen"}));
    adapter.RemoveHandler(&screen);
}

class Purchases : public Game::ITurnPerformer
{
public:
    void Perform(std::string_view name) override { performed.emplace_back(name); }
    void AddHandler(Game::ITurnHandler*) override {}
    void RemoveHandler(Game::ITurnHandler*) override {}
    std::vector<std::string> performed;
};

TEST(DailyBonusPerformerTest, ATakenRungIsPerformedByItsIdentifierOnceAndSavedWithItsMark)
{
    std::shared_ptr<DailyBonus::Bonus> bonus = Ladder(3, 2);
    auto purchases = std::make_shared<Purchases>();
    // At each save: how many rungs were paid, and whether one still waited.
    std::vector<std::pair<std::size_t, bool>> saves;
    // The save must follow the payment and see the cleared mark: the pair {1, false} means one
    // rung paid and none waiting. Saving earlier could store a taken reward without its payment.
    const DailyBonusPerformer performer(
        bonus, purchases,
        [&] { saves.emplace_back(purchases->performed.size(), bonus->GetPendingDay().has_value()); });
    bonus->Activate();
    // Nothing is pending any more, so this call neither performs nor saves.
    bonus->Activate();
    EXPECT_EQ(purchases->performed, std::vector<std::string>{"DailyBonus3"});
    EXPECT_EQ(saves, (std::vector<std::pair<std::size_t, bool>>{{1u, false}}))
        << "one save, right after the payment, with nothing waiting";
    bonus->NextDay(false);
    EXPECT_EQ(purchases->performed.size(), 1u) << "a new day pays nothing by itself";
    EXPECT_EQ(saves.size(), 1u);
}

TEST(DailyBonusNotificationTest, ReadyOnceWhileARewardWaitsAndItsEndIsToldAtOnceWithoutADialog)
{
    std::shared_ptr<DailyBonus::Bonus> rest = Ladder(8, 7);
    EXPECT_FALSE(DailyBonusNotification(rest, nullptr).IsReady()) << "the rest day";

    std::shared_ptr<DailyBonus::Bonus> bonus = Ladder(1, 0);
    int opened = 0;
    // The opener returns no dialog, so nothing could report its closing later; Show has to call
    // the end callback itself or the manager would wait forever.
    DailyBonusNotification notification(bonus,
                                        [&]() -> kiln::Node*
                                        {
                                            ++opened;
                                            return nullptr;
                                        });
    struct Manager : INotificationHandler
    {
        void OnReady(INotification*) override { ++told; }
        int told = 0;
    } manager;
    notification.AddHandler(&manager);
    EXPECT_TRUE(notification.IsReady());
    int closed = 0;
    notification.Show([&] { ++closed; });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1) << "no dialog: the manager hears the end at once";
    EXPECT_FALSE(notification.IsReady()) << "once per opening of the game";

    bonus->NextDay(false);
    // The count of 1 also shows that neither AddHandler nor Show called OnReady.
    EXPECT_EQ(manager.told, 1) << "a new day has the manager check again";
    // A rung waits again, but this notification has been shown once and stays quiet for the rest
    // of its life.
    EXPECT_FALSE(notification.IsReady());
    notification.RemoveHandler(&manager);
}

} // namespace
} // namespace Velmora::FullVersion
