// The balance section over the bundle's layouts: summary rows with signed amounts and sign colours, income
// and expense panels that leave zero entries out, and rows that go back to the pool and come out again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/BalanceInfoScene/LayerFactory.h"
#include "game/Kiln/NodeCache.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/RefusedService.h"

namespace Velmora::BalanceInfoScene
{
namespace
{

// Supplies fixed amounts in place of a running game. Tests fill summary and items before the
// screen is built.
class FixedGame : public GameContext
{
public:
    using GameContext::GameContext;

    // Builds a new Statistics from the current members on each call, so later edits to items reach
    // a screen only when the result is fetched again and set. The counter is mutable because this
    // method is const.
    Statistics GetStatistics() const override
    {
        ++asked;
        return Statistics(summary, items);
    }
    IncomeBuff GetIncomeBuff() const override { return {}; }

    std::array<SummaryItem, kSummaryCount> summary{};
    std::vector<Item> items;
    mutable int asked = 0;
};

class BalanceScreenTest : public Testing::BundleSceneTest
{
protected:
    // The base comes first, since the services and the root used below are its own. Both the game
    // and the loader are built over the same services.
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        application = std::make_shared<ApplicationContext>(services->text);
        game = std::make_shared<FixedGame>(application);
        loader =
            SceneContext::BindNodeLoader(services, std::make_shared<QethGames::KilnStudio::NodeLoader>());
        // At half scale the 828 by 1792 screen takes up 414 by 896 in the root's parent.
        root->setScale(0.5f);
    }

    // The screen leaves the tree while the services behind it still exist, so the base is torn
    // down last. Tests that never call Show have no screen, hence the null check.
    void TearDown() override
    {
        if (screen != nullptr)
            screen->removeFromParent();
        application.reset();
        game.reset();
        loader.reset();
        BundleSceneTest::TearDown();
    }

    // A failed ASSERT in here returns from Show only, not from the calling test. Each call makes a
    // new factory, but all of them share the fixture's game and therefore its application.
    void Show()
    {
        const LayerFactory factory(game, loader);
        screen = factory.Create(kiln::Vec2(828, 1792));
        ASSERT_NE(screen, nullptr);
        root->addChild(screen);
        Run(0.2f);
    }

    std::string TextOf(const char* row, const char* label) const
    {
        const auto* text = dynamic_cast<const kiln::ui::Text*>(
            QethGames::Kiln::FindNode(QethGames::Kiln::FindNode(screen, row), label));
        return text != nullptr ? text->getString() : "<none>";
    }

    // Looks at direct children only and keeps those with an ItemComponent, so decoration in the
    // layout is not counted. A panel that is not found gives an empty list too.
    std::vector<kiln::Node*> Rows(const char* panel) const
    {
        kiln::Node* node = QethGames::Kiln::FindNode(screen, panel);
        std::vector<kiln::Node*> rows;
        if (node != nullptr)
            for (kiln::Node* child : node->getChildren())
                if (QethGames::Kiln::GetComponent<ItemComponent>(child) != nullptr)
                    rows.push_back(child);
        return rows;
    }

    static std::string Label(const kiln::Node* row, const char* name)
    {
        const auto* text = dynamic_cast<const kiln::ui::Text*>(QethGames::Kiln::FindNode(row, name));
        return text != nullptr ? text->getString() : "<none>";
    }

    // Without a value label the result is a default colour, not a failure.
    static kiln::Color3B ColourOf(const kiln::Node* row)
    {
        const kiln::Node* value = QethGames::Kiln::FindNode(row, "ValueLabel");
        return value != nullptr ? value->getColor() : kiln::Color3B();
    }

