// Item rows on layouts built here: the row's values subscribed once each and released with the row,
// the handlers of buttons, icon, panels, prices, texts, progress, state, transport sale, colours and
// investments, typed handlers on nodes of other types, and the row factory.
#include "game/ItemsScene/ItemContext.h"

#include "engine/2d/Component.h"
#include "engine/2d/Label.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/BoxLayout.h"
#include "game/Ads/AdsContext.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/InvestitionContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/Investition.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Game/Transport.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ItemFactory.h"
#include "game/ItemsScene/Sections.h"
#include "game/ItemsScene/TextContext.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/ShaderComponents.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "platform/filesystem/Bundle.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/ItemsScene/GameContextTestSupport.h"
#include "tests/game/ItemsScene/ItemsScreenTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/Text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::ItemsScene
{
namespace
{

using Testing::Label;
using Testing::Panel;
using Testing::Plain;
using Testing::SetAndNotify;

// Food2 has a title and a premium text but no plain description, which is why its Details label is
// expected to hide while Premium shows. The number formats fill their marks in order: a cooldown
// of 3 becomes "3 days", which the row shows in capitals.
constexpr const char* kTexts = R"({
  "PluralNounFormat": "$0 $1", "Months": ["month", "months"], "Days": ["day", "days"],
  "PerMonth": "monthly", "PerMonthShort": "/mo", "IncomeTitle": "Income", "ExpensesTitle": "Expenses",
  "StatsFormat": "$0 a month",
  "ItemsTitles": {"Food2": "Pizza"}, "PremiumItemsDetails": {"Food2": "Premium pizza"}
})";

// For builders such as Button that are called without handlers. It works on its own copy and
// replaces the handler list, so several handlers must come in one string separated by semicolons.
Testing::Element WithHandler(Testing::Element element, std::string handlers)
{
    element.handlers = std::move(handlers);
    return element;
}

// Rewarded actions handed out as plain components, their placements and actions kept; none when `refuse`.
class RecordingAds : public FullVersion::AdsContext
{
public:
    kiln::Component* CreateActionAdsComponent(std::string_view placement,
                                              std::function<void()> action) override
    {
        // The request is recorded before the refusal is checked, so a refused call still appears
        // in both lists. Placement and action of one request share the same index.
        placements.emplace_back(placement);
        actions.push_back(std::move(action));
        if (refuse)
            return nullptr;
        kiln::Component* component = kiln::Component::create();
        // The test looks the component up on the button by this name.
        component->setName("RewardedAction");
        return component;
    }

    std::vector<std::string> placements;
    std::vector<std::function<void()>> actions;
    bool refuse = false;
};

// A transport that records its sales.
class SoldTransport : public Game::Transport
{
public:
    using Transport::Transport;
    // The same 450 for any id, owned or not, so a refund label can be checked before the transport
    // has been added.
    Coins GetRefund(std::string) const override { return Coins{450}; }
};

// Loads single rows through the real loader and ItemContext, over a fake game whose values the
// test changes. A test usually sets the starting values, builds a layout from elements, calls
// LoadRow, then announces new values and looks at the nodes by name.
class ItemContextTest : public Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // The texts must be in the folder before the services are built over it.
        bundle.write("Localization/en/texts.json", kTexts);
        auto services = Testing::MakeItemsServices(bundle.path());
        screen = std::make_shared<ApplicationContext>(services);
        // The test keeps its own pointer to the transport, so it can add one and see whether the
        // row sold it.
        game = std::make_shared<Testing::FakeGameContext>(screen, transport);
    }
    void TearDown() override
    {
        // The file utilities and the resource root are shared by the whole process. Without this
        // reset the next test would look for its files in this test's temporary folder.
        game.reset();
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
        ToolkitTest::TearDown();
    }

    // The row of the id loaded from the element through a loader that carries its context; the context
    // is attached to the row as the row factory does.
    kiln::Node* LoadRow(const std::string& id, const Testing::Element& root, int category,
                        std::shared_ptr<FullVersion::AdsContext> ads = nullptr)
    {
        // A copy of the loader takes the handlers of this row's context, so they do not end up in
        // the shared loader or in another row. Handlers that a test registered on the shared
        // loader before this call come along with the copy.
        auto rowLoader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader);
        ItemContext* context =
            ItemContext::Create(game, id, category, std::move(ads),
                                [this](kiln::Node* content, std::string_view activated) {
                                    // Keeps the name of the content node and not the node, so the
                                    // log can still be read after the row is gone. A missing node
                                    // is logged as an empty name.
                                    activations.emplace_back(content != nullptr ? content->getName() : "",
                                                             std::string(activated));
                                });
        EXPECT_NE(context, nullptr);
        // Bound before Create, because the handlers named in the layout are resolved while the
        // nodes are built.
        ItemContext::BindNodeLoader(context, rowLoader);
        kiln::Node* row = rowLoader->Create(Write(Testing::SceneXml(root)));
        // A fatal assertion needs a function returning void, so a failed load is only noted here
        // and null is returned; the callers assert on it.
        EXPECT_NE(row, nullptr);
        if (row != nullptr)
        {
            (void)row->addComponent(context);
            // The row joins the scene, so a test that wants it destroyed has to remove it from its
            // parent as well as drop its own reference.
            scene->addChild(row);
        }
        return row;
    }

    // Gives null both for an unknown name and for a node of another type. Most callers use the
    // result directly, so a misspelt name shows up as a crash and not as a failed expectation.
    template <class T = kiln::Node> T* Find(kiln::Node* row, const char* name)
    {
        return dynamic_cast<T*>(QethGames::Kiln::FindNode(row, name));
    }

    kiln::testing::TempFolder bundle;
    std::shared_ptr<SoldTransport> transport = std::make_shared<SoldTransport>();
    std::shared_ptr<ApplicationContext> screen;
    std::shared_ptr<Testing::FakeGameContext> game;
    // Pairs of content node name and item id, one for each activation in the order they happened.
    std::vector<std::pair<std::string, std::string>> activations;
};

