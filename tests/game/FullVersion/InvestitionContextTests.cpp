/*
 * Runs the investment context over a full game model: looking entries up, comparing prices with
 * the balance, buying, listing what is held on a save and formatting the income text. The fixture
 * builds settings, model, state and game once per test, while Rebuild swaps only the texts and the
 * context on top of them. Buying goes through the game's model, and the state's list is filled
 * only when the state is written.
 */
#include "game/FullVersion/InvestitionContext.h"

#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/Investition.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Storage.h"
#include "game/Text/TextContext.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/Text/TextTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

// A play-through over the game's own investment table, with texts loaded from the given JSON.
class InvestitionContextTest : public ::testing::Test
{
protected:
    void SetUp() override { Rebuild(R"({"StatsFormat": "income $0 a month"})"); }

    void Rebuild(const char* texts)
    {
        // Drops the old context before the new one exists, so two of them never take part in a
        // save of the same state.
        investitions.reset();
        text = std::make_shared<TextContext>(
            settings, std::make_shared<Testing::FakeApplication>(std::vector<std::string>{"en"}));
        // Removes whatever was loaded on construction. A key absent from the given JSON is then
        // truly absent, which the last row of the income test relies on.
        text->GetLocalization()->Clear();
        text->GetLocalization()->LoadText(texts);
        investitions = std::make_shared<InvestitionContext>(settings, text, game, state);
    }

    void SetCoins(long long coins)
    {
        // The balance is changed by a difference, not set. Going from 70000 to 49999 adds -20001.
        game->balance->Add(Coins{coins} - game->balance->GetCoins(), false, false);
    }

    // The members below are initialised in the order they are declared, and each builds on earlier
    // ones, so this order has to stay.
    std::shared_ptr<SettingsContext> settings = []
    {
        auto tables = Testing::MakeSettingsContext();
        tables->balance->Investitions = Settings::BuiltInInvestitions();
        // Made after the investment table is filled in, because the library is constructed from
        // these tables.
        tables->library = std::make_shared<Settings::Library>(*tables->balance, *tables->towers);
        return tables;
    }();
    std::shared_ptr<Game::ApplicationContext> model =
        std::make_shared<Game::ApplicationContext>(settings, std::make_shared<RemoteCalendar>());
    std::shared_ptr<Game::State> state = model->GetSettings()->CreateState(Date{0, 0, 2020});
    std::shared_ptr<Game::Context> game = std::make_shared<Game::Context>(model, nullptr, state);
    std::shared_ptr<TextContext> text;
    std::shared_ptr<InvestitionContext> investitions;
};

TEST_F(InvestitionContextTest, TheTableIsCopiedInOrderAndFoundByIdAndGroup)
{
    // Groups 0 to 5 hold two entries each and group 7 holds two more, which gives 14; group 6 is
    // empty.
    ASSERT_EQ(investitions->GetEntries().size(), 14U);
    const InvestitionEntry* invest5 = investitions->Find("Invest5");
    ASSERT_NE(invest5, nullptr);
    EXPECT_EQ(invest5->price, Coins{70000});
    EXPECT_EQ(invest5->income, Coins{1500});
    EXPECT_FALSE(invest5->premium);
    EXPECT_EQ(invest5->group, 2);
    // An unknown or empty id gives null, so callers have to check the result before using it.
    EXPECT_EQ(investitions->Find("Invest8"), nullptr);
    EXPECT_EQ(investitions->Find(""), nullptr);

    std::vector<std::string> group7;
    for (const InvestitionEntry* entry : investitions->GetByGroup(7))
        group7.push_back(entry->id);
    EXPECT_THAT(group7, ::testing::ElementsAre("Invest1", "InvestPremium1"));
    EXPECT_TRUE(investitions->GetByGroup(6).empty());
    EXPECT_TRUE(investitions->GetByGroup(-1).empty());
    for (int group : {0, 1, 2, 3, 4, 5})
        EXPECT_EQ(investitions->GetByGroup(group).size(), 2U) << group;
}

