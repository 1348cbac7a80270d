// The paid items on the main screen, each bought in the store of a saved game: "Immortal" hides the years
// left and lights its buff, the income subscription doubles the salary the income label shows and lights
// its buff, the welfare subscription lights its buff; "SpeedUpTime" shows and enables the speed group's
// third button, which makes the days ten times as fast. Each is seen on the main screen in the visit that
// bought it and again after the game was closed and opened.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Composition/GameContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/State.h"
#include "game/PauseDialog/Context.h"
#include "game/Scene/ActivityIndicator.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/StoreScene/Store.h"
#include "game/StoreScene/StoreFeatures.h"
#include "game/StoreScene/StoreSceneContext.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{

using Velmora::PauseDialog::TimeStatus;
using Velmora::Play::Player;

bool HasStoreLayout()
{
    // Played headless: in the window the player visits the first screens.
    return !Velmora::Play::Testing::kInWindow &&
           std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                   "Scenes/StoreScene3/Layer.ksb");
}

// A node of the main screen by name, shown or not (Player::Find sees shown nodes only).
kiln::Node* MainNode(const Player& player, const std::string& name)
{
    return QethGames::Kiln::FindNode(player.GetScene(), name);
}

bool Shown(const Player& player, const std::string& name)
{
    return player.Find(name) != nullptr;
}

// The speed group's button of the status, shown or not.
kiln::Node* GroupButton(const Player& player, TimeStatus status)
{
    kiln::Node* group = MainNode(player, "PauseButtonGroup");
    std::vector<kiln::Node*> buttons;
    if (group != nullptr)
        (void)QethGames::Kiln::FindNodes(group, "Button", buttons);
    const auto index = static_cast<std::size_t>(status);
    return index < buttons.size() ? buttons[index] : nullptr;
}

// The speed-up button as the player meets it: shown, enabled and not covered by its placeholder.
bool SpeedUpOffered(const Player& player)
{
    auto* button = dynamic_cast<kiln::ui::Widget*>(GroupButton(player, TimeStatus::SpeedUp));
    return button != nullptr && button->isVisible() && button->isEnabled() && !Shown(player, "ButtonDisable");
}

long long Day(const Velmora::FullVersion::GameContext& game)
{
    return game.GetGame()->calendar->GetDayCount();
}

// The days that pass in `frames` display refreshes.
long long DaysIn(Player& player, const Velmora::FullVersion::GameContext& game, int frames)
{
    const long long before = Day(game);
    player.Step(frames);
    return Day(game) - before;
}