// A title label of a size of its own.
Testing::Element BoxedTitle()
{
    Testing::Element element = Label("Boxed", "InfoLabel(Title)");
    element.width = 40;
    // IsCustomSize makes the width of 40 binding; the price test expects the shrinking overflow
    // mode from it.
    element.attributes = "FontSize=\"20\" LabelText=\"Label\" IsCustomSize=\"True\"";
    return element;
}

// One row with every price and text form, used both for a food and for a job. Labels that start as
// "kept" have a handler argument that is missing or in the wrong letter case, so their text must
// survive.
Testing::Element PriceRow()
{
    return Panel(
        "Row", "",
        {Label("Both", "ItemPriceLabel(OneTimeAndPerMonth)"), Label("Once", "ItemPriceLabel(OneTime)"),
         Label("Lower", "ItemPriceLabel(onetime)", "kept"), Label("None", "ItemPriceLabel", "kept"),
         Label("Title", "PricingTitle"), Label("Info", "InfoLabel(Title)"), BoxedTitle(),
         Label("BadInfo", "InfoLabel(title)", "kept"), Label("Details", "InfoLabel(Description)"),
         Label("Premium", "InfoLabel(Premium)"), Plain("PerMonth", "ItemPerMonthPriceStateVisibility"),
         Plain("OneTime", "ItemOneTimePriceStateVisibility"),
         // A text handler on a plain node is skipped.
         Plain("Wrong", "ItemPriceLabel(OneTime)")});
}

TEST_F(ItemContextTest, PriceLabelsAndVisibilityFollowOneSubscriptionOfThePrice)
{
    // Taken before the row is loaded, so the test holds the very object the row will subscribe to
    // and can count its handlers.
    const Testing::Stored<Pricing> price = game->Of(game->prices, "Food2");
    SetAndNotify(price, Pricing{Coins{0}, Coins{0}, 0});
    kiln::RefPtr<kiln::Node> row(LoadRow("Food2", PriceRow(), static_cast<int>(ItemCategory::Food)));
    ASSERT_NE(row, nullptr);
    // Several labels and marks of this row depend on the price, but the row attaches a single
    // handler and passes the change on to them.
    EXPECT_EQ(price->GetHandlers().Count(), 1u);
    const std::string coins500 = screen->texts->FormatCoins(Coins{500});
    const std::string coins20 = screen->texts->FormatCoins(Coins{20});
    // With both parts at zero the one-time part and its plus sign drop out, and only the monthly
    // zero with its slash remains.
    EXPECT_EQ(Find<kiln::ui::Text>(row, "Both")->getString(), "0/");
    EXPECT_FALSE(Find(row, "PerMonth")->isVisible());

    SetAndNotify(price, Pricing{Coins{500}, Coins{20}, 0});
    // Both parts are above zero, so the label joins them: the one-time 500, a plus sign, then the
    // monthly 20 with the slash.
    EXPECT_EQ(Find<kiln::ui::Text>(row, "Both")->getString(), coins500 + "+" + coins20 + "/");
    EXPECT_EQ(Find<kiln::ui::Text>(row, "Once")->getString(), coins500);
    EXPECT_TRUE(Find(row, "PerMonth")->isVisible());
    EXPECT_TRUE(Find(row, "OneTime")->isVisible());
    // A negative monthly price hides the mark just as zero does; it needs a price above zero.
    SetAndNotify(price, Pricing{Coins{0}, Coins{-10}, 0});
    EXPECT_FALSE(Find(row, "PerMonth")->isVisible());
    // Names in other letter case, or none, leave the layout's text.
    EXPECT_EQ(Find<kiln::ui::Text>(row, "Lower")->getString(), "kept");
    EXPECT_EQ(Find<kiln::ui::Text>(row, "None")->getString(), "kept");
    EXPECT_EQ(Find<kiln::ui::Text>(row, "BadInfo")->getString(), "kept");
    EXPECT_EQ(Find<kiln::ui::Text>(row, "Title")->getString(), "Expenses");
    // The text table says "Pizza"; the title handler puts it in capitals.
    EXPECT_EQ(Find<kiln::ui::Text>(row, "Info")->getString(), "PIZZA");
    // A text the item lacks takes no room: the dialogs stack their visible children.
    EXPECT_FALSE(Find(row, "Details")->isVisible());
    EXPECT_TRUE(Find(row, "Premium")->isVisible());
    EXPECT_EQ(Find<kiln::ui::Text>(row, "Premium")->getString(), "Premium pizza");
    // A title of its own size keeps to one line of it, shrinking; one sized by its text keeps its font.
    const auto* boxed = dynamic_cast<kiln::Label*>(Find<kiln::ui::Text>(row, "Boxed")->getVirtualRenderer());
    // The overflow mode belongs to the label inside the text widget, so the check has to go
    // through the widget's renderer.
    const auto* free = dynamic_cast<kiln::Label*>(Find<kiln::ui::Text>(row, "Info")->getVirtualRenderer());
    ASSERT_NE(boxed, nullptr);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(boxed->getOverflow(), kiln::Label::Overflow::SHRINK);
    EXPECT_FALSE(boxed->isWrapEnabled());
    EXPECT_EQ(free->getOverflow(), kiln::Label::Overflow::NONE);

    // The row goes away only when the scene, the local reference and anything held until the end
    // of the frame have let go, hence three steps before the count.
    row->removeFromParent();
    row = nullptr;
    frame();
    // Zero shows that the row took its handler off the price; a handler left behind would be
    // called on a destroyed object at the next change.
    EXPECT_EQ(price->GetHandlers().Count(), 0u);
}