TEST_F(InvestitionContextTest, TheCoinTestComparesTheBalanceWithThePrice)
{
    struct Case
    {
        long long coins;
        const char* id;
        bool enough;
    };
    // Having exactly the price is enough, as 70000 for Invest5 shows. The premium entries pass
    // whatever the balance, even with 0 coins, while an unknown id fails even with a billion.
    const Case cases[] = {
        {70000, "Invest5", true},
        {70000, "Invest1", true},
        {49999, "Invest5", false},
        {49999, "Invest1", false},
        {49999, "InvestPremium3", true},
        {0, "InvestPremium7", true},
        {1000000000, "NotAnInvestment", false},
        {0, "", false},
    };
    for (const Case& row : cases)
    {
        SetCoins(row.coins);
        EXPECT_EQ(investitions->HasEnoughCoins(row.id), row.enough) << row.id << " with " << row.coins;
    }
    // Compares pointers: the context exposes the game's own balance, not a copy.
    EXPECT_EQ(investitions->GetBalance(), game->balance);
}

TEST_F(InvestitionContextTest, ActivatingBuysThroughTheModelAndTheSaveListsWhatIsHeld)
{
    // Invest2 costs 250000, so 50000 of these coins are left after buying.
    SetCoins(300000);
    EXPECT_FALSE(investitions->IsActive("Invest2"));
    investitions->Activate("Invest2");
    EXPECT_TRUE(investitions->IsActive("Invest2"));
    EXPECT_FALSE(investitions->IsActive("Invest1"));
    EXPECT_EQ(game->balance->GetCoins(), Coins{50000});

    // An unknown id is ignored: the count of held investments stays at one.
    investitions->Activate("NotAnInvestment");
    EXPECT_EQ(game->investments->GetCount(), 1);

    kiln::ValueMap document;
    // The held list reaches the state during this call, so GetInvestitions is read only after it.
    Storage::WriteState(*state, document);
    EXPECT_THAT(state->GetInvestitions(), ::testing::ElementsAre("Invest2"));
    Storage::WriteState(*state, document);
    EXPECT_THAT(state->GetInvestitions(), ::testing::ElementsAre("Invest2"))
        << "a second save replaces the list";
}

TEST_F(InvestitionContextTest, AGoneContextNoLongerWritesTheList)
{
    // Set by hand while the model holds no investment. A living context would replace this entry
    // during the save, so its survival shows that the context has left.
    state->investitions = {"Invest1"};
    investitions.reset();
    kiln::ValueMap document;
    Storage::WriteState(*state, document);
    EXPECT_THAT(state->GetInvestitions(), ::testing::ElementsAre("Invest1")) << "nobody replaced the list";
}

TEST_F(InvestitionContextTest, TheIncomeTextPutsTheCoinsTextIntoTheTemplate)
{
    // Taken from the game's own formatter, so the expected texts don't depend on how coins are
    // written.
    const std::string coins1000 = text->ResolveCoinsFormatter()(Coins{1000});
    struct Case
    {
        const char* texts;
        std::string expected;
    };
    // Every $0 is replaced, not just the first. A placeholder without an argument, such as $1,
    // becomes empty, and so does a number format applied to the coins text. With no template
    // loaded, the key itself comes back.
    const Case cases[] = {
        {R"({"StatsFormat": "income $0 a month"})", "income " + coins1000 + " a month"},
        {R"({"StatsFormat": "$0 and $0"})", coins1000 + " and " + coins1000},
        {R"({"StatsFormat": "[$1]$0"})", "[]" + coins1000},
        {R"({"StatsFormat": "<$(0:%5d)>"})", "<>"},
        {R"({"Other": "x"})", "StatsFormat"},
    };
    for (const Case& row : cases)
    {
        Rebuild(row.texts);
        EXPECT_EQ(investitions->FormatStats(Coins{1000}), row.expected) << row.texts;
        // The formatter handed out as a callable must give the same text as the direct call.
        EXPECT_EQ(investitions->GetStatsFormatter()(Coins{1000}), row.expected) << row.texts;
    }
}

} // namespace
} // namespace Velmora::FullVersion