class PaidItemsVisits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HasStoreLayout())
            GTEST_SKIP() << "the bundle has no store layout";
        // A paper boy earning 100 a month, with nothing bought yet.
        Velmora::Play::Testing::WriteSavedGame(save.path(), "Pat Payer", Velmora::Date{4, 0, 1990},
                                               [](Velmora::Game::State& state)
                                               {
                                                   state.life = 300.0;
                                                   state.items.push_back("Job1.1");
                                               });
    }

    std::unique_ptr<Player> Continue(const char* shot)
    {
        std::unique_ptr<Player> player =
            Player::Start(GameScreens(), Velmora::Play::Testing::VisitOptions(save.path()));
        EXPECT_NE(player, nullptr);
        if (player == nullptr)
            return nullptr;
        EXPECT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, shot));
        EXPECT_TRUE(Velmora::Play::CloseAlerts(*player));
        return player;
    }

    // The store opened from the main screen with its prices, at the tab.
    void OpenStore(Player& player, int tab)
    {
        ASSERT_TRUE(player.Tap("StoreSceneButton"));
        ASSERT_TRUE(player.WaitFor("TabBar"));
        ASSERT_TRUE(player.StepUntil(
            [&] { return !Player::Text(player.Find("PriceLabel", "StoreStarterKit")).empty(); }))
            << "the prices come from the store";
        player.Step(30);
        ASSERT_TRUE(player.Tap(player.Find("SectionButton", "Tab" + std::to_string(tab))));
        player.Step(30);
    }

    // The product's buy button brought well into the list's view by swipes (the list moving up when `dy`
    // is negative), tapped, and the product shown as owned.
    void Buy(Player& player, const std::string& product, double dy)
    {
        const std::string cell = "Store" + product;
        const auto inView = [&]
        {
            // Between the list's foot and the tab bar over it.
            const kiln::Node* list = player.Find("Scroll", "StoreScene");
            const kiln::Node* tabs = player.Find("TabBar");
            const kiln::Node* button = player.Find("PurchaseButton", cell);
            if (list == nullptr || tabs == nullptr || button == nullptr)
                return false;
            const float low = list->convertToWorldSpace(kiln::Vec2(0, 0)).y;
            const float high = tabs->convertToWorldSpace(kiln::Vec2(0, 0)).y;
            const float middle =
                button->convertToWorldSpace(kiln::Vec2(0, button->getContentSize().height / 2)).y;
            return middle > low + 60 && middle < high - 60;
        };
        for (int swipe = 0; swipe < 40 && !inView(); ++swipe)
        {
            ASSERT_TRUE(player.Drag(player.Find("Scroll", "StoreScene"), dy, 20));
            player.Step(30);
        }
        player.Step(40);
        ASSERT_TRUE(player.Tap(player.Find("PurchaseButton", cell))) << product;
        ASSERT_TRUE(player.StepUntil([&] { return player.Find("PurchasedLabel", cell) != nullptr; }, 400))
            << product << " is shown as owned";
        ASSERT_NO_FATAL_FAILURE(WaitForThePurchasesEnd(player));
    }

    // The activity indicator of the purchase gone: the screens take taps again.
    static void WaitForThePurchasesEnd(Player& player)
    {
        Velmora::RootWidget* root = Velmora::Play::Testing::FindRoot(player.GetScene());
        ASSERT_TRUE(root != nullptr && root->GetSceneContext() != nullptr);
        const std::shared_ptr<Velmora::Scene::ActivityIndicator>& indicator =
            root->GetSceneContext()->activityIndicator;
        ASSERT_TRUE(player.StepUntil(
            [&] { return indicator->GetCount() == 0 && indicator->GetNode() == nullptr; }, 400))
            << "the purchase ended";
    }

    // Back on the main screen, the offer a purchase starts closed once its dialog has come in.
    static void BackToMain(Player& player)
    {
        player.Back();
        ASSERT_TRUE(player.StepUntil([&] { return player.Find("TabBar") == nullptr; }, 240));
        ASSERT_TRUE(player.StepUntil([&] { return player.OnScreen(kMainSceneNode); }, 240));
        ASSERT_NO_FATAL_FAILURE(CloseOfferDialog(player));
    }

    // The dialog of the offer a purchase starts, closed once it has come in, and the alerts after it.
    static void CloseOfferDialog(Player& player)
    {
        if (player.StepUntil([&] { return player.Find("OfferDialog") != nullptr; }, 120))
        {
            player.Step(40);
            ASSERT_TRUE(player.Tap(player.Find("CloseButton", "OfferDialog")));
            ASSERT_TRUE(player.StepUntil([&] { return player.Find("OfferDialog") == nullptr; }, 120));
        }
        ASSERT_TRUE(Velmora::Play::CloseAlerts(player));
        player.Step(30);
    }

    kiln::testing::TempFolder save;
    std::vector<std::string> screens;
};

// The buffs and the values bound to them, as the main screen shows them.
struct PremiumShown
{
    bool left;
    bool immortal;
    bool income;
    bool welfare;
    std::string incomeLabel;

    friend bool operator==(const PremiumShown&, const PremiumShown&) = default;
    friend std::ostream& operator<<(std::ostream& out, const PremiumShown& shown)
    {
        return out << "{left " << shown.left << ", immortal " << shown.immortal << ", income " << shown.income
                   << ", welfare " << shown.welfare << ", income label \"" << shown.incomeLabel << "\"}";
    }
};

PremiumShown MainScreen(const Player& player)
{
    return {player.Find("Left", "TimePanel") != nullptr, Shown(player, "ImmortalBuff"),
            Shown(player, "IncomeBuff"), Shown(player, "WelfareBuff"), Player::Text(player.Find("Income"))};
}

