// The mini-game page over the bundle's layout: each row's title, its signed net coins and the card
// game's score; the shared coin texts, also as the casino's and the spin wheel's contexts carry them,
// which refuse to be built without texts; a missing score pattern shows its key.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/CasinoScene/ApplicationContext.h"
#include "game/FullVersion/MinigameState.h"
#include "game/MiniGameInfoScene/ApplicationContext.h"
#include "game/MiniGameInfoScene/LayerFactory.h"
#include "game/SceneContext/SceneContext.h"
#include "game/SpinWeel/ApplicationContext.h"
#include "game/Text/TextContext.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/RefusedService.h"
#include "tests/game/Text/LocalizedTexts.h"

namespace Velmora::MiniGameInfoScene
{
namespace
{

// Stands in for a played game. Both overrides answer from the same stored figures, so the page
// under test shows exactly the numbers a test passed in. The second part of Info is left
// value-initialised.
class FixedFigures : public GameContext
{
public:
    FixedFigures(std::shared_ptr<ApplicationContext> application, Statistics figures)
        : GameContext(std::move(application)), figures_(figures)
    {
    }
    Statistics GetStatistics() const override { return figures_; }
    Info GetInfo() const override { return Info{figures_, {}}; }

private:
    // Held by value, so the figures outlive the temporary that Figures returns.
    Statistics figures_;
};

// Builds the full set of statistics from a list given in enumerator order. A list that is too
// short is filled up with zero coins, so {0, 1500} sets categories 0 and 1 and leaves the others
// at 0; values beyond the last category are ignored.
Statistics Figures(const std::vector<long long>& values)
{
    Statistics statistics;
    // The index serves both as array position and as category, so statistics[i] carries the
    // category with the value i.
    for (std::size_t i = 0; i < statistics.size(); ++i)
        statistics[i] = {static_cast<SummaryCategory>(i), Coins(i < values.size() ? values[i] : 0)};
    return statistics;
}

class InfoPageTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the services and the root used on the next lines are
        // inherited from it.
        BundleSceneTest::SetUp();
        services->text->SetLanguage("");
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
    }

