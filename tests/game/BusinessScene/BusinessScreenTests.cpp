// The business screen over the bundle's layouts and a business manager of three rows: the rows' states,
// the total income, the collect panel of a full cycle, and the manager and upgrade dialogs with their
// buttons following the coins.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/Selectable.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/AdsContext.h"
#include "game/BusinessScene/Context.h"
#include "game/BusinessScene/DialogFactory.h"
#include "game/BusinessScene/ItemComponent.h"
#include "game/BusinessScene/LayerFactory.h"
#include "game/Game/BusinessIncomeComponent.h"
#include "game/Game/BusinessManager.h"
#include "game/Game/BusinessState.h"
#include "game/Kiln/ButtonsGroupComponent.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/List.h"
#include "game/Settings/BusinessSettings.h"
#include "tests/game/Ads/AdsFakes.h"
#include "tests/game/PhoneScreenTest.h"

namespace Velmora::BusinessScene
{
namespace
{

// A free first business earning 50 a month, then 3500 earning 70 and 9000 earning 98; managers at 400,
// 2000 and 5000.
Settings::BusinessSettings ThreeBusinesses()
{
    // The tests below lean on these numbers: 50 and 70 add up to the total of 120, 3500 is the
    // price a label shortens to 3.5K, and 400 is the manager's price that 399 coins just miss.
    // Change a row and those expectations change with it.
    return Settings::BusinessSettings({Settings::BusinessItem{0, "Business_1", 0, 50, 1, 200, 400},
                                       Settings::BusinessItem{1, "Business_2", 3500, 70, 1, 300, 2000},
                                       Settings::BusinessItem{2, "Business_3", 9000, 98, 1, 400, 5000}});
}

// The three and a fourth, for which the purchase of the third starts a wait of half an hour.
Settings::BusinessSettings FourBusinesses()
{
    // The rows go into a vector of their own, because the temporary table they come from is gone
    // at the end of this statement.
    std::vector<Settings::BusinessItem> items = ThreeBusinesses().GetRows();
    // The price of 20000 is out of reach on purpose. Tests that add 20000 to the starting 1000 and
    // buy the first three keep 21000 - 3500 - 9000 = 8500, so this row is greyed once its wait
    // ends.
    items.push_back(Settings::BusinessItem{3, "Business_4", 20000, 150, 1, 500, 8000});
    return Settings::BusinessSettings(std::move(items));
}

// Advertising whose video ends only when the test says so. Every request goes to the same fake, so
// a test reads the placements asked for and then calls the pending callback with true for a
// watched video or false for one left early.
class VideoAds : public FullVersion::AdsContext
{
public:
    std::shared_ptr<Ads::IRewardedVideo> GetRewardedVideo() const override { return video; }

    std::shared_ptr<Ads::Testing::FakeRewardedVideo> video =
        std::make_shared<Ads::Testing::FakeRewardedVideo>();
};

// A button of a switcher's group, built in code.
class SwitchButton : public kiln::Node, public QethGames::Kiln::ISelectable
{
public:
    // Leaves the button to the autorelease pool, so the caller must give it a parent to keep it,
    // as the switcher test does with its buttons panel.
    static SwitchButton* Create()
    {
        auto* button = new SwitchButton();
        // The switcher test passes this same word to ButtonsGroupComponent::Create, so the two
        // have to change together.
        button->setName("Button");
        button->autorelease();
        return button;
    }
    // Nothing is drawn here; the test reads the selection through IsSelected.
    void ShowSelected(bool, int) override {}
};

// Fixture with 1000 coins at the start and no advertising. A test that needs another table or an
// advertising service replaces the members before it opens the screen or a dialog, since both are
// built from the context held at that moment.
class BusinessScreenTest : public Testing::PhoneScreenTest
{
protected:
    void SetUp() override
    {
        PhoneScreenTest::SetUp();
        // The clock gets a known time before any purchase, so a wait can be measured from it; the
        // half-hour test later moves it 600 seconds on from this same value.
        remote->OnTimeReceived(2'000'000.0);
        manager = std::make_shared<Game::BusinessManager>(ThreeBusinesses(), remote,
                                                          std::make_shared<Game::BusinessState>());
        income = std::make_unique<Game::BusinessIncomeComponent>(balance, manager);
        // The empty weak pointer means no advertising. Tests that want it set adsContext or build
        // their own context.
        context = std::make_shared<Context>(remote, manager, balance, services->text,
                                            std::weak_ptr<FullVersion::AdsContext>());
    }