TEST_F(ItemContextTest, APricesMarksStandRightAfterItsTextAsThePriceChanges)
{
    // Registered before LoadRow, which copies the loader: a handler added afterwards would not
    // reach the row.
    loader->RegisterHandler("BoxLayout", [](kiln::Node* node, std::string_view, std::string_view argument)
                            { (void)node->addComponent(KilnStudio::CreateBoxLayout(argument)); });
    const Testing::Stored<Pricing> price = game->Of(game->prices, "Food2");
    // Starts with a monthly price only, so one of the two marks is hidden and the panel of marks
    // must shrink to the other.
    SetAndNotify(price, Pricing{Coins{0}, Coins{20}, 0});
    // The row layouts' price line: laid out right to left, the marks first.
    const Testing::Element marks =
        Panel("Marks", "ItemPriceStateVisibility;BoxLayout(r,2,0.5)",
              {Testing::Sized(Plain("PerMonth", "ItemPerMonthPriceStateVisibility"), 20, 20),
               Testing::Sized(Plain("OneTime", "ItemOneTimePriceStateVisibility"), 20, 20)});
    // The line keeps 6 between the text and the marks, and the marks panel keeps 2 between its two
    // children. The expected positions and widths below come from these two gaps.
    const Testing::Element line =
        Panel("Line", "BoxLayout(r,6,0.5)", {marks, Label("Price", "ItemPriceLabel(OneTimeAndPerMonth)")});
    kiln::RefPtr<kiln::Node> row(LoadRow("Food2", Testing::Sized(Panel("Row", "", {line}), 600, 100),
                                         static_cast<int>(ItemCategory::Food)));
    ASSERT_NE(row, nullptr);
    kiln::Node* text = Find(row, "Price");
    kiln::Node* shown = Find(row, "Marks");
    // Compares the right edge of the text with the left edge of the marks. Both are children of
    // the same line, so their boxes share one coordinate space, and the check holds however wide
    // the text becomes.
    const auto expectMarksAfterText = [&](const char* what) {
        EXPECT_NEAR(shown->getBoundingBox().getMinX(), text->getBoundingBox().getMaxX() + 6.0f, 0.5f) << what;
    };
    expectMarksAfterText("at load");
    // Kept as the baseline, to prove that the text really grew before its neighbour's position is
    // checked again.
    const float monthlyOnly = text->getContentSize().width;
    EXPECT_NEAR(shown->getContentSize().width, 20.0f, 0.5f) << "the calendar mark alone";

    // Adding a one-time price changes two widths at once: the text gains a second part and the
    // hidden mark appears. The layout has to run again after both.
    SetAndNotify(price, Pricing{Coins{1500}, Coins{20}, 0});
    EXPECT_GT(text->getContentSize().width, monthlyOnly);
    expectMarksAfterText("after a longer price");
    // Two marks of 20 and the gap of 2 make 42.
    EXPECT_NEAR(shown->getContentSize().width, 42.0f, 0.5f) << "both marks, 2 apart";
    // The children run from right to left, so PerMonth, listed first, stands on the right.
    EXPECT_LT(Find(row, "OneTime")->getBoundingBox().getMaxX(),
              Find(row, "PerMonth")->getBoundingBox().getMinX())
        << "the one-time mark stands before the monthly one";
}

