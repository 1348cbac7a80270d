// The play-through's slot context: the buff's bonus on gains through the slot account, its win text, the
// big-win reports by size class, the salary-based policies over the same account and the jackpot fed by
// the account's payments.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Balance.h"
#include "game/Game/Context.h"
#include "game/Game/Education.h"
#include "game/Game/Expenses.h"
#include "game/Game/Experience.h"
#include "game/Game/Income.h"
#include "game/Game/Inventory.h"
#include "game/Game/Investition.h"
#include "game/MiniGames/MiniGameContexts.h"
#include "game/MiniGames/MiniGamesFeatures.h"
#include "game/Settings/SettingsContext.h"
#include "game/Slots/ApplicationContext.h"
#include "game/Slots/Game.h"
#include "game/Slots/Jackpot.h"
#include "game/Slots/SlotScreen.h"
#include "game/Statistics/IReporter.h"
#include "game/StoreScene/Product.h"
#include "game/StoreScene/Store.h"
#include "game/WaitingScene/LayerFactory.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/HeldJobs.h"
#include "tests/game/RefusedService.h"
#include "tests/game/Text/ServicesWithTexts.h"

namespace Velmora::FullVersion
{
namespace
{

// Holds one slot account, reached through context, over a plain one, the member balance, so a test
// can book through the first and read the result in the second. The two callbacks capture this and
// write to cohorts and jackpots, so a SlotPlay has to stay where it was built. context is declared
// last and so is destroyed first, while what its callbacks write to is still alive.
struct SlotPlay
{
    // A test picks the three things that change the figures: whether the buff is earned, the
    // salary the bet policies work from, and the expenses. Leaving the expenses null means a play
    // without monthly costs.
    explicit SlotPlay(bool buffed, long long salary = 1005,
                      std::shared_ptr<Game::Expenses> expenses = nullptr)
    {
        Game::EducationItem premium;
        premium.id = "PremiumEducation1";
        // The buff is switched on by the education alone: with the premium item in the list gains
        // earn the bonus, with an empty list they do not.
        education = std::make_shared<Game::Education>(
            nullptr, buffed ? std::vector<Game::EducationItem>{premium} : std::vector<Game::EducationItem>{});
        Game::JobItem job;
        job.id = "Job";
        job.salary = Coins(salary);
        jobs->Set(job);
        // Income is told by hand, after the job is set, so that the jobs it is handed already hold
        // the salary.
        income->OnChanged(*jobs);
        context = std::make_unique<SlotSceneContext>(
            std::make_shared<OLSlots::ApplicationContext>(Testing::MakeServicesWithTexts(), nullptr),
            SlotSceneContext::Parts{Testing::CalendarAt(1709632800), balance, income, nullptr,
                                    std::make_shared<MiniGameBuff>(education),
                                    [this](std::string_view cohort) { cohorts.emplace_back(cohort); },
                                    [this](long long) { ++jackpots; }, std::move(expenses)},
            std::make_shared<MinigameState>());
    }