    void TearDown() override
    {
        // Both objects go before the base class takes down the services under them, and the
        // context goes first because SetUp made it last.
        context.reset();
        income.reset();
        PhoneScreenTest::TearDown();
    }

    void Open()
    {
        // The factory lives only for this call, so the screen has to work on after it is gone. The
        // assertion wrapper passes on a fatal failure inside Show, which by itself would only
        // leave Show; callers wrap Open for the same reason.
        const LayerFactory factory(context, presenter, loader);
        ASSERT_NO_FATAL_FAILURE(Show(factory.Create(kiln::Vec2(828, 1792))));
    }

    // The row of the business, among the rows the list made.
    kiln::Node* Row(int index) const
    {
        // A missing node and a node of another type both give null here, and the loop condition
        // turns that into a null result instead of a crash.
        auto* list = dynamic_cast<Kiln::List*>(QethGames::Kiln::FindNode(screen, "List"));
        for (int at = 0; list != nullptr && at < list->GetCreatedCount(); ++at)
        {
            // The position among the created rows need not be the number of the business, so the
            // row is recognised by the index its cell holds. A business whose row has not been
            // created gives null, which tests check before they use the row.
            kiln::ui::Widget* row = list->GetCreatedItem(at);
            auto* cell = QethGames::Kiln::GetComponent<ItemComponent>(row);
            if (cell != nullptr && cell->GetIndex() == index)
                return row;
        }
        return nullptr;
    }

    // The dialogs, bound as the screen binds its loader.
    DialogFactory Dialogs()
    {
        (void)LayerFactory::BindNodeLoader(context, presenter, loader);
        // The loader is bound first because the dialogs are created through it, and a test may ask
        // for a dialog without ever opening the screen.
        return DialogFactory(context, presenter, loader);
    }

    // Days of the cycle for an owned business.
    void PassDays(int days)
    {
        // One tick is one day and the clock plays no part. For the first business 15 ticks show
        // 25/50 and 30 ticks complete the cycle.
        for (int day = 0; day < days; ++day)
            manager->MakeTick();
    }

    std::shared_ptr<Game::BusinessManager> manager;
    // No test calls it; it is held so that it stays alive beside the balance and the manager it
    // was built on.
    std::unique_ptr<Game::BusinessIncomeComponent> income;
    std::shared_ptr<Context> context;
};

TEST_F(BusinessScreenTest, TheFirstBusinessIsForSaleTheOthersLockedAndNothingEarnsYet)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(TextOf(screen, "IncomeLabel"), "0");
    kiln::Node* first = Row(0);
    kiln::Node* second = Row(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TextOf(first, "Description"), "Lemonade stand");
    // The first business is free, so the starting coins cover it and the active button shows
    // rather than the greyed one.
    EXPECT_TRUE(Shown(first, "ButtonByu"));
    EXPECT_FALSE(Shown(first, "LockLabel"));
    EXPECT_TRUE(Shown(second, "LockLabel")) << "not next in line";
    EXPECT_FALSE(Shown(second, "ButtonByu"));
    EXPECT_EQ(TextOf(second, "CostLabel"), "Price: 3.5K") << "the price, read as a price";
    const kiln::Node* icon = QethGames::Kiln::FindNode(second, "Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getColor(), kiln::Color3B(0, 0, 0)) << "a locked business is a silhouette";
}

TEST_F(BusinessScreenTest, BuyingRefreshesEveryRowAndTheTotalIsTheSumOfTheOwnedIncomes)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // The purchase goes through the context while the screen is open, so the rows and the total
    // have to learn of it by themselves; the frame after it gives them the chance to refresh.
    ASSERT_TRUE(context->ActivateBusiness(0));
    frame(1.0f / 60.0f);
    EXPECT_EQ(TextOf(screen, "IncomeLabel"), "50");
    EXPECT_TRUE(Shown(Row(0), "ProgressBar"));
    // The balance is still 1000, as the first business cost nothing, and that is below 3500.
    EXPECT_TRUE(Shown(Row(1), "BuyOff")) << "the next one is for sale now, greyed below its price";
    EXPECT_FALSE(Shown(Row(1), "ButtonByu"));