TEST_F(ItemContextTest, APriceLineWithoutAMonthlyPriceHidesAsThePriceFalls)
{
    // As in the test before, the layout handler has to be on the shared loader before the row
    // copies it.
    loader->RegisterHandler("BoxLayout", [](kiln::Node* node, std::string_view, std::string_view argument)
                            { (void)node->addComponent(KilnStudio::CreateBoxLayout(argument)); });
    const Testing::Stored<Pricing> price = game->Of(game->prices, "Food2");
    SetAndNotify(price, Pricing{Coins{0}, Coins{105}, 3});
    // A course row's line: a finished course costs nothing, and "Free" says so alone.
    const Testing::Element line = Panel("Line", "BoxLayout(r,6,0.5);ItemPerMonthPriceStateVisibility",
                                        {Label("Price", "ItemPriceLabel(PerMonth)")});
    // The visibility handler sits on the line itself and not on a mark, so hiding it takes the
    // price label along.
    kiln::RefPtr<kiln::Node> row(LoadRow("Food2", Testing::Sized(Panel("Row", "", {line}), 600, 100),
                                         static_cast<int>(ItemCategory::Food)));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(Find(row, "Line")->isVisible());
    SetAndNotify(price, Pricing{Coins{0}, Coins{0}, 0});
    // On failure the message shows the text that would have stayed on screen.
    EXPECT_FALSE(Find(row, "Line")->isVisible()) << Find<kiln::ui::Text>(row, "Price")->getString();
}

TEST_F(ItemContextTest, APremiumRowOffersTheStoreUntilItsProductIsOwnedAndThenTheTake)
{
    // The entry starts as false, so the row is loaded for a product that is not owned yet.
    const Testing::Stored<bool> owned = game->Of(game->premiums, "Food2");
    // The argument names the ownership for which a node shows: 0 for not owned, 1 for owned. One
    // of the two nodes is therefore visible at any time.
    kiln::RefPtr<kiln::Node> row(LoadRow(
        "Food2", Panel("Row", "", {Plain("ToStore", "PremiumOwned(0)"), Plain("Take", "PremiumOwned(1)")}),
        static_cast<int>(ItemCategory::Food)));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(Find(row, "ToStore")->isVisible());
    EXPECT_FALSE(Find(row, "Take")->isVisible());
    // Bought in the store, in this life or an earlier one.
    SetAndNotify(owned, true);
    // Both nodes switch on one notification, without the row being loaded again.
    EXPECT_FALSE(Find(row, "ToStore")->isVisible());
    EXPECT_TRUE(Find(row, "Take")->isVisible());
}

TEST_F(ItemContextTest, AJobRowShowsItsIncomeWhateverTheForm)
{
    // The pay is in the monthly part and the one-time part is 0, so a label that obeyed its
    // OneTime argument would show nothing of the 100.
    SetAndNotify(game->Of(game->prices, "Job1.1"), Pricing{Coins{0}, Coins{100}, 0});
    kiln::RefPtr<kiln::Node> row(LoadRow("Job1.1", PriceRow(), static_cast<int>(ItemCategory::Job)));
    ASSERT_NE(row, nullptr);
    // Expected for both forms: a plus sign in front and the monthly slash behind. The category
    // passed to the row decides this, not the argument of the handler.
    const std::string income = "+" + screen->texts->FormatCoins(Coins{100}) + "/";
    EXPECT_EQ(Find<kiln::ui::Text>(row, "Once")->getString(), income);
    EXPECT_EQ(Find<kiln::ui::Text>(row, "Both")->getString(), income);
    EXPECT_EQ(Find<kiln::ui::Text>(row, "Title")->getString(), "Income");
}