    // The account beneath the slot account, empty at the start. Coins added here directly bypass
    // the slot account and so earn no bonus, file no report and feed no jackpot.
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Coins(0));
    std::shared_ptr<Game::Education> education;
    std::shared_ptr<Testing::HeldJobs> jobs = std::make_shared<Testing::HeldJobs>();
    std::shared_ptr<Game::Income> income =
        std::make_shared<Game::Income>(jobs, std::make_shared<Game::Investition>());
    std::vector<std::string> cohorts;
    int jackpots = 0;
    std::unique_ptr<SlotSceneContext> context;
};

// Each win is booked through the slot account and read back from the account beneath. Five percent
// of 1000 gives 50, and the half coin due on 10 comes out as a whole one, hence 11. Losses and
// zero earn nothing, and zero is printed without a plus sign.
TEST(SlotSceneContext, GainsEarnTheBuffsFivePercentAndTheWinTextShowsIt)
{
    struct Case
    {
        // The expected figures: added is what the account beneath must change by, bonus included,
        // while text shows the win and the bonus as two separate numbers.
        bool buffed;
        long long win;
        long long added;
        std::string text;
    };
    const Case cases[] = {
        {true, 1000, 1050, "+1K+50"}, {true, 10, 11, "+10+1"}, {false, 1000, 1000, "+1K"},
        {true, -300, -300, "-300"},   {true, 0, 0, "0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.win << (c.buffed ? " buffed" : ""));
        SlotPlay play(c.buffed);
        // The starting coins go in beneath the slot account, so they stay exactly 100000 even for
        // a buffed play, and they cover the payment of 300, which must leave 99700.
        play.balance->Add(Coins(100000), false, false);
        play.context->GetBalance()->Add(Coins(c.win), false, false);
        EXPECT_EQ(play.balance->GetCoins().Get(), 100000 + c.added);
        EXPECT_EQ(play.context->GetWinFormatter()(c.win), c.text);
    }
}

TEST(SlotSceneContext, TheSlotsTextsRefuseServicesWithoutTexts)
{
    struct Case
    {
        // what labels the row in a failure message, and service is the name the refusal has to
        // give for the thing that is absent.
        const char* what;
        std::shared_ptr<Velmora::ApplicationContext> services;
        const char* service;
    };
    const Case cases[] = {
        {"no services", nullptr, "application services"},
        {"services without texts",
         std::make_shared<Velmora::ApplicationContext>(std::make_shared<SettingsContext>(), nullptr),
         "texts"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The context is built just for its refusal, so the result is cast away. The null second
        // argument is the same in both rows and must not be what gets named.
        Testing::ExpectRefused([&c] { (void)OLSlots::ApplicationContext(c.services, nullptr); }, "Slots",
                               c.service);
    }
}

TEST(SlotSceneContext, GainsAboveOneHundredThousandAreReportedByTheirSizeClass)
{
    // Without the buff the amounts in the table are the amounts booked, which keeps the tests at
    // the class edges exact.
    SlotPlay play(false);
    // A class leaves out its lower edge and includes its upper one: 100000 gives no report, 100001
    // opens the first class, 500000 still belongs to it and 500001 starts the next. An empty
    // optional stands for no report, as for the payment in the last row.
    const std::pair<long long, std::optional<std::string>> cases[] = {
        {100000, std::nullopt},  {100001, "100k_500k"},   {500000, "100k_500k"},
        {500001, "500k_2M"},     {2000000, "500k_2M"},    {10000001, "10M_100M"},
        {100000000, "10M_100M"}, {100000001, "100M_INF"}, {-200000, std::nullopt},
    };
    for (const auto& [amount, cohort] : cases)
    {
        // One play serves all the rows, so earlier reports are dropped before each booking. The
        // coins do add up from row to row, and the last row's payment comes out of them.
        play.cohorts.clear();
        play.context->GetBalance()->Add(Coins(amount), false, false);
        // Comparing whole lists checks the number of reports as well as the name: a gain reported
        // twice would fail here.
        EXPECT_EQ(play.cohorts, cohort ? std::vector<std::string>{*cohort} : std::vector<std::string>{})
            << amount;
    }
}

TEST(SlotSceneContext, ThePoliciesFollowTheSalaryAndTheJackpotGrowsFromPayments)
{
    struct Case
    {
        // The expected values fit a step of five percent and a default bet of ten percent of the
        // salary, both rounded down, with the salary itself as the maximum. For 19 that is 0.95 to
        // 0 and 1.9 to 1, for 1005 it is 50.25 to 50 and 100.5 to 100.
        long long salary;
        long long step;
        long long bet;
        long long max;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{19, 0, 1, 19}, Case{1005, 50, 100, 1005}})
    {
        SCOPED_TRACE(c.salary);
        SlotPlay play(false, c.salary);
        EXPECT_EQ(play.context->GetBetPolicy()->GetStep(), c.step);
        EXPECT_EQ(play.context->GetBetPolicy()->GetDefaultBet(), c.bet);
        EXPECT_EQ(play.context->GetBetPolicy()->GetMaxBet(), c.max);
        // Wins are measured against twice the stake's maximum, so a salary of 1005 gives 2010.
        EXPECT_EQ(play.context->GetWinBetPolicy()->GetMaxBet(), 2 * c.max);
    }
    SlotPlay play(false);
    // Covers the payments of 250 and 300 below and is booked beneath the slot account, so it
    // cannot move the jackpot.
    play.balance->Add(Coins(10000), false, false);
    const long long jackpot = play.context->GetJackpot();
    // One percent of 250 is 2.5, and the jackpot grows by the whole 2. The second argument is what
    // sets this payment apart from the stake below, which passes false and leaves the jackpot as
    // it was.
    play.context->GetBalance()->Add(Coins(-250), true, false);
    EXPECT_EQ(play.context->GetJackpot(), jackpot + 2) << "one percent of a reported payment";
    play.context->GetBalance()->Add(Coins(-300), false, false);
    EXPECT_EQ(play.context->GetJackpot(), jackpot + 2) << "a stake is paid unreported";
    play.context->OnJackpotCollected();
    EXPECT_EQ(play.jackpots, 1);
}

TEST(SlotSceneContext, TheMonthlyExpensesAreTheInventorysAndTheRunningEducationsCosts)
{
    auto experience = std::make_shared<Game::Experience>();
    auto inventory = std::make_shared<Game::Inventory>();
    // The expenses read this education, which is a different object from the one SlotPlay builds
    // for the buff.
    auto education = std::make_shared<Game::Education>(experience, std::vector<Game::EducationItem>{});
    auto expenses = std::make_shared<Game::Expenses>(inventory, education);
    // The expenses are handed over while they are still empty. The items and the course added
    // afterwards must show in the next total, so the context may not keep a sum taken when it was
    // built.
    SlotPlay play(false, 1005, expenses);
    EXPECT_EQ(play.context->GetMonthlyExpenses().Get(), 0);
    inventory->Set(Game::InventoryItem{"House", InventoryCategory::Accommodation, 3, Coins(300)});
    inventory->Set(Game::InventoryItem{"Bike", InventoryCategory::Transport, 1, Coins(45)});
    education->Start(Game::EducationItem{nullptr, "Course", 12, 1, Coins(1250)});
    EXPECT_EQ(play.context->GetMonthlyExpenses().Get(), 300 + 45 + 1250);
    // The house and the course already add 1550 to this price, so a plain sum would overflow long
    // long, which is undefined for signed numbers. The total must stop at the largest value
    // instead.
    inventory->Set(Game::InventoryItem{"Yacht", InventoryCategory::Transport, 9,
                                       Coins(std::numeric_limits<long long>::max())});
    EXPECT_EQ(play.context->GetMonthlyExpenses().Get(), std::numeric_limits<long long>::max())
        << "the sum saturates";
    EXPECT_EQ(SlotPlay(false).context->GetMonthlyExpenses().Get(), 0) << "no expenses: none";
}

// Records the slot machine's reports as the analytics receive them.
struct RecordingSlotReporter : Statistics::ISlotReporter
{
    // Cohorts and jackpots go into one list, so a test can check their order against each other
    // and not just that both arrived.
    void ReportWinCoins(std::string cohort) override { reports.push_back(std::move(cohort)); }
    void ReportJackpot() override { reports.emplace_back("jackpot"); }
    std::vector<std::string> reports;
};

// A new game of the built-in tables and the services its mini-games are built from, with a store of no
// products.
struct MiniGamesInputs
{
    MiniGamesInputs()
    {
        // The member initializers have run by now, so tables and model exist. The game is created
        // next, because the game context below is built over its model state.
        const GameFactory factory(model->GetSettings(), nullptr, {});
        GameSettings settings;
        settings.model = CharacterModel::Marcus;
        settings.name = "Ada Ash";
        settings.nameLanguage = "en";
        game = factory.Create(1, settings, Date{4, 0, 2000});
        services.application = Testing::MakeServicesWithTexts(tables, nullptr);
        services.game = std::make_shared<Game::Context>(model, nullptr, game->GetModelState());
        services.balance = std::make_shared<Balance>(Coins(0));
        services.store = std::make_shared<StoreScene::Store>(nullptr, std::vector<StoreScene::Product>{});
    }

    // Declared before model, whose initializer reads it. The same tables also go into the
    // application services, so the game and its services work from one set of settings.
    std::shared_ptr<SettingsContext> tables = std::make_shared<SettingsContext>(Settings::kBuiltIn);
    std::shared_ptr<Game::ApplicationContext> model =
        std::make_shared<Game::ApplicationContext>(tables, std::make_shared<RemoteCalendar>());
    std::shared_ptr<GameState> game;
    // The constructor leaves slotReporter alone. A test changes the services first and builds its
    // features from them afterwards.
    MiniGamesFeatures::Services services;
};

TEST(SlotSceneContext, ThePlayThroughsSlotMachineReportsItsBigWinsAndJackpotsToTheAnalytics)
{
    MiniGamesInputs inputs;
    ASSERT_NE(inputs.game, nullptr);
    auto reporter = std::make_shared<RecordingSlotReporter>();
    inputs.services.slotReporter = reporter;
    const MiniGamesFeatures features(*inputs.game, inputs.services);
    ASSERT_NE(features.slotContext, nullptr);
    // Exactly 100000 lies on the lower edge and files nothing, so the single report expected below
    // must come from the 150000.
    features.slotContext->GetBalance()->Add(Coins(100000), false, false);
    features.slotContext->GetBalance()->Add(Coins(150000), false, false);
    EXPECT_EQ(reporter->reports, std::vector<std::string>{"100k_500k"});
    // Collecting on the game itself, with no screen or dialog, must reach the reporter through the
    // slot context.
    features.slots->game->CollectJackpot();
    EXPECT_EQ(reporter->reports, (std::vector<std::string>{"100k_500k", "jackpot"}));

    // Without the analytics the machine plays all the same.
    inputs.services.slotReporter = nullptr;
    // A second set of features over the same game, now without a reporter. The first reporter is
    // still alive, so its count staying at 2 shows that nothing from this machine reaches it.
    const MiniGamesFeatures quiet(*inputs.game, inputs.services);
    quiet.slotContext->GetBalance()->Add(Coins(150000), false, false);
    quiet.slots->game->CollectJackpot();
    EXPECT_EQ(reporter->reports.size(), 2U);
}

// The slot machine's play context and the waiting screen read the store screen's model they are built
// with: its VIP slot lights the waiting screen's greeting and its boosts the slot machine's panel.
TEST(SlotSceneContext, TheSlotMachineAndTheWaitingScreenReadTheStoreTheyAreBuiltWith)
{
    MiniGamesInputs inputs;
    ASSERT_NE(inputs.game, nullptr);
    // A pointer of its own, as the services' store is set to null further down while the
    // comparisons need the original.
    const std::shared_ptr<StoreScene::Store> store = inputs.services.store;
    const MiniGamesFeatures features(*inputs.game, inputs.services);
    ASSERT_NE(features.slots, nullptr);
    ASSERT_NE(features.waitingScreens, nullptr);
    // Compares pointers: both sides must share the very store they were given, since a copy would
    // miss later purchases.
    EXPECT_EQ(features.slots->store, store);
    EXPECT_EQ(features.waitingScreens->GetContext()->store, store);

    // A null store must be refused while the features are being built, with the store named,
    // rather than show up later when a screen reads it.
    inputs.services.store = nullptr;
    Testing::ExpectRefused([&] { const MiniGamesFeatures refused(*inputs.game, inputs.services); },
                           "MiniGames", "store");
}

} // namespace
} // namespace Velmora::FullVersion