    // 1000 + 3000 = 4000 coins, enough for the price of 3500 with 500 left, which is the balance
    // checked at the end.
    balance->Add(Coins(3000), false, false);
    frame(1.0f / 60.0f);
    EXPECT_TRUE(Shown(Row(1), "ButtonByu")) << "the coins reach its price";
    EXPECT_FALSE(Shown(Row(1), "BuyOff"));
    ASSERT_TRUE(context->ActivateBusiness(1));
    frame(1.0f / 60.0f);
    EXPECT_EQ(TextOf(screen, "IncomeLabel"), "120");
    EXPECT_EQ(RawCoins(balance->GetCoins()), 500);
}

TEST_F(BusinessScreenTest, AFullCycleOffersItsIncomeAndCollectingStartsTheNextOne)
{
    ASSERT_TRUE(context->ActivateBusiness(0));
    ASSERT_NO_FATAL_FAILURE(Open());
    kiln::Node* row = Row(0);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(Shown(row, "Btn"));
    // Half of a 30-day cycle: 50 * 15 / 30 = 25.
    PassDays(15);
    frame(1.0f); // the row's progress follows once a second
    EXPECT_EQ(TextOf(row, "ProgressText"), "25/50") << "half the month's income so far";
    // No frame runs between these days and the checks: the end of a cycle must reach the row at
    // once, unlike the progress, which waits for its next second.
    PassDays(15);
    EXPECT_TRUE(Shown(row, "Btn"));
    EXPECT_TRUE(Shown(row, "Badge"));
    EXPECT_TRUE(Shown(row, "ZZZ"));
    EXPECT_EQ(TextOf(row, "RewardLabel"), "+50");
    EXPECT_EQ(TextOf(row, "ProgressText"), "50/50");

    ASSERT_NO_FATAL_FAILURE(PressAndStep(row, "ButtonConsume"));
    // The 1000 starting coins plus the 50 collected. The row returns to 0/50 in the same step,
    // ready for the next cycle.
    EXPECT_EQ(RawCoins(balance->GetCoins()), 1050);
    EXPECT_FALSE(Shown(row, "Btn"));
    EXPECT_FALSE(Shown(row, "Badge"));
    EXPECT_EQ(TextOf(row, "ProgressText"), "0/50");
}

TEST_F(BusinessScreenTest, TheManagerDialogHiresOnlyWhatTheCoinsCoverAndClosesAfterTheHire)
{
    ASSERT_TRUE(context->ActivateBusiness(0));
    balance->Add(Coins(-601), false, false); // 399 coins, one short of the manager
    const DialogFactory dialogs = Dialogs();
    kiln::Node* dialog = dialogs.CreateManagerDialog(0);
    ASSERT_NE(dialog, nullptr);
    frame(1.0f / 60.0f);
    EXPECT_EQ(TextOf(dialog, "TextCost"), "400");
    EXPECT_FALSE(Enabled(dialog, "ButtonActivate"));
    balance->Add(Coins(1), false, false);
    // No frame runs after the one coin is added, so the button has to react to the balance change
    // itself. At exactly 400 coins the price counts as covered.
    EXPECT_TRUE(Enabled(dialog, "ButtonActivate")) << "a balance change reaches the open dialog";

    ASSERT_NO_FATAL_FAILURE(PressAndStep(dialog, "ButtonActivate"));
    EXPECT_TRUE(context->Get(0)->hasManager);
    EXPECT_EQ(RawCoins(balance->GetCoins()), 0);
    EXPECT_TRUE(presenter->GetOpenDialogs().empty()) << "the dialog closes after the hire";
}

TEST_F(BusinessScreenTest, TheUpgradeDialogPaysForTheNextLevelAndStaysOpenForTheOneAfter)
{
    ASSERT_TRUE(context->ActivateBusiness(0));
    const DialogFactory dialogs = Dialogs();
    kiln::Node* dialog = dialogs.CreateUpgradeDialog(0);
    ASSERT_NE(dialog, nullptr);
    frame(1.0f / 60.0f);
    EXPECT_EQ(TextOf(dialog, "TitleLabel"), "Upgrade to level 1");
    // The price is read before the press because it belongs to the current level; after the
    // upgrade the business would report the price of the next one.
    const long long price = context->Get(0)->GetUpgradePrice();
    // Plain digits match only while the price is too small to be shortened, as 3500 is to 3.5K.
    EXPECT_EQ(TextOf(dialog, "TextCost"), "Price: " + std::to_string(price));
    EXPECT_TRUE(Enabled(dialog, "ButtonMoney"));

    ASSERT_NO_FATAL_FAILURE(PressAndStep(dialog, "ButtonMoney"));
    EXPECT_EQ(context->Get(0)->level, 1);
    EXPECT_EQ(RawCoins(balance->GetCoins()), 1000 - price);
    EXPECT_EQ(TextOf(dialog, "TitleLabel"), "Upgrade to level 2") << "the dialog stays for the next level";
    ASSERT_EQ(presenter->GetOpenDialogs().size(), 1u);

    // Adding the negative of the whole balance empties it whatever the upgrade cost, so the check
    // below does not depend on the price.
    balance->Add(Coins(-RawCoins(balance->GetCoins())), false, false);
    EXPECT_FALSE(Enabled(dialog, "ButtonMoney")) << "no coins, no upgrade";
}

TEST_F(BusinessScreenTest, TheAdsButtonUpgradesFreeOnlyAfterAWatchedVideoAndStaysOpen)
{
    ASSERT_TRUE(context->ActivateBusiness(0));
    // The context keeps only a weak pointer to the advertising, so this local is what holds it
    // alive for the test. It is set before the dialog is created, which is when the ads button is
    // fitted out.
    const auto ads = std::make_shared<VideoAds>();
    context->adsContext = ads;
    const DialogFactory dialogs = Dialogs();
    kiln::Node* dialog = dialogs.CreateUpgradeDialog(0);
    ASSERT_NE(dialog, nullptr);
    frame(1.0f / 60.0f);
    ASSERT_TRUE(Shown(dialog, "ButtonAds"));

    ASSERT_NO_FATAL_FAILURE(PressAndStep(dialog, "ButtonAds"));
    ASSERT_EQ(ads->video->placements,
              std::vector<std::string>{std::string(UpgradeDialogComponent::kAdsPlacement)});
    EXPECT_EQ(context->Get(0)->level, 0) << "nothing before the video ends";
    ASSERT_TRUE(ads->video->pending);
    // The callback is taken out and the field emptied before the call, so finding a pending video
    // again after the next press proves that the press started a new one.
    std::exchange(ads->video->pending, nullptr)(false);
    EXPECT_EQ(context->Get(0)->level, 0) << "a video left early gives nothing";

    ASSERT_NO_FATAL_FAILURE(PressAndStep(dialog, "ButtonAds"));
    ASSERT_TRUE(ads->video->pending);
    std::exchange(ads->video->pending, nullptr)(true);
    EXPECT_EQ(context->Get(0)->level, 1);
    // The level rose while the balance stayed at its starting 1000, so the free path took no
    // coins.
    EXPECT_EQ(RawCoins(balance->GetCoins()), 1000) << "the watched video pays for the level";
    EXPECT_EQ(TextOf(dialog, "TitleLabel"), "Upgrade to level 2");
    EXPECT_EQ(presenter->GetOpenDialogs().size(), 1u);

    // The advertising goes away while the dialog is still open, so the button finds none when it
    // is pressed, and the level must stay at 1.
    context->adsContext.reset();
    ASSERT_NO_FATAL_FAILURE(PressAndStep(dialog, "ButtonAds"));
    EXPECT_EQ(context->Get(0)->level, 1) << "no ads, no free level";
}

// Advertising that makes the reward buttons itself, as the play-through's does (with its cooldowns and the
// triggered tutorials' free rewards): the screen puts its buttons on the rows and dialogs as they are.
class ButtonMakingAds : public VideoAds
{
public:
    // Shows no video and only notes the request. A test grants the reward by calling the stored
    // action itself, and the bare component returned is what the screen attaches to its button.
    kiln::Component* CreateActionAdsComponent(std::string_view placement,
                                              std::function<void()> action) override
    {
        // The placement is copied into a string because a view may not outlive the call.
        made.emplace_back(std::string(placement), std::move(action));
        return kiln::Component::create();
    }