TEST_F(ItemContextTest, StateCooldownAndProgressDriveAnimationsPanelsAndAvailability)
{
    const Testing::Stored<State> state = game->Of(game->states, "Health1");
    const Testing::Stored<int> cooldown = game->Of(game->cooldowns, "Health1");
    const Testing::Stored<int> jobProgress = game->Of(game->jobProgress, "Health1");
    // Set before loading, so that the Buy panel is already enabled when the row appears.
    SetAndNotify(state, State::Available);
    const Testing::Element root =
        Panel("Row", "",
              {Plain("State", "ItemStateAnimation"), Panel("Buy", "ItemStateAvailability"),
               Plain("Cool", "CooldownStateAnimation"), Label("Days", "CooldownLabel"),
               Plain("Speed1", "JobSpeedupPanel(1)"), Plain("Speed0", "JobSpeedupPanel"),
               Plain("SpeedX", "JobSpeedupPanel(x)"), Plain("JobPanel", "JobProgressPanel"),
               Label("Months", "JobProgressLabel")});
    kiln::RefPtr<kiln::Node> row(LoadRow("Health1", root, static_cast<int>(ItemCategory::Health)));
    ASSERT_NE(row, nullptr);
    // The timelines are attached after the row was loaded, so the animation of the starting state
    // cannot be seen. Each animation check below therefore follows a fresh notification.
    Testing::AttachTimeline(Find(row, "State"),
                            {"Locked", "NotAvaliable", "Available", "InProgress", "Active"});
    Testing::AttachTimeline(Find(row, "Cool"), {"Cooldown", "Normal"});
    auto* buy = Find<kiln::ui::Widget>(row, "Buy");
    EXPECT_TRUE(buy->isEnabled());

    SetAndNotify(state, State::InProgress);
    EXPECT_EQ(Testing::Playing(Find(row, "State")), "InProgress");
    // Only Available has enabled the panel so far; an item already in progress must not be bought
    // again.
    EXPECT_FALSE(buy->isEnabled());
    // The unsuitable state is the row's "Locked".
    SetAndNotify(state, State::Unsuitable);
    EXPECT_EQ(Testing::Playing(Find(row, "State")), "Locked");

    SetAndNotify(cooldown, 3);
    EXPECT_EQ(Testing::Playing(Find(row, "Cool")), "Cooldown");
    // The count and the plural noun come from the text table and are shown in capitals.
    EXPECT_EQ(Find<kiln::ui::Text>(row, "Days")->getString(), "3 DAYS");
    // A cooldown below zero counts as none, so the animation returns to "Normal".
    SetAndNotify(cooldown, -1);
    EXPECT_EQ(Testing::Playing(Find(row, "Cool")), "Normal");

    struct Case
    {
        int progress;
        bool inProgress;
    };
    // Progress counts as running only above zero: 2 does, while 0 and -4 do not.
    for (const Case c : {Case{0, false}, Case{2, true}, Case{-4, false}})
    {
        SetAndNotify(jobProgress, c.progress);
        EXPECT_EQ(Find(row, "Speed1")->isVisible(), c.inProgress) << c.progress;
        EXPECT_EQ(Find(row, "JobPanel")->isVisible(), c.inProgress) << c.progress;
        // Without an argument the panel shows while nothing is in progress, the opposite of
        // argument 1. An argument that is no number, such as "x", behaves as if it were missing.
        EXPECT_EQ(Find(row, "Speed0")->isVisible(), !c.inProgress) << c.progress;
        EXPECT_EQ(Find(row, "SpeedX")->isVisible(), !c.inProgress) << c.progress;
    }
    // The label still holds the last case. It prints the number as it is, even the negative one
    // that hides the panels.
    EXPECT_EQ(Find<kiln::ui::Text>(row, "Months")->getString(), "-4 months");
}

