/*
 * Plays a life whose finance features run over small tables and checks what they pay and what a
 * saved map gives back. The fixture builds the game and its features on one record, so what the
 * day loop changes is what the record later writes. The first test plays 364 days, saves, and
 * opens the same life again from the saved map. The second puts values of the wrong shape into a
 * saved map and opens that.
 */
#include "game/FullVersion/FinanceFeatures.h"

#include "framework/System/Calendar.h"
#include "framework/Utils/Randomizer.h"
#include "game/Achievements/Achievements.h"
#include "game/DepositScene/Deposits.h"
#include "game/Events/Events.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/IInventory.h"
#include "game/Game/InventoryItem.h"
#include "game/Game/Loop.h"
#include "game/Game/Settings.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/Achievements.h"
#include "game/Settings/Events.h"
#include "game/Storage/Storage.h"
#include "game/WinGame/Victory.h"
#include "game/WishesSystem/Wishes.h"
#include "platform/foundation/TimeZone.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/Text/ServicesWithTexts.h"

#include <gtest/gtest.h>

#include <map>

namespace Velmora::FullVersion
{
namespace
{

// A play-through over the model's small tables with one event row and one achievement row of its own.
class FinanceFeaturesTest : public ::testing::Test
{
protected:
    FinanceFeaturesTest()
    {
        Settings::Events::Lists events;
        // 1000 coins on every due day while a level-1 car is owned (25 times its 40 a month).
        events.Simple = {{"CarBonus", 1.0, 25.0, 1, 1, 1}};
        // The members have been initialised by the time this body runs, and the services were
        // given this same tables object, so rows set here are in place before Open builds any
        // features.
        tables->events = std::make_shared<Settings::Events>(events);
        Settings::Achievements::Lists goals;
        goals.Parameters = {{"Housed", 777, PropertyCategory::Accommodation, 1, 9}};
        tables->achievements = std::make_shared<Settings::Achievements>(goals, 0u);
        remote->OnTimeReceived(1'700'000'000.0);
    }

    // Replaces the fixture's features with ones built on the given record. The new features are
    // constructed before the old ones are released, so a test that must not have both alive resets
    // them first, as the year's test does before it reopens. The game runs on the model state
    // taken from the record.
    std::shared_ptr<Game::Context> Open(const std::shared_ptr<GameState>& record)
    {
        auto game = std::make_shared<Game::Context>(application, nullptr, record->GetModelState());
        features = std::make_unique<FinanceFeatures>(*record, game, services);
        return game;
    }

    std::shared_ptr<GameState> NewRecord()
    {
        GameState::NewGame game;
        game.character = std::make_shared<CharacterInfo>(CharacterModel::Jordan, "Ada", "en");
        game.modelState = application->GetSettings()->CreateState({9, 2, 2023});
        game.number = 1;
        game.id = "1";
        return std::make_shared<GameState>(std::move(game));
    }

    // The initialisers of the application and the services read these two members, so they must
    // stay declared above them. The features are declared last and are therefore destroyed first.
    std::shared_ptr<SettingsContext> tables = Testing::MakeSettingsContext();
    std::shared_ptr<RemoteCalendar> remote = std::make_shared<RemoteCalendar>();
    std::shared_ptr<Game::ApplicationContext> application =
        std::make_shared<Game::ApplicationContext>(tables, remote);
    FinanceFeatures::Services services{
        tables,
        std::make_shared<QethGames::System::DefaultCalendar>(platform::foundation::fixedOffsetTimeZone(0),
                                                             platform::foundation::systemWallClock()),
        remote,
        Testing::MakeTextContext(tables),
        nullptr,
        {},
        nullptr,
        // Half way through every range: the year's plan has days to pay.
        std::make_shared<QethGames::Utils::UniformDefaultRandomizer>(0.5, 0.5)};
    std::unique_ptr<FinanceFeatures> features;
};

TEST_F(FinanceFeaturesTest, AYearPaysEventsAndAchievementsAndTheRecordsAreSaved)
{
    const auto record = NewRecord();
    const auto game = Open(record);
    game->inventory->Set(Game::InventoryItem{"Transport1", InventoryCategory::Transport, 1, Coins(40)});
    game->inventory->Set(
        Game::InventoryItem{"Accommodation1", InventoryCategory::Accommodation, 1, Coins(0)});
    // The size of the plan is read before the first tick, as the number that the events counted
    // during the year are held against.
    const int planned = static_cast<int>(features->events->GetTrigger()->GetCountdowns().size());
    ASSERT_GT(planned, 0);
    struct Count : Events::IEventHandler
    {
        void OnEvent(const Events::Event&) override { ++events; }
        int events = 0;
    } count;
    features->events->GetSpawner()->AddHandler(&count);
    // Every rise of the coins, by its amount: nothing but the events and the goal pays in this year.
    struct Gains : IBalanceHandler
    {
        explicit Gains(Coins start) : last(start) {}
        void OnBalanceChanged(IBalance& balance, bool) override
        {
            const Coins now = balance.GetCoins();
            // A fall is not counted but still moves the starting point: a drop of 40 followed by a
            // payment of 1000 is recorded under 1000, not 960. The check at the end therefore
            // needs each payment to arrive as a balance change of its own.
            if (now > last)
                ++byAmount[RawCoins(now) - RawCoins(last)];
            last = now;
        }
        Coins last;
        std::map<long long, int> byAmount;
    } gains(game->balance->GetCoins());
    game->balance->AddHandler(&gains);

    ASSERT_EQ(features->deposits->ActivateDeposit(0, Coins(100)), DepositScene::Context::Refusal::None);
    features->victory->MarkPresented();
    for (int day = 0; day < 364; ++day)
        game->loop->Tick();
    // Both handlers are locals added by address, so they are taken off while they still exist; the
    // game declared before them is destroyed after them.
    features->events->GetSpawner()->RemoveHandler(&count);
    game->balance->RemoveHandler(&gains);
    // The loop makes 364 ticks, one short of 365 days, so one planned event may still lie ahead
    // when it stops.
    EXPECT_GE(count.events, planned - 1) << "every due day of the plan pays, the plan being a year long";
    const Achievements::Library& goals = *features->achievements->GetLibrary();
    ASSERT_EQ(goals.GetCount(), 1);
    EXPECT_TRUE(goals.Get(0).finished);
    // Each event's 1000 coins and the goal's reward of 777, once, reached the balance.
    EXPECT_EQ(gains.byAmount, (std::map<long long, int>{{777, 1}, {1000, count.events}}));
    // The shipped property wishes and the one education wish whose job the test tables hold.
    EXPECT_EQ(features->wishes->GetLibrary()->GetEntries().size(), 36u);

    kiln::ValueMap saved;
    Storage::WriteState(*record, saved);
    const auto achievements = Achievements::State::Read(saved);
    ASSERT_NE(achievements, nullptr);
    EXPECT_EQ(achievements->finished, std::set<std::string>{"Housed"});
    const auto events = Events::State::Load(saved);
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(events->loaded);
    const kiln::Value& deposit = Storage::Get(saved, "DepositKey");
    ASSERT_EQ(deposit.getType() & kiln::Value::KindMask, kiln::Value::Map);
    EXPECT_EQ(DepositScene::State::Load(deposit.asValueMap())->coins[0], 100);

    // Reopened: the finished goal stays finished and the deposit is still running.
    features.reset();
    // Only the saved map carries the life over: the reopened record is a new object, and the
    // features were released before it was read.
    const auto reopened = GameState::Load(saved);
    ASSERT_NE(reopened, nullptr);
    const auto again = Open(reopened);
    EXPECT_TRUE(features->achievements->GetLibrary()->Get(0).finished);
    EXPECT_EQ(RawCoins(features->deposits->GetDeposit(0)->amount), 100);
    EXPECT_TRUE(reopened->WasVictoryPresented());
    EXPECT_TRUE(features->victory->IsPresented());
}

TEST_F(FinanceFeaturesTest, DamagedRecordsGiveTheirFallbackAndTheGameStillOpens)
{
    const auto record = NewRecord();
    kiln::ValueMap saved;
    Storage::WriteState(*record, saved);
    // Four keys are damaged in different ways: a map holding only a stray entry, a list with a
    // number among its names, a map of bare counters, and text where a map belongs. What can still
    // be read is kept, so Housed stays finished and the 40 of Slots returns, while the deposit
    // falls back to empty.
    saved["Events"] = kiln::Value(kiln::ValueMap{{"x", kiln::Value(1)}});
    saved["Achievements"] = kiln::ValueVector{kiln::Value("Housed"), kiln::Value(5)};
    saved["MiniGamesStatistics"] = kiln::ValueMap{{"Slots", kiln::Value(40)}, {"Poker", kiln::Value(1)}};
    saved["DepositKey"] = kiln::Value("broken");
    const auto reopened = GameState::Load(saved);
    ASSERT_NE(reopened, nullptr);
    Open(reopened);
    EXPECT_TRUE(features->achievements->GetLibrary()->Get(0).finished);
    EXPECT_EQ((*features->achievements->GetStatistics())[2].second, Coins(40));
    EXPECT_EQ(features->deposits->GetStatus(0), DepositScene::Status::Empty);

    kiln::ValueMap resaved;
    Storage::WriteState(*reopened, resaved);
    ASSERT_NE(Events::State::Load(resaved), nullptr) << "the fresh plan replaces the damaged one";
}

} // namespace
} // namespace Velmora::FullVersion