    std::vector<std::pair<std::string, std::function<void()>>> made;
};

TEST_F(BusinessScreenTest, TheAdvertisingsOwnRewardButtonsGoOnTheWaitingRowAndTheUpgradeDialog)
{
    // The table, the income and the context are all replaced before Open, so that the rows are
    // built over four businesses and this advertising. The purchase of the third then starts the
    // wait.
    manager = std::make_shared<Game::BusinessManager>(FourBusinesses(), remote,
                                                      std::make_shared<Game::BusinessState>());
    income = std::make_unique<Game::BusinessIncomeComponent>(balance, manager);
    const auto ads = std::make_shared<ButtonMakingAds>();
    context = std::make_shared<Context>(remote, manager, balance, services->text, ads);
    balance->Add(Coins(20000), false, false);
    for (int index = 0; index < 3; ++index)
        ASSERT_TRUE(context->ActivateBusiness(index)) << index;
    ASSERT_NO_FATAL_FAILURE(Open());
    // It reads the list afresh at each call, so the same check serves the rows first and, after
    // the list is cleared, the dialog.
    const auto placements = [&]
    {
        std::vector<std::string> names;
        for (const auto& [placement, action] : ads->made)
            names.push_back(placement);
        return names;
    };
    const auto run = [&](const std::string& placement)
    {
        for (const auto& [name, action] : ads->made)
            if (name == placement)
                action();
    };
    ASSERT_NE(Row(3), nullptr);
    // The expected list has as many entries as were made, each with the row's placement. An empty
    // list would match too, so the assertion below rules that out.
    EXPECT_EQ(placements(), std::vector<std::string>(ads->made.size(), ItemComponent::kAdsPlacement))
        << "every row's wait button";
    ASSERT_FALSE(ads->made.empty());
    // When the advertising supplies a component, the screen's own AdsButtonComponent must not sit
    // on the same button as well.
    EXPECT_EQ(
        QethGames::Kiln::GetComponent<AdsButtonComponent>(QethGames::Kiln::FindNode(Row(3), "ButtonAds")),
        nullptr);
    // Any row's action will do, because the wait belongs to the context and not to a row. The
    // clock has not moved, so 1800 - 1800 leaves 0.
    ads->made.front().second();
    EXPECT_EQ(context->GetWaitSeconds(), 0u) << "its reward takes half an hour off the wait";

    // The rows' entries are dropped so that what is recorded next can only come from the dialog.
    ads->made.clear();
    const DialogFactory dialogs = Dialogs();
    kiln::Node* dialog = dialogs.CreateUpgradeDialog(2);
    ASSERT_NE(dialog, nullptr);
    frame(1.0f / 60.0f);
    ASSERT_EQ(placements(), std::vector<std::string>{std::string(UpgradeDialogComponent::kAdsPlacement)});
    const long long coins = RawCoins(balance->GetCoins());
    run(std::string(UpgradeDialogComponent::kAdsPlacement));
    EXPECT_EQ(context->Get(2)->level, 1);
    EXPECT_EQ(RawCoins(balance->GetCoins()), coins) << "free";
    EXPECT_EQ(TextOf(dialog, "TitleLabel"), "Upgrade to level 2") << "the open dialog follows";
}

TEST_F(BusinessScreenTest, EachWatchedVideoOfTheWaitingRowTakesHalfAnHourOffTheWaitForTheNextBusiness)
{
    manager = std::make_shared<Game::BusinessManager>(FourBusinesses(), remote,
                                                      std::make_shared<Game::BusinessState>());
    income = std::make_unique<Game::BusinessIncomeComponent>(balance, manager);
    const auto ads = std::make_shared<VideoAds>();
    context = std::make_shared<Context>(remote, manager, balance, services->text, ads);
    balance->Add(Coins(20000), false, false);
    for (int index = 0; index < 3; ++index)
        ASSERT_TRUE(context->ActivateBusiness(index)) << index;
    // Ten minutes of the half hour pass before the screen opens: 1800 - 600 = 1200 seconds, shown
    // as 20:00.
    remote->OnTimeReceived(2'000'000.0 + 600.0);
    ASSERT_NO_FATAL_FAILURE(Open());
    kiln::Node* row = Row(3);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Shown(row, "ButtonAds")) << "the next business waits";
    EXPECT_EQ(TextOf(row, "TextAds"), "-30 minutes");
    EXPECT_EQ(TextOf(row, "TimerText"), "20:00");