TEST_F(ItemContextTest, ButtonsActivateWithTheContentNodeAndSellOnlyAnOwnedTransport)
{
    Testing::Element buy = WithHandler(Testing::Button("Buy"), "ActivateButton");
    Testing::Element sell = WithHandler(Testing::Button("Sell"), "TransportSellButton");
    // Moves Sell away from Buy, so a tap on the centre of one cannot hit the other.
    sell.x = 500;
    const Testing::Element root =
        Panel("Row", "", {Panel("Content"), buy, sell, Label("Refund", "TransportSellLabel")});
    // The root is constant, so its size is set on a copy, made wide enough to contain Sell at 500.
    Testing::Element sized = root;
    sized.width = 900;
    sized.height = 400;
    kiln::RefPtr<kiln::Node> row(LoadRow("Transport1", sized, static_cast<int>(ItemCategory::Transport)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Find<kiln::ui::Text>(row, "Refund")->getString(), screen->texts->FormatCoins(Coins{450}));

    // Taps are given in world coordinates, so the middle of the node is converted from the node's
    // own space.
    auto centre = [](kiln::Node* node)
    {
        return node->convertToWorldSpace(
            kiln::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    };
    tap(centre(Find(row, "Buy")));
    ASSERT_EQ(activations.size(), 1u);
    // The callback receives the node named "Content", not the row or the button, together with the
    // id of the row.
    EXPECT_EQ(activations[0], (std::pair<std::string, std::string>{"Content", "Transport1"}));

    // Tapped before anything is owned: the sale must do nothing.
    tap(centre(Find(row, "Sell")));
    EXPECT_TRUE(transport->GetAll().empty());
    // With the same row still loaded the id is now owned, so ownership is looked up at the tap and
    // not when the row was built.
    transport->Add("Transport1");
    tap(centre(Find(row, "Sell")));
    EXPECT_FALSE(transport->Contains("Transport1"));
}

TEST_F(ItemContextTest, AnAdsButtonGetsTheRewardedActionOfItsIdWhichActivatesTheRow)
{
    const Testing::Element root = Testing::Sized(
        Panel("Row", "", {Panel("Content"), WithHandler(Testing::Button("Video"), "ActivateAdsButton")}), 300,
        100);
    auto ads = std::make_shared<RecordingAds>();
    {
        // The inner block bounds the life of this reference; together with removeFromParent it
        // lets the row go before the action is called again.
        kiln::RefPtr<kiln::Node> row(
            LoadRow("HealthFree", root, static_cast<int>(ItemCategory::Health), ads));
        ASSERT_NE(row, nullptr);
        EXPECT_NE(Find(row, "Video")->getComponent("RewardedAction"), nullptr);
        // The item's id serves as the placement, and one button asks for one action.
        ASSERT_EQ(ads->placements, std::vector<std::string>{"HealthFree"});
        EXPECT_TRUE(activations.empty()) << "nothing before the video was watched";
        // Calling the kept action by hand plays the part of a video watched to its end.
        ads->actions[0]();
        ASSERT_EQ(activations.size(), 1u);
        EXPECT_EQ(activations[0], (std::pair<std::string, std::string>{"Content", "HealthFree"}));
        row->removeFromParent();
    }
    // A video that ends after its row has gone activates nothing.
    frame();
    // The list still owns the action although its row is gone, so the action itself has to notice
    // that and must not touch the old content node.
    ads->actions[0]();
    EXPECT_EQ(activations.size(), 1u);

    // No advertising context, or no component from it: the button keeps its layout behaviour.
    ads->refuse = true;
    // First a row without any advertising context, then one whose context returns null. Both must
    // load normally.
    for (const std::shared_ptr<FullVersion::AdsContext>& context :
         {std::shared_ptr<FullVersion::AdsContext>(), std::shared_ptr<FullVersion::AdsContext>(ads)})
    {
        kiln::RefPtr<kiln::Node> row(
            LoadRow("HealthFree", root, static_cast<int>(ItemCategory::Health), context));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Find(row, "Video")->getComponent("RewardedAction"), nullptr);
        row->removeFromParent();
    }
}

TEST_F(ItemContextTest, IconColoursAndTheWashedOutLookFollowTheItem)
{
    // The same initial value as the getter of the fake uses. Since the first call for an id
    // decides, leaving out true here would start the item as hidden.
    const Testing::Stored<bool> visible = game->Of(game->visibility, "Clothes1", true);
    SetAndNotify(game->portrait, Portrait{std::nullopt, CharacterModel::Marcus, 50.0, 30});
    const Testing::Element root =
        Panel("Row", "",
              {Testing::Sprite("Icon", "ItemColorShader;ItemIcon"), Plain("Tint", "ItemColor(PopUp)"),
               Plain("Lower", "ItemColor(popup)"), Plain("Nothing", "")});
    kiln::RefPtr<kiln::Node> row(LoadRow("Clothes1", root, static_cast<int>(ItemCategory::Clothes)));
    ASSERT_NE(row, nullptr);
    kiln::Node* icon = Find(row, "Icon");
    // Looked up by the base type and then narrowed, which shows that ItemIcon gave the node an
    // image and not another kind of item component.
    auto* image =
        dynamic_cast<Kiln::ImageComponent*>(QethGames::Kiln::GetComponent<Kiln::ItemComponent>(icon));
    ASSERT_NE(image, nullptr);
    auto* shader = QethGames::Kiln::GetComponent<Kiln::ColorShaderComponent>(icon);
    ASSERT_NE(shader, nullptr);
    // The shader takes the category's colour at index 2, while the PopUp tint below takes the one
    // at index 1.
    EXPECT_EQ(shader->GetColor(), GetCategoryColor(ItemCategory::Clothes, 2));
    // The shader is attached from the start but switched off while the item is visible; hiding the
    // item switches it on.
    EXPECT_FALSE(shader->IsEnabled());
    SetAndNotify(visible, false);
    EXPECT_TRUE(shader->IsEnabled());
    EXPECT_EQ(Find(row, "Tint")->getColor(), GetCategoryColor(ItemCategory::Clothes, 1));
    // The argument is case-sensitive: "popup" matches nothing and the node stays white.
    EXPECT_EQ(Find(row, "Lower")->getColor(), kiln::Color3B::WHITE);

    // An id without section gets no atlas, so no image.
    kiln::RefPtr<kiln::Node> unknown(LoadRow("Nothing", root, -1));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(QethGames::Kiln::GetComponent<Kiln::ItemComponent>(Find(unknown, "Icon")), nullptr);
    // The colour shader is absent too, so neither handler of this icon leaves half of its work
    // behind.
    EXPECT_EQ(QethGames::Kiln::GetComponent<Kiln::ColorShaderComponent>(Find(unknown, "Icon")), nullptr);
}

TEST_F(ItemContextTest, TheItemHandlerHandsTheIdOnlyToAWidgetsItemComponent)
{
    // Two handlers that give a node an item component, named before "Item" as a layout would.
    const auto visibility = [](bool inverted)
    {
        // Returns a handler that remembers the chosen direction, so one definition serves both
        // names. The handler ignores its own name and argument.
        return [inverted](kiln::Node* node, std::string_view, std::string_view)
        {
            // Nothing is attached when the component could not be created.
            if (Kiln::VisibilityComponent* component = Kiln::VisibilityComponent::Create(inverted))
                (void)node->addComponent(component);
        };
    };
    loader->RegisterHandler("Shown", visibility(false));
    loader->RegisterHandler("Hidden", visibility(true));
    // The capture must exist before the row is loaded, because the refusal is logged during
    // loading.
    const kiln::ScopedLogCapture log;
    const Testing::Element root = Panel("Row", "",
                                        {Panel("Shown", "Shown;Item"), Panel("Inverted", "Hidden;Item"),
                                         Panel("Bare", "Item"), Plain("Plain", "Hidden;Item")});
    kiln::RefPtr<kiln::Node> row(LoadRow("Food2", root, static_cast<int>(ItemCategory::Food)));
    ASSERT_NE(row, nullptr);
    // An inverted component hides its node for an id, a plain one shows it.
    EXPECT_TRUE(Find(row, "Shown")->isVisible());
    EXPECT_FALSE(Find(row, "Inverted")->isVisible());
    // Without an item component the widget is left as the layout made it.
    EXPECT_TRUE(Find(row, "Bare")->isVisible());
    // The Item handler only passes the id to a component that is already there; it never adds one.
    EXPECT_EQ(QethGames::Kiln::GetComponent<Kiln::ItemComponent>(Find(row, "Bare")), nullptr);
    // A node that is no widget is refused, and its component is never told the id.
    EXPECT_TRUE(log.contains("handler \"Item\" skipped: node \"Plain\""));
    // The component added by "Hidden" is still on the node, so only the handing over of the id was
    // refused.
    EXPECT_NE(QethGames::Kiln::GetComponent<Kiln::ItemComponent>(Find(row, "Plain")), nullptr);
    // An inverted component would have hidden the node on receiving "Food2"; that it is visible
    // proves it was not told.
    EXPECT_TRUE(Find(row, "Plain")->isVisible());

    // A row without an id hands the empty id on: the plain component hides its node.
    kiln::RefPtr<kiln::Node> empty(LoadRow("", root, -1));
    ASSERT_NE(empty, nullptr);
    // The results are the reverse of those for "Food2", so an empty id is really delivered and not
    // skipped.
    EXPECT_FALSE(Find(empty, "Shown")->isVisible());
    EXPECT_TRUE(Find(empty, "Inverted")->isVisible());
}

TEST_F(ItemContextTest, InvestmentRowsShowTheirEntryAndBuyItWhileAnIdWithoutEntryBindsNothing)
{
    // A play-through over the test tables: Invest1 costs 500 and brings 100, InvestPremium1 is free and
    // brings 200.
    const auto model = std::make_shared<Game::ApplicationContext>(screen->application->settings,
                                                                  screen->application->remoteCalendar);
    const std::shared_ptr<Game::State> state = model->GetSettings()->CreateState(Date{0, 0, 2020});
    const auto play = std::make_shared<Game::Context>(model, nullptr, state);
    // Enough to pay the 500 for Invest1 later on.
    play->balance->Add(Coins{1000}, false, false);
    // Uses the same play-through and state as the checks below, so a purchase made through the row
    // shows up in play.
    const auto investments = std::make_shared<FullVersion::InvestitionContext>(
        screen->application->settings, screen->application->text, play, state);
    // Replaces the fake from SetUp, which has no investment context; LoadRow uses whatever game
    // holds at the time.
    game = std::make_shared<Testing::FakeGameContext>(screen, transport, nullptr, investments);
    // The two plain nodes are opposites: argument 1 shows a node for a free investment, no
    // argument shows it for a paid one.
    const Testing::Element root =
        Testing::Sized(Panel("Row", "",
                             {WithHandler(Testing::Button("Buy"), "InvestitionActivateButton"),
                              Label("Income", "InvestitionPriceLabel", "kept"),
                              Label("Cost", "InvestitionCostLabel", "kept"),
                              Plain("Free", "IsInvestitionFree(1)"), Plain("Paid", "IsInvestitionFree")}),
                       600, 400);
    const auto tapBuy = [this](kiln::Node* row)
    {
        kiln::Node* button = Find(row, "Buy");
        tap(button->convertToWorldSpace(
            kiln::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2)));
    };

    struct Case
    {
        const char* id;
        long long cost;
        long long income;
    };
    for (const Case c : {Case{"Invest1", 500, 100}, Case{"InvestPremium1", 0, 200}})
    {
        kiln::RefPtr<kiln::Node> row(LoadRow(c.id, root, static_cast<int>(ItemCategory::Investition)));
        ASSERT_NE(row, nullptr) << c.id;
        // The income is put into the "$0 a month" format with a plus sign in front, so 100 reads
        // as the formatted coins followed by "a month".
        EXPECT_EQ(Find<kiln::ui::Text>(row, "Income")->getString(),
                  "+" + screen->texts->FormatCoins(Coins{c.income}) + " a month")
            << c.id;
        EXPECT_EQ(Find<kiln::ui::Text>(row, "Cost")->getString(), screen->texts->FormatCoins(Coins{c.cost}))
            << c.id;
        // The cost of 0 is the free case; 500 shows the other node.
        EXPECT_EQ(Find(row, "Free")->isVisible(), c.cost == 0) << c.id;
        EXPECT_EQ(Find(row, "Paid")->isVisible(), c.cost > 0) << c.id;
        row->removeFromParent();
    }

    kiln::RefPtr<kiln::Node> bought(LoadRow("Invest1", root, static_cast<int>(ItemCategory::Investition)));
    ASSERT_NE(bought, nullptr);
    // The balance is read and not assumed, since the 1000 were added to whatever the state began
    // with.
    const Coins start = play->balance->GetCoins();
    tapBuy(bought);
    EXPECT_TRUE(investments->IsActive("Invest1"));
    EXPECT_EQ(play->balance->GetCoins(), start - Coins{500});
    // This button buys through the investment context directly, so the callback passed to the row
    // stays silent.
    EXPECT_TRUE(activations.empty()) << "the row's own activation is not used";
    bought->removeFromParent();

    // An item of another list has no entry: its labels keep their text, nothing is shown or hidden and a
    // tap buys nothing.
    kiln::RefPtr<kiln::Node> other(LoadRow("Food2", root, static_cast<int>(ItemCategory::Food)));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Find<kiln::ui::Text>(other, "Income")->getString(), "kept");
    EXPECT_EQ(Find<kiln::ui::Text>(other, "Cost")->getString(), "kept");
    EXPECT_TRUE(Find(other, "Free")->isVisible());
    EXPECT_TRUE(Find(other, "Paid")->isVisible());
    tapBuy(other);
    // Still the one investment bought above, and the balance below has not moved since then
    // either.
    EXPECT_EQ(play->investments->GetCount(), 1);
    EXPECT_EQ(play->balance->GetCoins(), start - Coins{500});

    // Without an investment context even an investment's row binds nothing.
    game = std::make_shared<Testing::FakeGameContext>(screen, transport);
    // The id is valid, but the new fake was built without investments, so the handlers find no
    // entry to bind to.
    kiln::RefPtr<kiln::Node> alone(LoadRow("Invest1", root, static_cast<int>(ItemCategory::Investition)));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(Find<kiln::ui::Text>(alone, "Income")->getString(), "kept");
    EXPECT_EQ(Find<kiln::ui::Text>(alone, "Cost")->getString(), "kept");
    EXPECT_TRUE(Find(alone, "Free")->isVisible());
}

