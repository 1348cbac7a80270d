/*
 * Checks that the journal context listens to a running game and writes entries for changes such as
 * a sold transport, a lost job or a birthday. The fixture builds a game from the built-in balance
 * and attaches a journal to it, backed by a State record. Tests change the inventory, job,
 * expenses or calendar and read back the entry categories, newest first. The last test builds its
 * own event, achievement and bonus sources and joins them to the journal through handlers.
 */
#include "framework/Utils/Randomizer.h"
#include "game/Achievements/Achievements.h"
#include "game/Application/ApplicationContext.h"
#include "game/DailyBonus/Bonus.h"
#include "game/Events/Events.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Expenses.h"
#include "game/Game/FireDetector.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/JobItem.h"
#include "game/Game/LifeTime.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Journal/Context.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Storage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Velmora::Journal
{
namespace
{

struct JournalContextFixture : ::testing::Test
{
    // Later members are built from earlier ones, so the order must hold: tables, application,
    // game, record, then the journal on top of game and record.
    std::shared_ptr<SettingsContext> tables = MakeTables();
    std::shared_ptr<Game::ApplicationContext> application =
        std::make_shared<Game::ApplicationContext>(tables, std::make_shared<RemoteCalendar>());
    std::shared_ptr<Game::Context> game = std::make_shared<Game::Context>(
        application, nullptr, application->GetSettings()->CreateState({0, 0, 2024}));
    std::shared_ptr<State> record = std::make_shared<State>();
    std::unique_ptr<Context> journal = std::make_unique<Context>(game, record);

    static std::shared_ptr<SettingsContext> MakeTables()
    {
        auto context = std::make_shared<SettingsContext>();
        context->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
        context->library = std::make_shared<Settings::Library>(*context->balance, *context->towers);
        return context;
    }
    void Own(std::string_view id)
    {
        // The id must name an item of the built-in balance, as the lookup result is dereferenced
        // at once.
        game->inventory->Set(*application->GetSettings()->FindInventoryItem(id));
    }
    // Index 0 is the newest entry, so expected lists read backwards in time.
    std::vector<Category> Categories() const
    {
        std::vector<Category> categories;
        const auto list = journal->journal->GetList();
        for (int i = 0; i < list->GetCount(); ++i)
            categories.push_back(list->Get(i).category);
        return categories;
    }
};

TEST_F(JournalContextFixture, OnlyAReplacedTransportCountsAsSold)
{
    game->inventory->Remove(InventoryCategory::Transport);
    // A new journal starts from a game that has no transport, so Transport1 replaces nothing and
    // only Transport2 leads to a sale.
    journal = std::make_unique<Context>(game, record);
    Own("Transport1");
    EXPECT_TRUE(Categories().empty());
    Own("Transport2");
    EXPECT_EQ(Categories(), (std::vector<Category>{Category::TransportSold}));
    game->expenses->Remove(Game::ExpensesItem{"Transport2", DependencyCategory::Transport, Coins(10)});
    // Asserts rather than expects, since the static_cast to ItemLostEntry is valid only if the
    // first entry has that category.
    ASSERT_EQ(Categories(), (std::vector<Category>{Category::ItemLost, Category::TransportSold}));
    EXPECT_EQ(static_cast<const ItemLostEntry&>(journal->journal->GetList()->Get(0)).value,
              DependencyCategory::Transport);
}

TEST_F(JournalContextFixture, AJobLostForAMissingRequirementIsWrittenWithTheMissingCategories)
{
    // The paper boy's round needs a home; without one the job goes when the detector's months run out.
    game->inventory->Remove(InventoryCategory::Accommodation);
    const Game::JobItem* job = application->GetSettings()->FindJob("Job1.1");
    ASSERT_NE(job, nullptr);
    game->job->Set(*job);
    // Stops as soon as the job is gone; the limit of 12 keeps the loop finite if it never goes.
    for (int month = 0; month < 12 && game->job->Get(Game::JobType::Main) != nullptr; ++month)
        game->fireDetector->NextMonth();
    ASSERT_EQ(Categories(), (std::vector<Category>{Category::JobLost}));
    EXPECT_TRUE(static_cast<const JobLostEntry&>(journal->journal->GetList()->Get(0))
                    .value.Contains(InventoryCategory::Accommodation));
}

TEST_F(JournalContextFixture, ABirthdayIsWrittenOnceAYearWithTheYearsLeftAndDated)
{
    // 2024 is a leap year, so 366 days lead from {0, 0, 2024} to {0, 0, 2025}, the date expected
    // on the one birthday entry.
    for (int day = 0; day < 366; ++day)
        game->calendar->NextDay();
    ASSERT_EQ(Categories(), (std::vector<Category>{Category::Age}));
    const auto& entry = static_cast<const AgeEntry&>(journal->journal->GetList()->Get(0));
    EXPECT_EQ(entry.value, game->lifeTime->GetYearsLeft());
    EXPECT_EQ(entry.date, (Date{0, 0, 2025}));
}

TEST_F(JournalContextFixture, SavingWritesTheEntriesAndReopeningReadsThem)
{
    game->expenses->Remove(Game::ExpensesItem{"Food1", DependencyCategory::Food, Coins(1)});
    journal->reporter->ReportEvent("Event3", Coins(-40));
    kiln::ValueMap document;
    // Writing the same record twice gives two entries both times, so saving neither uses up nor
    // repeats them.
    Storage::WriteState(*record, document);
    kiln::ValueMap again;
    Storage::WriteState(*record, again);
    EXPECT_EQ(Storage::Get(document, "Journal").asValueVector().size(), 2u);
    EXPECT_EQ(Storage::Get(again, "Journal").asValueVector().size(), 2u);

    record = State::Load(document);
    // The new journal gets the loaded record, so what it lists has been through the document.
    journal = std::make_unique<Context>(game, record);
    EXPECT_EQ(Categories(), (std::vector<Category>{Category::Event, Category::ItemLost}));
}

// Draws the first event of a catalogue every time.
class FirstDraw : public QethGames::Utils::IRandomizer
{
public:
    double Next() override { return 0.0; }
};

TEST_F(JournalContextFixture, EventsAchievementsAndDailyBonusesAreWrittenWithTheirCoins)
{
    // Uses the fixture's own journal list, so that Categories() sees what the handlers below
    // report.
    const auto reporter = std::make_shared<Reporter>(game->calendar, journal->journal);

    // An event due today costing 500 coins, its amount read when it happens.
    Events::State plan;
    plan.loaded = true;
    // A countdown of 1 runs out at the single NextDay() call below.
    plan.countdowns = {1};
    auto random = std::make_shared<FirstDraw>();
    auto trigger = std::make_shared<Events::Trigger>(plan, nullptr, nullptr, random);
    std::vector<Events::Event> catalogue(1);
    catalogue[0].condition = QethGames::Utils::Value<bool>(true);
    catalogue[0].effect = QethGames::Utils::Value<Coins>(Coins(-500));
    catalogue[0].id = "Event7";
    catalogue[0].weight = 1.0;
    auto spawner = std::make_shared<Events::Spawner>(
        trigger, std::make_shared<Events::Selector>(random, catalogue), nullptr);

    std::vector<Achievements::Item> goals(1);
    goals[0].id = "Achievement3";
    goals[0].reward = Coins(250);
    // Already fulfilled, so one Check for the month trigger grants the reward.
    goals[0].progress = QethGames::Utils::Value<bool>(true);
    auto library = std::make_shared<Achievements::Library>(goals);
    auto bonus =
        std::make_shared<DailyBonus::Bonus>(std::vector<DailyBonus::Reward>{{"DailyBonus1", 1000, 0}}, 0, 0);

    {
        // The handlers must exist before the sources fire, as they are what passes the news on to
        // the reporter. The block ends their life before the entries are read, so the entries do
        // not depend on them.
        EventsHandler events(reporter, spawner);
        AchievementsHandler achievements(reporter, library);
        DailyBonusHandler bonuses(reporter, bonus);
        spawner->NextDay();
        library->Check(Achievements::kMonthTrigger);
        bonus->Activate();
        bonus->Activate(); // taken once
    }
    // Reverse of the firing order, which was event, achievement, bonus. The second Activate() adds
    // no entry.
    ASSERT_EQ(Categories(),
              (std::vector<Category>{Category::DailyBonus, Category::Achievement, Category::Event}));
    const auto list = journal->journal->GetList();
    EXPECT_EQ(static_cast<const DailyBonusEntry&>(list->Get(0)).value, Coins(1000));
    const auto& achievement = static_cast<const EntryWithValueAndName&>(list->Get(1));
    EXPECT_EQ(achievement.name, "Achievement3");
    EXPECT_EQ(achievement.value, Coins(250));
    const auto& event = static_cast<const EntryWithValueAndName&>(list->Get(2));
    EXPECT_EQ(event.name, "Event7");
    EXPECT_EQ(event.value, Coins(-500));
}

} // namespace
} // namespace Velmora::Journal