    ASSERT_NO_FATAL_FAILURE(PressAndStep(row, "ButtonAds"));
    ASSERT_EQ(ads->video->placements, std::vector<std::string>{ItemComponent::kAdsPlacement});
    ASSERT_TRUE(ads->video->pending);
    std::exchange(ads->video->pending, nullptr)(false);
    EXPECT_EQ(context->GetWaitSeconds(), 1200u) << "a video left early takes nothing off";

    ASSERT_NO_FATAL_FAILURE(PressAndStep(row, "ButtonAds"));
    ASSERT_TRUE(ads->video->pending);
    std::exchange(ads->video->pending, nullptr)(true);
    frame(1.0f / 60.0f);
    // The video takes off 1800 seconds where only 1200 were left, and the wait stops at 0 instead
    // of running below it.
    EXPECT_EQ(context->GetWaitSeconds(), 0u);
    EXPECT_FALSE(context->IsWaiting());
    EXPECT_TRUE(Shown(row, "BuyOff")) << "the wait is over: the business is for sale, above the coins left";
    EXPECT_FALSE(Shown(row, "ButtonAds"));
}

TEST_F(BusinessScreenTest, WithoutAdvertisingTheWaitingRowsButtonShowsNoVideo)
{
    manager = std::make_shared<Game::BusinessManager>(FourBusinesses(), remote,
                                                      std::make_shared<Game::BusinessState>());
    auto ads = std::make_shared<VideoAds>();
    context = std::make_shared<Context>(remote, manager, balance, services->text, ads);
    EXPECT_NE(CreateAdsComponent(*context, ItemComponent::kAdsPlacement, [] {}), nullptr);
    balance->Add(Coins(20000), false, false);
    for (int index = 0; index < 3; ++index)
        ASSERT_TRUE(context->ActivateBusiness(index)) << index;
    // This drops the last owner, so the context's weak pointer expires although the context itself
    // was not touched. The same call that made a component above now gives null.
    ads.reset();
    EXPECT_EQ(CreateAdsComponent(*context, ItemComponent::kAdsPlacement, [] {}), nullptr)
        << "no advertising, no component";
    ASSERT_NO_FATAL_FAILURE(Open());
    kiln::Node* row = Row(3);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Shown(row, "ButtonAds"));
    EXPECT_EQ(QethGames::Kiln::GetComponent<AdsButtonComponent>(QethGames::Kiln::FindNode(row, "ButtonAds")),
              nullptr);
    ASSERT_NO_FATAL_FAILURE(PressAndStep(row, "ButtonAds"));
    // The button is still shown on the waiting row, but pressing it leaves the whole half hour in
    // place.
    EXPECT_EQ(context->GetWaitSeconds(), 1800u);
}