TEST_F(ItemContextTest, TheRowFactoryLoadsTheRuledLayoutAndTellsTheInserterOnce)
{
    const std::string path =
        Write(Testing::SceneXml(Panel("Row", "", {Label("Once", "ItemPriceLabel(OneTime)")})));
    // Records each question to the layout rule, to show how often it is asked and with which
    // category.
    std::vector<std::pair<bool, std::optional<ItemCategory>>> asked;
    // The factory gets the shared loader and a rule that returns the path of a layout instead of a
    // fixed one.
    ItemFactory factory(game, screen->application->settings->library, nullptr, loader, {},
                        [&](bool ads, std::optional<ItemCategory> category)
                        {
                            asked.emplace_back(ads, category);
                            return path;
                        });
    std::vector<std::string> inserted;
    factory.SetItemInserter(
        [&](kiln::Node* row, std::string id)
        {
            // The inserter already finds the context on the row, so it can rely on it when it
            // places the row.
            EXPECT_NE(QethGames::Kiln::GetComponent<ItemContext>(row), nullptr);
            inserted.push_back(std::move(id));
        });
    SetAndNotify(game->Of(game->prices, "Food2"), Pricing{Coins{7}, Coins{0}, 0});
    // A width above zero is applied to the row, while the 0 of the next call keeps the layout's
    // own width, which is 100 here.
    kiln::RefPtr<kiln::Node> wide(factory.Create("Food2", 300.0f));
    kiln::RefPtr<kiln::Node> natural(factory.Create("Health1", 0.0f));
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(natural, nullptr);
    EXPECT_FLOAT_EQ(wide->getContentSize().width, 300.0f);
    EXPECT_FLOAT_EQ(natural->getContentSize().width, 100.0f);
    EXPECT_EQ(Find<kiln::ui::Text>(wide, "Once")->getString(), screen->texts->FormatCoins(Coins{7}));
    // One call for each created row, in the order of creation.
    EXPECT_EQ(inserted, (std::vector<std::string>{"Food2", "Health1"}));
    ASSERT_EQ(asked.size(), 2u);
    // The category comes from the library by id; the caller passes only the id and a width.
    EXPECT_EQ(asked[0].second, ItemCategory::Food);
    EXPECT_EQ(asked[1].second, ItemCategory::Health);
    // Two rows of one id have their own contexts.
    kiln::RefPtr<kiln::Node> again(factory.Create("Food2", 300.0f));
    EXPECT_NE(QethGames::Kiln::GetComponent<ItemContext>(again),
              QethGames::Kiln::GetComponent<ItemContext>(wide));
    // Each of the two living rows of Food2 holds a subscription of its own, so removing one would
    // not silence the other.
    EXPECT_EQ(game->prices.at("Food2")->GetHandlers().Count(), 2u);

    // The rule names a layout that does not exist, so the load itself fails.
    ItemFactory broken(game, screen->application->settings->library, nullptr, loader, {},
                       [](bool, std::optional<ItemCategory>) { return "none.ksb"; });
    broken.SetItemInserter([&](kiln::Node*, std::string id) { inserted.push_back(std::move(id)); });
    EXPECT_EQ(broken.Create("Food2", 0.0f), nullptr);
    // Food2, Health1 and the second Food2 make three. The failed row added nothing, so the
    // inserter never has to deal with a null row.
    EXPECT_EQ(inserted.size(), 3u);
}

} // namespace
} // namespace Velmora::ItemsScene