    std::shared_ptr<ApplicationContext> application;
    std::shared_ptr<FixedGame> game;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    // Not an owning pointer: the root keeps the node alive once it has been added, so this must be
    // cleared when the screen is removed for good.
    kiln::Node* screen = nullptr;
};

TEST_F(BalanceScreenTest, TheSectionRefusesAMissingPlayThroughOrTextsByName)
{
    // A play-through without an application has no texts to offer, which separates this refusal
    // from that of a missing play-through.
    const auto untexted = std::make_shared<FixedGame>(nullptr);
    struct Case
    {
        // Held as a function because the refusal happens during the build itself, so the call has
        // to be made inside ExpectRefused.
        std::function<void()> build;
        std::string service;
    };
    // Both ways in, the constructor and BindNodeLoader, must name the same missing service. The
    // last case also lacks a loader, and the texts are still what gets reported.
    const std::vector<Case> cases{
        {[this] { (void)LayerFactory(nullptr, loader); }, "play-through"},
        {[&] { (void)LayerFactory(untexted, loader); }, "texts"},
        {[this] { (void)LayerFactory::BindNodeLoader(nullptr, loader); }, "play-through"},
        {[&] { (void)LayerFactory::BindNodeLoader(untexted, nullptr); }, "texts"},
    };
    for (const Case& c : cases)
        Testing::ExpectRefused(c.build, "BalanceInfoScene", c.service);
}

TEST_F(BalanceScreenTest, SummaryAndPanelsShowSignedAmountsAndLeaveZeroEntriesOut)
{
    // Rows 0 and 1 are left alone, as they receive the sums of the items; the mini-game rows carry
    // their own amounts.
    game->summary[2] = {SummaryCategory::Casino, Coins(-40)};
    game->summary[5] = {SummaryCategory::SpinWheel, Coins(75)};
    // The jobs give 500 + 250 = 750 of income and the food 150 of expenses. The zero investment
    // must change neither sum.
    game->items = {{ItemCategory::Food, "Food2", Coins(-150)},
                   {ItemCategory::Job, "Job1.1", Coins(500)},
                   {ItemCategory::Job, "Job2.1", Coins(250)},
                   {ItemCategory::Investition, "Investition", Coins(0)}};
    Show();
    // One query has to serve the summary and both panels, so that they cannot show different
    // states.
    EXPECT_EQ(game->asked, 1);

    EXPECT_EQ(TextOf("IncomeItem", "CategoryLabel"), "Income");
    EXPECT_EQ(TextOf("IncomeItem", "ValueLabel").front(), '+');
    // Searches for the digits only, as the coins formatter decides what stands around them.
    EXPECT_NE(TextOf("IncomeItem", "ValueLabel").find("750"), std::string::npos);
    EXPECT_EQ(TextOf("ExpencesItem", "CategoryLabel"), "Expenses");
    EXPECT_EQ(TextOf("ExpencesItem", "ValueLabel").front(), '-');
    EXPECT_EQ(TextOf("CasinoItem", "ValueLabel").front(), '-');
    EXPECT_EQ(TextOf("SpinsItem", "ValueLabel").front(), '+');
    EXPECT_EQ(TextOf("ExchangeItem", "ValueLabel").find('+'), std::string::npos) << "zero carries no sign";

    const kiln::Node* income = QethGames::Kiln::FindNode(screen, "IncomeItem");
    const kiln::Node* expenses = QethGames::Kiln::FindNode(screen, "ExpencesItem");
    const kiln::Node* exchange = QethGames::Kiln::FindNode(screen, "ExchangeItem");
    // Comparing channels instead of exact values lets the shades change as long as green and red
    // still dominate.
    EXPECT_GT(ColourOf(income).g, ColourOf(income).r) << "positive looks green";
    EXPECT_GT(ColourOf(expenses).r, ColourOf(expenses).g) << "negative looks red";
    EXPECT_NE(ColourOf(exchange), ColourOf(income));

    // Two jobs in their order; the investment of zero shows in neither panel.
    const std::vector<kiln::Node*> incomeRows = Rows("IncomePanel");
    ASSERT_EQ(incomeRows.size(), 2u);
    EXPECT_NE(Label(incomeRows[0], "ItemLabel"), "");
    EXPECT_NE(Label(incomeRows[0], "ItemLabel"), Label(incomeRows[1], "ItemLabel"));
    // The y axis points up, so the earlier row has the larger y.
    EXPECT_GT(incomeRows[0]->getPositionY(), incomeRows[1]->getPositionY()) << "rows stack from the top";
    // Rows are stretched to their panel, whatever width their own layout has.
    EXPECT_EQ(incomeRows[0]->getContentSize().width,
              QethGames::Kiln::FindNode(screen, "IncomePanel")->getContentSize().width);
    ASSERT_EQ(Rows("ExpencesPanel").size(), 1u);
    EXPECT_EQ(Label(Rows("ExpencesPanel")[0], "ValueLabel").front(), '-');
}

TEST_F(BalanceScreenTest, AnEmptyGameShowsZeroTotalsAndEmptyPanels)
{
    // A single zero entry, not an empty list, so the case also covers leaving that entry out.
    game->items = {{ItemCategory::Investition, "Investition", Coins(0)}};
    Show();
    // Equal texts follow from both sums being zero and zero having no sign; with any sign they
    // would differ.
    EXPECT_EQ(TextOf("IncomeItem", "ValueLabel"), TextOf("ExpencesItem", "ValueLabel"));
    EXPECT_EQ(TextOf("IncomeItem", "ValueLabel").find_first_of("+-"), std::string::npos);
    EXPECT_TRUE(Rows("IncomePanel").empty());
    EXPECT_TRUE(Rows("ExpencesPanel").empty());
    // The zero look is grey, apart from the label's design colour.
    EXPECT_EQ(ColourOf(QethGames::Kiln::FindNode(screen, "IncomeItem")), kiln::Color3B(120, 126, 134));
}

TEST_F(BalanceScreenTest, FillingAgainReusesThePooledRowsLastPooledFirst)
{
    game->items = {{ItemCategory::Job, "Job1.1", Coins(500)}, {ItemCategory::Job, "Job2.1", Coins(250)}};
    Show();
    const std::vector<kiln::Node*> first = Rows("IncomePanel");
    ASSERT_EQ(first.size(), 2u);

    auto* statistics = QethGames::Kiln::GetComponent<StatisticsComponent>(screen);
    ASSERT_NE(statistics, nullptr);
    // One entry fewer than before, so one pooled row has to remain unused.
    game->items = {{ItemCategory::Job, "Job3.1", Coins(900)}};
    statistics->Set(game->GetStatistics());
    const std::vector<kiln::Node*> second = Rows("IncomePanel");
    ASSERT_EQ(second.size(), 1u);
    // Refilling first returns both rows to the pool, first[0] and then first[1]. The last one in
    // comes out first, so the single new entry gets first[1] and first[0] stays behind, which is
    // the one row counted below.
    EXPECT_EQ(second[0], first[1]);
    ASSERT_NE(application->rowPool, nullptr);
    EXPECT_EQ(application->rowPool->GetPooledCount(), 1u);
    // A reused row must show its new amount and not the 250 it held before.
    EXPECT_NE(Label(second[0], "ValueLabel").find("900"), std::string::npos);

    // A second layer of another play-through takes the row the first left in the pool.
    screen->removeFromParent();
    // The removed node may already be destroyed, so the pointer is dropped before Show stores the
    // next screen.
    screen = nullptr;
    Show();
    // The pool belongs to the application and outlives a single layer. It held only first[0], and
    // the one item left in the game takes it, which brings the count to 0. The row on the removed
    // screen did not go back to the pool.
    EXPECT_EQ(Rows("IncomePanel")[0], first[0]);
    EXPECT_EQ(application->rowPool->GetPooledCount(), 0u);
}

} // namespace
} // namespace Velmora::BalanceInfoScene