TEST_F(BusinessScreenTest, TheManagerDialogsSwitcherStartsEmptyKeepsASelectionAndRechecksTheHire)
{
    ASSERT_TRUE(context->ActivateBusiness(0));
    balance->Add(Coins(-601), false, false); // 399 coins, one short of the manager
    // The panel is never put in the scene, so this reference alone keeps it and its children
    // alive.
    kiln::RefPtr<kiln::Node> panel(kiln::Node::create());
    kiln::ui::Widget* hire = kiln::ui::Widget::create();
    hire->setName("ButtonActivate");
    panel->addChild(hire);
    kiln::Node* buttonsPanel = kiln::Node::create();
    buttonsPanel->setName("ButtonsPanel");
    panel->addChild(buttonsPanel);
    // Plain pointers to children that the buttons panel owns. Their order here is the numbering
    // GetSelected reports, so buttons[2] is selection 2.
    std::vector<SwitchButton*> buttons;
    for (int i = 0; i < 3; ++i)
        buttonsPanel->addChild(buttons.emplace_back(SwitchButton::Create()));
    auto* group = Kiln::ButtonsGroupComponent::Create("Button", 1);
    ASSERT_TRUE(buttonsPanel->addComponent(group));
    auto* dialog =
        BusinessDialogComponent::Create(FullVersion::Required<Context>(context, "test", "context"));
    ASSERT_TRUE(panel->addComponent(dialog));
    dialog->Set(0);
    auto* switcher = ButtonsSwitcherComponent::Create(dialog);
    ASSERT_TRUE(panel->addComponent(switcher));
    // No loader built this panel, so the load step is called by hand, on the group before the
    // switcher that works with it.
    group->OnLoad();
    switcher->OnLoad();
    for (const SwitchButton* button : buttons)
        EXPECT_FALSE(button->IsSelected()) << "nothing selected after load";
    EXPECT_EQ(switcher->GetSelected(), std::nullopt);

    // 399 coins do not cover 400, so a button forced on can only go off again if the switch really
    // makes the dialog look at the coins.
    hire->setEnabled(true); // as if the coins had covered the price
    buttons[2]->Toggle();
    EXPECT_TRUE(buttons[2]->IsSelected());
    EXPECT_EQ(switcher->GetSelected(), 2);
    EXPECT_FALSE(hire->isEnabled()) << "the switch re-checks the hire against the coins";

    buttons[2]->Toggle();
    EXPECT_TRUE(buttons[2]->IsSelected()) << "a deselection is refused";
    // Choosing another button is what releases the old one; toggling the selected button a second
    // time, as above, changes nothing.
    buttons[0]->Toggle();
    EXPECT_EQ(switcher->GetSelected(), 0);
    EXPECT_FALSE(buttons[2]->IsSelected());
}