    // The page goes before the scene context whose node loader built it. Tests that opened no page
    // leave the pointer null, and a page that was never attached has no parent to leave.
    void TearDown() override
    {
        if (page != nullptr && page->getParent() != nullptr)
            page->removeFromParent();
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    // Runs the real layer factory over the fixed figures and the given card-game score, then
    // attaches the page to the root. The member keeps a plain pointer, which TearDown uses to
    // detach the page again.
    void Open(const Statistics& figures, int score)
    {
        auto texts = std::make_shared<ApplicationContext>(services->text);
        auto record = std::make_shared<FullVersion::MinigameState>();
        record->findGirlScore = score;
        const LayerFactory factory(std::make_shared<FixedFigures>(texts, figures), scenes->nodeLoader,
                                   record);
        page = factory.Create(kiln::Vec2(828, 1792));
        ASSERT_NE(page, nullptr);
        root->addChild(page);
        Run(0.1f);
    }

    std::string TextOf(SummaryCategory row, const char* label) const
    {
        const auto* text = dynamic_cast<const kiln::ui::Text*>(
            QethGames::Kiln::FindNode(QethGames::Kiln::FindNode(page, GetRowNode(row)), label));
        return text != nullptr ? text->getString() : "<none>";
    }

    std::shared_ptr<SceneContext> scenes;
    kiln::Node* page = nullptr;
};

TEST_F(InfoPageTest, EveryRowShowsItsTitleAndItsNetCoinsSignedOnlyAboveZero)
{
    // The six values land on the categories 0 to 5 in the order of the table below: 1500 goes to
    // the stock market and 250 to Rurirode. The separate 1500 is the card game's score.
    Open(Figures({0, 1500, -1500, 1, -1, 250}), 1500);
    const auto coins = services->text->ResolveCoinsFormatter();
    struct Case
    {
        SummaryCategory row;
        std::string title;
        std::string value;
    };
    // Large amounts are expected through the bundle's own formatter, so the test does not depend
    // on how thousands are grouped; the small ones are written out.
    const std::vector<Case> cases{
        {SummaryCategory::Casino, "Casino", "0"},
        {SummaryCategory::StockMarket, "Stock exchange", "+" + coins(Coins(1500))},
        {SummaryCategory::Slots, "Slot machine", coins(Coins(-1500))},
        {SummaryCategory::SpinWheel, "Wheel of fortune", "+1"},
        {SummaryCategory::FindGirl, "Find the girl", "-1"},
        {SummaryCategory::Rurirode, "Money clicker", "+250"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TextOf(c.row, "CategoryLabel"), c.title);
        EXPECT_EQ(TextOf(c.row, "ValueLabel"), c.value) << c.title;
    }
    // The expected text for the slots comes from the same formatter as the page's coins, so this
    // line pins separately that a loss really starts with a minus sign.
    EXPECT_EQ(TextOf(SummaryCategory::Slots, "ValueLabel").front(), '-');
    // The score, shortened without fraction digits, only on the card game's row.
    EXPECT_EQ(TextOf(SummaryCategory::FindGirl, "ScoreFGLabel"), "Girls found: 1K");
    EXPECT_EQ(TextOf(SummaryCategory::Casino, "ScoreFGLabel"), "");
}

TEST_F(InfoPageTest, WithoutAPlayThroughNoPageOpens)
{
    // Without a game context the factory answers with null instead of refusing, unlike the
    // application context, which may not be built without texts. The page member stays null and
    // TearDown skips it.
    EXPECT_EQ(LayerFactory(nullptr, scenes->nodeLoader, nullptr).Create(kiln::Vec2(828, 1792)), nullptr);
}

TEST_F(InfoPageTest, TheCasinoAndTheSpinWheelCarryTheShortAndTheSignedCoinsTexts)
{
    const auto casino = std::make_shared<CasinoScene::ApplicationContext>(services);
    const auto wheel = std::make_shared<SpinWeel::ApplicationContext>(services);
    // Both pools must start empty: building the context creates no nodes ahead of their use.
    EXPECT_EQ(casino->cellAnimations->GetPooledCount(), 0u);
    EXPECT_EQ(casino->historyNodes->GetPooledCount(), 0u);
    const auto coins = services->text->ResolveCoinsFormatter();
    struct Case
    {
        long long amount;
        std::string shortText;
    };
    // Digits after the first decimal are dropped: 1999 is 1.999 thousand and gives "1.9K", 12345
    // gives "12.3K". A fraction of zero disappears, so 1050 becomes 1.0 and then "1K". Negative
    // amounts are shortened by their size and keep the sign.
    const std::vector<Case> cases{{999, "999"}, {1000, "1K"},     {1234, "1.2K"},   {1999, "1.9K"},
                                  {1050, "1K"}, {12345, "12.3K"}, {-1500, "-1.5K"}, {1000000, "1M"}};
    // Each pair holds one context's short and signed formatter, so the casino and the wheel are
    // held to the same table.
    for (const auto& formatters : {std::pair{casino->shortCoinsFormatter, casino->signedCoinsFormatter},
                                   std::pair{wheel->shortCoinsFormatter, wheel->signedCoinsFormatter}})
    {
        for (const Case& c : cases)
            EXPECT_EQ(formatters.first(Coins(c.amount)), c.shortText) << c.amount;
        // Zero and losses must match the plain coin text exactly; the plus sign starts at 1.
        EXPECT_EQ(formatters.second(Coins(0)), coins(Coins(0)));
        EXPECT_EQ(formatters.second(Coins(-1)), coins(Coins(-1)));
        EXPECT_EQ(formatters.second(Coins(1)), "+" + coins(Coins(1)));
    }
}

TEST_F(InfoPageTest, ThePageTheCasinoAndTheSpinWheelRefuseMissingTexts)
{
    // Has settings but null texts and can itself be built, so the scenes' contexts get past their
    // check for a null application and must notice the missing texts on their own.
    const auto withoutTexts = std::make_shared<Velmora::ApplicationContext>(services->settings, nullptr);
    struct Case
    {
        // Construction is wrapped in a function so that it happens inside ExpectRefused and not
        // while the table is being filled.
        std::function<void()> build;
        std::string feature;
        std::string service;
    };
    const std::vector<Case> cases{
        {[] { (void)ApplicationContext(nullptr); }, "MiniGameInfoScene", "texts"},
        {[] { (void)CasinoScene::ApplicationContext(nullptr); }, "CasinoScene", "application services"},
        {[withoutTexts] { (void)CasinoScene::ApplicationContext{withoutTexts}; }, "CasinoScene", "texts"},
        {[] { (void)SpinWeel::ApplicationContext(nullptr); }, "SpinWeel", "application services"},
        {[withoutTexts] { (void)SpinWeel::ApplicationContext{withoutTexts}; }, "SpinWeel", "texts"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.feature + " without " + c.service);
        Testing::ExpectRefused(c.build, c.feature, c.service);
    }
}

TEST(InfoPageTexts, ShortCoinsAreCutNotRoundedAndAMissingPatternShowsItsKey)
{
    struct Case
    {
        long long amount;
        int digits;
        std::string text;
    };
    // With one digit 1999 stays "1.9K" where rounding would give "2K"; with none, 1500 is cut to
    // "1K". Amounts below a thousand get no suffix, and zero gets no fraction.
    for (const Case& c : std::vector<Case>{{1999, 1, "1.9K"}, {999, 0, "999"}, {1500, 0, "1K"}, {0, 1, "0"}})
        EXPECT_EQ(FormatShortCoins(Coins(c.amount), c.digits), c.text) << c.amount;

    const Testing::LocalizedTexts empty("{}");
    const ApplicationContext bare(empty.context);
    // With no pattern to fill in, the key itself is the whole text and the amount 3 does not
    // appear.
    EXPECT_EQ(bare.scoreFormatter(Coins(3)), "statistics_game2");
    EXPECT_EQ(bare.signedCoinsFormatter(Coins(12)), "+12");
    EXPECT_EQ(bare.signedCoinsFormatter(Coins(0)), "0");
    // A missing title gives an empty text, unlike the missing score pattern. The value 7 lies
    // beyond the categories 0 to 5 used above and must give the same empty text.
    EXPECT_EQ(bare.categoryTitleFormatter(SummaryCategory::Casino), "");
    EXPECT_EQ(bare.categoryTitleFormatter(static_cast<SummaryCategory>(7)), "");
}

} // namespace
} // namespace Velmora::MiniGameInfoScene