TEST_F(PaidItemsVisits, ImmortalAndTheTwoSubscriptionsShowOnTheMainScreenAtOnceAndAfterARestart)
{
    // The years left, no buff and the paper boy's salary; an immortal has no years left to show, and the
    // income subscription doubles the salary.
    const PremiumShown nothing{true, false, false, false, "100"};
    const PremiumShown lifeAndIncome{false, true, true, false, "200"};
    const PremiumShown all{false, true, true, true, "200"};
    {
        std::unique_ptr<Player> player = Continue("paid-01-main-nothing-bought");
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(MainScreen(*player), nothing);

        // The income subscription for ever and the life, in the store's lists.
        ASSERT_NO_FATAL_FAILURE(OpenStore(*player, 1));
        ASSERT_NO_FATAL_FAILURE(Buy(*player, "Income4", -100));
        ASSERT_NO_FATAL_FAILURE(Buy(*player, "Immortal", -100));
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "paid-02-store-bought"));
        ASSERT_NO_FATAL_FAILURE(BackToMain(*player));
        EXPECT_EQ(MainScreen(*player), lifeAndIncome);

        // The welfare boosts have no cell of their own in the store's lists: the welfare subscription is
        // bought through the play-through's store while the main screen is up.
        const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
        ASSERT_NE(game, nullptr);
        game->GetStore()->GetSceneContext()->GetStore()->Purchase("Welfare1");
        ASSERT_TRUE(player->StepUntil(
            [&] { return game->GetStore()->GetPremium()->IsActive("WelfareSubscription"); }, 400));
        ASSERT_NO_FATAL_FAILURE(WaitForThePurchasesEnd(*player));
        ASSERT_NO_FATAL_FAILURE(CloseOfferDialog(*player));
        EXPECT_EQ(MainScreen(*player), all) << "the screen that was up follows the purchase";
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "paid-03-main-bought"));
        player->Close();
    }

    std::unique_ptr<Player> player = Continue("paid-04-main-reopened");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(MainScreen(*player), all);
    player->Close();
}

TEST_F(PaidItemsVisits, FasterDaysShowTheSpeedUpButtonWhichMakesTheDaysTenTimesAsFastAlsoAfterARestart)
{
    {
        std::unique_ptr<Player> player = Continue("paid-10-main-no-speed-up");
        ASSERT_NE(player, nullptr);
        const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(GroupButton(*player, TimeStatus::SpeedUp), nullptr);
        EXPECT_FALSE(GroupButton(*player, TimeStatus::SpeedUp)->isVisible()) << "not bought";
        EXPECT_TRUE(Shown(*player, "ButtonDisable"));

        // The faster days sit above the daily tab's section.
        ASSERT_NO_FATAL_FAILURE(OpenStore(*player, 3));
        ASSERT_NO_FATAL_FAILURE(Buy(*player, "SpeedUpTime", 100));
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "paid-11-store-speed-up"));
        ASSERT_NO_FATAL_FAILURE(BackToMain(*player));
        // The button asks the processor the store screen bought through, which the premium status told.
        EXPECT_EQ(game->GetPause()->GetServices().purchases,
                  game->GetStore()->GetSceneContext()->GetPurchaseProcessor());
        EXPECT_TRUE(game->GetStore()->GetPremium()->IsActive("SpeedUpTime"));
        EXPECT_TRUE(SpeedUpOffered(*player)) << "bought: the button is shown and enabled";
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "paid-12-main-speed-up"));

        ASSERT_EQ(game->GetPause()->GetStatus(), TimeStatus::Play);
        const long long playing = DaysIn(*player, *game, 180);
        EXPECT_GE(playing, 2);
        EXPECT_LE(playing, 4) << "a day a second at play";
        ASSERT_TRUE(player->Tap(GroupButton(*player, TimeStatus::SpeedUp)));
        EXPECT_EQ(game->GetPause()->GetStatus(), TimeStatus::SpeedUp);
        EXPECT_FLOAT_EQ(game->GetExecutor()->GetInterval(), 0.1f);
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "paid-13-main-sped-up"));
        const long long fast = DaysIn(*player, *game, 180);
        EXPECT_GE(fast, 28);
        EXPECT_LE(fast, 31) << "ten days a second sped up";
        player->Close();
    }

    // The speed-up is not saved: the game opens at play, the button offered again.
    std::unique_ptr<Player> player = Continue("paid-14-main-reopened");
    ASSERT_NE(player, nullptr);
    const auto game = Velmora::Play::Testing::OpenPlayThrough(*player);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetPause()->GetStatus(), TimeStatus::Play);
    EXPECT_FLOAT_EQ(game->GetExecutor()->GetInterval(), 1.0f);
    EXPECT_TRUE(game->GetStore()->GetPremium()->IsActive("SpeedUpTime")) << "kept by the store's record";
    ASSERT_TRUE(player->StepUntil([&] { return SpeedUpOffered(*player); }, 240))
        << "after the restart the button is shown and enabled";
    ASSERT_TRUE(player->Tap(GroupButton(*player, TimeStatus::SpeedUp)));
    const long long fast = DaysIn(*player, *game, 180);
    EXPECT_GE(fast, 28);
    EXPECT_LE(fast, 31);
    player->Close();
}

} // namespace