TEST_F(BusinessScreenTest, DialogsWithoutTheirButtonsShowTheirPricesAndFollowTheCoinsWithoutActing)
{
    ASSERT_TRUE(context->ActivateBusiness(0));
    // A dialog panel as a layout without "ButtonActivate" or "ButtonMoney" makes it: the price alone.
    const auto panelWithPrice = [this]
    {
        kiln::RefPtr<kiln::Node> panel(kiln::Node::create());
        kiln::ui::Text* cost = kiln::ui::Text::create();
        cost->setName("TextCost");
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and this lambda
        // returns the panel. The plain coins formatter is attached, which is why the upgrade price
        // is compared below without the words "Price: ".
        EXPECT_TRUE(cost->addComponent(Kiln::FormatterComponent<Coins>::Create(context->coinsFormatter)));
        panel->addChild(cost);
        return panel;
    };
    const kiln::RefPtr<kiln::Node> managerPanel = panelWithPrice();
    auto* hire = BusinessDialogComponent::Create(FullVersion::Required<Context>(context, "test", "context"));
    ASSERT_TRUE(managerPanel->addComponent(hire));
    hire->Set(0);
    hire->SetOnActivated([] { ADD_FAILURE() << "nothing is hired without the button"; });
    EXPECT_EQ(TextOf(managerPanel, "TextCost"), "400");

    const kiln::RefPtr<kiln::Node> upgrade = panelWithPrice();
    auto* level = UpgradeDialogComponent::Create(context);
    ASSERT_TRUE(upgrade->addComponent(level));
    level->Set(0);
    EXPECT_EQ(TextOf(upgrade, "TextCost"), std::to_string(context->Get(0)->GetUpgradePrice()));

    // Coins coming and going and a switch of the manager's page reach both without a button to set.
    balance->Add(Coins(5000), false, false);
    // 1000 + 5000 covers both prices for a moment, then taking 5999 leaves 1 coin. Both dialogs
    // see the coins cross their price in each direction with no button to switch.
    balance->Add(Coins(-5999), false, false);
    // Called directly in place of a switcher, as this panel has none.
    hire->OnSwitched(1);
    EXPECT_FALSE(context->Get(0)->hasManager);
    EXPECT_EQ(context->Get(0)->level, 0);
    EXPECT_EQ(CoinCount(), 1);
}

TEST_F(BusinessScreenTest, AScreenLoadedAfterItsPlayThroughHasGoneHasNoListAndNoFormatters)
{
    // The bindings go on a copy, so the fixture's own loader is not left tied to a context that is
    // about to disappear.
    auto screenLoader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader);
    (void)LayerFactory::BindNodeLoader(context, presenter, screenLoader);
    income.reset();
    // With this the fixture gives up its context before the layout is loaded, so the bindings made
    // above run without one. The layout must still load, only without the parts that need a
    // context.
    context.reset();
    kiln::Node* loaded = screenLoader->Create(kLayerLayout, kiln::Vec2(828, 1792));
    ASSERT_NO_FATAL_FAILURE(Show(loaded));
    EXPECT_EQ(dynamic_cast<Kiln::List*>(QethGames::Kiln::FindNode(screen, "List")), nullptr);
    EXPECT_EQ(Kiln::FormatterComponent<Coins>::Of(QethGames::Kiln::FindNode(screen, "IncomeLabel")), nullptr);
    EXPECT_EQ(QethGames::Kiln::GetComponent<BusinessLayerComponent>(screen), nullptr);
    // Sixty frames on the bare screen, so that anything still reaching for the missing context
    // while updating would show.
    Run(1.0f);
}

} // namespace
} // namespace Velmora::BusinessScene
