// The items screens played from a new game's main screen: each category opened and left by its back
// button, offers used at once, an item bought through its dialog, a job taken, a course started, a
// transport bought and sold back, the job pages' tabs, and a job whose timed offer opens its dialog at the
// main screen and is bought there. Headless only; the screens go to <build>/screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Application/ApplicationContext.h"
#include "game/Scene/ActivityIndicator.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/TextContext.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/ItemRows.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{

using Velmora::Play::Player;

using Velmora::Play::Testing::CollectShown;
using Velmora::Play::Testing::ItemNames;
using Velmora::Play::Testing::kInWindow;
using Velmora::Play::Testing::RowsSayingNothing;

// A saved game of a grown-up with money to spend, written as the game writes it; `career` may add
// to what the life has reached.
void SaveARichGame(const std::string& folder, const std::function<void(Velmora::Game::State&)>& career)
{
    Velmora::Play::Testing::WriteSavedGame(folder, "Rich Ray", Velmora::Date{4, 0, 2000},
                                           [&career](Velmora::Game::State& state)
                                           {
                                               // days before the month's end
                                               state.currentDate = Velmora::Date{27, 0, 2030};
                                               state.age = 30;
                                               state.balance = 50'000'000;
                                               if (career)
                                                   career(state);
                                           });
}

bool HasItemsLayouts()
{
    return std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) / "Scenes/ItemsScene/Layer.ksb");
}

class ItemsVisits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (kInWindow)
            GTEST_SKIP() << "played headless";
        if (!HasItemsLayouts())
            GTEST_SKIP() << "the bundle has no items layouts";
        if (Rich())
            SaveARichGame(save.path(), [this](Velmora::Game::State& state) { Career(state); });
        Velmora::Play::PlayerOptions options;
        options.bundle = VELMORA_BUNDLE_DIR;
        options.language = Language();
        options.saveFolder = save.path();
        // A saved game's visits share the continue visit's screen names: each kind of game has a folder.
        options.screens = std::string(VELMORA_SCREENS_DIR) + "/items";
        if (Rich())
            options.screens +=
                std::string("/") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        if (!options.language.empty())
            options.screens += "/" + options.language;
        player = Player::Start(GameScreens(), options);
        ASSERT_NE(player, nullptr);
        if (Rich())
        {
            ASSERT_TRUE(
                Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "items-rich-main"));
            return;
        }
        std::string date;
        ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 1));
    }

    // Whether the visit continues a saved game with money instead of starting a new one.
    virtual bool Rich() const { return false; }
    // What the rich game's life has reached besides its money.
    virtual void Career(Velmora::Game::State&) const {}
    // The language the phone prefers; empty: the player's own.
    virtual std::string Language() const { return {}; }

    // Opens a category from the main screen and waits for its list to slide in.
    void Open(const char* button)
    {
        // What the last purchase changed may have opened an alert (a new wish) over the screen.
        ASSERT_TRUE(Velmora::Play::CloseAlerts(*player)) << button;
        ASSERT_TRUE(player->Tap(button)) << button;
        // A timed offer that a skipped interstitial started can open over the main screen as it is
        // tapped: the player closes it and taps again.
        if (!player->WaitFor("ListPlacement", 180))
        {
            ASSERT_TRUE(Velmora::Play::CloseAlerts(*player)) << button;
            ASSERT_TRUE(player->Tap(button)) << button;
            ASSERT_TRUE(player->WaitFor("ListPlacement")) << button;
        }
        ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("Title"); }, 120)) << button;
        player->Step(60);
        // Every row the player sees says what its item does.
        for (const std::string& row : RowsSayingNothing(player->Find("ListPlacement"), ItemNames(*player)))
            ADD_FAILURE() << button << ": the row says nothing of what it does: " << row;
    }

    void Shot(const std::string& name)
    {
        const std::string path = Velmora::Play::Testing::CheckedScreenshot(*player, name);
        ASSERT_FALSE(path.empty()) << name;
        screens.push_back(path);
    }

    // How many tasks the activity indicator over the screens shows.
    int Indicated() const
    {
        Velmora::RootWidget* root = Velmora::Play::Testing::FindRoot(player->GetScene());
        const std::shared_ptr<Velmora::SceneContext> scenes =
            root != nullptr ? root->GetSceneContext() : nullptr;
        return scenes != nullptr ? scenes->activityIndicator->GetCount() : 0;
    }

    void BackToMain()
    {
        ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
        ASSERT_TRUE(player->Tap("BackButton"));
        ASSERT_TRUE(player->StepUntil([&] { return player->Find("ListPlacement") == nullptr; }, 240));
        ASSERT_TRUE(player->WaitFor(kMainSceneNode));
    }

    std::vector<kiln::Node*> Shown(std::string_view name) const
    {
        std::vector<kiln::Node*> found;
        CollectShown(player->GetScene(), name, &found);
        return found;
    }

    // The shown row whose title reads `title`; null when none does.
    kiln::Node* RowTitled(const std::string& title) const
    {
        for (kiln::Node* row : Shown("Content"))
            if (Player::Text(row->getChildByName("Title")) == title)
                return row;
        return nullptr;
    }

    kiln::testing::TempFolder save;
    std::unique_ptr<Player> player;
    std::vector<std::string> screens;
};

// Opens the row's dialog and lets it grow; what it says the item does (an investment: its income) names a
// figure of the game.
void OpenDialog(Player& player, kiln::Node* row)
{
    ASSERT_TRUE(player.Tap(row));
    ASSERT_TRUE(player.WaitFor("ItemDialog", 120));
    player.Step(60);
    const std::string silent = Velmora::Play::Testing::DialogSayingNothing(player, ItemNames(player));
    EXPECT_TRUE(silent.empty()) << "the dialog of " << silent;
}

// Accepts the open dialog and waits for it to go.
void AcceptDialog(Player& player)
{
    ASSERT_TRUE(player.Tap(player.Find("AcceptButton", "ItemDialog")));
    ASSERT_TRUE(player.StepUntil([&] { return player.Find("ItemDialog") == nullptr; }, 240));
    player.Step(30);
}

void AcceptRow(Player& player, kiln::Node* row)
{
    OpenDialog(player, row);
    AcceptDialog(player);
}

TEST_F(ItemsVisits, EveryCategoryOpensFromTheMainScreenAndItsBackButtonReturns)
{
    const std::vector<std::pair<const char*, const char*>> categories = {
        {"FoodSceneButton", "items-food"},           {"HealthSceneButton", "items-health"},
        {"HappinessSceneButton", "items-happiness"}, {"MaritalSceneButton", "items-marital"},
        {"TransportSceneButton", "items-transport"}, {"AccommodationSceneButton", "items-accommodation"},
        {"EducationSceneButton", "items-education"}, {"JobSceneButton", "items-job"},
        {"ClothesSceneButton", "items-clothes"},
    };
    for (const auto& [button, name] : categories)
    {
        SCOPED_TRACE(button);
        Open(button);
        EXPECT_FALSE(Player::Text(player->Find("Title")).empty());
        EXPECT_NE(player->Find("Content"), nullptr) << "the list shows rows";
        Shot(name);
        BackToMain();
    }
}

// The first number of a text: the percent of a welfare title.
int NumberIn(const std::string& text)
{
    const std::size_t digit = text.find_first_of("0123456789");
    int number = 0;
    for (std::size_t i = digit; i != std::string::npos && i < text.size() && std::isdigit(text[i]) != 0; ++i)
        number = number * 10 + (text[i] - '0');
    return number;
}

// Every shown text under the node, depth first in drawing order.
void CollectShownTexts(kiln::Node* node, std::vector<std::string>* texts)
{
    if (node == nullptr || !node->isVisible())
        return;
    if (std::string text = Player::Text(node); !text.empty())
        texts->push_back(std::move(text));
    for (kiln::Node* child : node->getChildren())
        CollectShownTexts(child, texts);
}

TEST_F(ItemsVisits, OnlyTheWelfareRowsShowABuff)
{
    // Only health and happiness offers raise a parameter: a row of anything else shows no buff.
    for (const char* button :
         {"FoodSceneButton", "AccommodationSceneButton", "ClothesSceneButton", "TransportSceneButton",
          "EducationSceneButton", "JobSceneButton", "MaritalSceneButton"})
    {
        SCOPED_TRACE(button);
        Open(button);
        ASSERT_FALSE(Shown("Content").empty());
        EXPECT_TRUE(Shown("BuffValue").empty());
        std::vector<std::string> texts;
        CollectShownTexts(player->Find("ListPlacement"), &texts);
        for (const std::string& text : texts)
            EXPECT_EQ(text.find('%'), std::string::npos) << text;
        BackToMain();
    }
    Open("HealthSceneButton");
    const std::vector<kiln::Node*> buffs = Shown("BuffValue");
    ASSERT_FALSE(buffs.empty()) << "a health offer shows what it adds";
    for (kiln::Node* buff : buffs)
        EXPECT_GT(NumberIn(Player::Text(buff)), 0) << Player::Text(buff);
}

// The node's box in the scene.
kiln::Rect WorldBox(const kiln::Node* node)
{
    const kiln::Vec2 low = node->convertToWorldSpace(kiln::Vec2::ZERO);
    const kiln::Vec2 high = node->convertToWorldSpace(kiln::Vec2(node->getContentSize()));
    return kiln::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

TEST_F(ItemsVisits, TheBuyDialogSaysWhatAMonthlyPriceIsPaidForAndKeepsNoRoomForRequirementsItHasNot)
{
    Open("AccommodationSceneButton");
    const std::vector<kiln::Node*> rows = Shown("Content");
    ASSERT_GE(rows.size(), 3u);
    // The first home after the investments asks for nothing and costs by the month.
    OpenDialog(*player, rows[2]);
    Shot("items-home-dialog-no-requirements");
    kiln::Node* price = player->Find("Price", "ItemDialog");
    kiln::Node* unit = player->Find("PriceUnit", "ItemDialog");
    ASSERT_NE(price, nullptr);
    ASSERT_NE(unit, nullptr);
    const std::string amount = Player::Text(price);
    ASSERT_FALSE(amount.empty());
    EXPECT_EQ(amount.back(), '/') << amount;
    EXPECT_TRUE(unit->isVisible()) << "a monthly price names its month";
    EXPECT_EQ(Player::Text(unit), "month");
    EXPECT_GE(WorldBox(unit).getMinX(), WorldBox(price).getMaxX()) << "the month follows the amount";
    std::vector<kiln::Node*> titles;
    CollectShown(player->Find("ItemDialog"), "RequirementsTitle", &titles);
    EXPECT_TRUE(titles.empty()) << "no requirements, no heading for them";
    // The buttons follow the price: no empty area between them.
    const kiln::Rect pricing = WorldBox(player->Find("Pricing", "ItemDialog"));
    const kiln::Rect buttons = WorldBox(player->Find("Buttons", "ItemDialog"));
    EXPECT_LT(pricing.getMinY() - buttons.getMaxY(), pricing.size.height);
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "ItemDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("ItemDialog") == nullptr; }, 240));

    // A job's dialog names its income's month and lists what the job asks for under its heading.
    BackToMain();
    Open("JobSceneButton");
    const std::vector<kiln::Node*> jobs = Shown("Content");
    ASSERT_GE(jobs.size(), 3u);
    OpenDialog(*player, jobs[2]);
    EXPECT_EQ(Player::Text(player->Find("PriceUnit", "ItemDialog")), "month");
    titles.clear();
    CollectShown(player->Find("ItemDialog"), "RequirementsTitle", &titles);
    EXPECT_EQ(titles.size(), 1u);
    EXPECT_FALSE(Shown("Requirement").empty());
}

TEST_F(ItemsVisits, AHealthOfferIsUsedAtOnceWithoutADialogAndCoolsDown)
{
    Open("HealthSceneButton");
    const std::string before = Player::Text(player->Find("Title"));
    const std::vector<kiln::Node*> offers = Shown("Content");
    ASSERT_GE(offers.size(), 3u);
    ASSERT_TRUE(player->Tap(offers[1]));
    player->Step(90);
    EXPECT_EQ(player->Find("ItemDialog"), nullptr) << "an offer opens no dialog";
    EXPECT_NE(before.find('%'), std::string::npos) << "the title shows the health: " << before;
    EXPECT_FALSE(Shown("CooldownValue").empty()) << "the used offer cools down";
    Shot("items-health-used");
}

TEST_F(ItemsVisits, AFoodBoughtThroughItsDialogIsOwnedAndItsCostJoinsTheExpenses)
{
    const std::string expenses = Player::Text(player->Find("Expenses"));
    const std::string balance = Player::Text(player->Find("Balance"));
    EXPECT_TRUE(Shown("OwnedFood").empty()) << "a new life has no food";
    Open("FoodSceneButton");
    const std::vector<kiln::Node*> rows = Shown("Content");
    // Two investment rows come first, then the foods; the second food is paid by the month only.
    ASSERT_GE(rows.size(), 4u);
    const kiln::Rect row = rows[3]->getBoundingBox();
    ASSERT_TRUE(player->Tap(rows[3]));
    ASSERT_TRUE(player->WaitFor("ItemDialog", 120));
    // The dialog's panel grows out of the row and stands in for it while it is open.
    kiln::Node* grown = player->Find("Expandable", "ItemDialog");
    ASSERT_NE(grown, nullptr);
    player->Step(2);
    const float early = grown->getContentSize().height;
    player->Step(60);
    EXPECT_FALSE(rows[3]->isVisible()) << "the panel stands in for its row";
    EXPECT_LT(early, grown->getContentSize().height) << "the panel grows from the row's size";
    EXPECT_GT(grown->getContentSize().height, row.size.height);
    Shot("items-dialog");
    EXPECT_FALSE(Player::Text(player->Find("Title", "ItemDialog")).empty());
    AcceptDialog(*player);
    EXPECT_TRUE(rows[3]->isVisible()) << "the row is back once the dialog has gone";
    EXPECT_FALSE(Shown("ActiveLabel").empty()) << "the bought food shows as owned";
    Shot("items-food-bought");
    BackToMain();
    EXPECT_NE(Player::Text(player->Find("Expenses")), expenses) << "the food's monthly cost is an expense";
    EXPECT_EQ(Player::Text(player->Find("Balance")), balance) << "nothing is paid until the month ends";
    EXPECT_FALSE(Shown("OwnedFood").empty()) << "the main screen's food slot shows the food";
    EXPECT_TRUE(Shown("EmptyFood").empty());
}

TEST_F(ItemsVisits, TheJobPagesShowTabsAndALockedJobsDialogListsItsUnmetRequirement)
{
    Open("JobSceneButton");
    kiln::Node* buttons = player->Find("Buttons");
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->getChildren().size(), 7u) << "seven page tabs";
    const std::vector<kiln::Node*> rows = Shown("Content");
    ASSERT_GE(rows.size(), 3u) << "the first page lists its jobs";
    // A new life has no home: the first job, which needs one, is locked.
    OpenDialog(*player, rows[2]);
    Shot("items-job-locked-dialog");
    const std::vector<kiln::Node*> lines = Shown("Requirement");
    ASSERT_FALSE(lines.empty()) << "the dialog lists the job's requirements";
    EXPECT_FALSE(Player::Text(player->Find("Label", "Requirement")).empty());
    EXPECT_NE(player->Find("Missing", "Requirement"), nullptr) << "the unmet requirement is marked";
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "ItemDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("ItemDialog") == nullptr; }, 240));
    BackToMain();
}

class RichItemsVisits : public ItemsVisits
{
protected:
    bool Rich() const override { return true; }
};

class WornItemsVisits : public ItemsVisits
{
protected:
    bool Rich() const override { return true; }
    void Career(Velmora::Game::State& state) const override { state.health = 40.0; }
};

TEST_F(WornItemsVisits, AHealthOfferRaisesTheHealthTheTitleCountsTo)
{
    Open("HealthSceneButton");
    const std::string before = Player::Text(player->Find("Title"));
    EXPECT_LE(NumberIn(before), 45) << "a worn life: " << before;
    const std::vector<kiln::Node*> offers = Shown("Content");
    ASSERT_GE(offers.size(), 3u);
    // The first paired offer, after the video offer that stands alone.
    ASSERT_TRUE(player->Tap(offers[1]));
    player->Step(90);
    EXPECT_EQ(player->Find("ItemDialog"), nullptr) << "an offer opens no dialog";
    const std::string after = Player::Text(player->Find("Title"));
    EXPECT_GT(NumberIn(after), NumberIn(before)) << before << " -> " << after;
    Shot("items-health-raised");
    BackToMain();
}

TEST_F(WornItemsVisits, TheVideoOfferPlaysItsVideoAndRaisesTheHealth)
{
    Open("HealthSceneButton");
    const std::string before = Player::Text(player->Find("Title"));
    const std::vector<kiln::Node*> offers = Shown("Content");
    ASSERT_GE(offers.size(), 3u);
    Shot("items-health-video-offer");
    // The offer that stands alone is paid by a video.
    ASSERT_TRUE(player->Tap(offers[0]));
    ASSERT_TRUE(player->WaitFor("AdCard", 60)) << "the video plays";
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("AdCard") == nullptr; }, 400));
    player->Step(90);
    const std::string after = Player::Text(player->Find("Title"));
    EXPECT_GT(NumberIn(after), NumberIn(before)) << before << " -> " << after;
}

TEST_F(RichItemsVisits, ACourseStartedRunsAsDaysPassAndItsFeeIsAnExpense)
{
    const std::string expenses = Player::Text(player->Find("Expenses"));
    Open("EducationSceneButton");
    const std::vector<kiln::Node*> rows = Shown("Content");
    ASSERT_GE(rows.size(), 3u);
    AcceptRow(*player, rows[2]);
    ASSERT_EQ(Shown("CourseSpeedUp").size(), 1u) << "the course started is studied, and can be sped up";
    const std::string months = Player::Text(player->Find("ProgressValue"));
    EXPECT_FALSE(months.empty());
    Shot("items-education-started");
    BackToMain();
    EXPECT_NE(Player::Text(player->Find("Expenses")), expenses) << "the course's fee is an expense";
    // A month ends within 31 days: a month of the course is done.
    Open("EducationSceneButton");
    const bool ran =
        player->StepUntil([&] { return Player::Text(player->Find("ProgressValue")) != months; }, 32 * 60);
    Shot("items-education-a-month-later");
    EXPECT_TRUE(ran) << "the months left count down: still " << months;
}

// A course in its last month: two of the first course's three months are done.
class LastMonthItemsVisits : public ItemsVisits
{
protected:
    bool Rich() const override { return true; }
    void Career(Velmora::Game::State& state) const override
    {
        // Early in the month, so that no month ends before the visit holds the days.
        state.currentDate = Velmora::Date{5, 0, 2030};
        state.items.push_back("Education1");
        state.experience.emplace_back("Education1", 2);
    }
};

// The speed-up's video finishes a course in its last month: the course graduates, and the dialog that
// follows says so rather than that the course goes on.
TEST_F(LastMonthItemsVisits, ACourseSpedUpInItsLastMonthGraduatesAndItsDialogSaysSo)
{
    const Velmora::Play::Testing::StillDays still(*player);
    ASSERT_TRUE(still.Holds());
    Open("EducationSceneButton");
    // The life's first wish may open as the list slides in.
    ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
    const std::vector<kiln::Node*> speedUps = Shown("CourseSpeedUp");
    ASSERT_EQ(speedUps.size(), 1u) << "the course in progress can be sped up";
    ASSERT_TRUE(player->Tap(speedUps.front()));
    ASSERT_TRUE(player->WaitFor("AdCard", 120)) << "the video plays";
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("AdCard") == nullptr; }, 400));
    ASSERT_TRUE(player->WaitFor("SpeedUpDialog", 120));
    player->Step(30);
    const std::string message = Player::Text(player->Find("MessageText", "SpeedUpDialog"));
    EXPECT_NE(message.find("graduated"), std::string::npos)
        << "a last month done ends the course: " << message;
    EXPECT_EQ(message.find("further along"), std::string::npos) << message;
    Shot("items-education-sped-up-last-month");
    ASSERT_TRUE(player->Tap(player->Find("OkButton", "SpeedUpDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("SpeedUpDialog") == nullptr; }, 240));
    player->Step(30);
    EXPECT_TRUE(Shown("CourseSpeedUp").empty()) << "nothing is left to speed up";
    std::vector<kiln::Node*> graduated;
    for (kiln::Node* label : Shown("ActiveLabel"))
        if (Player::Text(label) == "Graduated")
            graduated.push_back(label);
    EXPECT_EQ(graduated.size(), 1u) << "the course graduated";
}

// A dishwasher, the job after the first.
class PromotedItemsVisits : public ItemsVisits
{
protected:
    bool Rich() const override { return true; }
    void Career(Velmora::Game::State& state) const override { state.items.push_back("Job1.2"); }
};

// The job left for the current one ranks below it and cannot be taken again: its row says it is not open
// now, as the next job's does while its requirements are missing, not that it will open later.
TEST_F(PromotedItemsVisits, TheJobLeftBehindIsNotOpenNowRatherThanNotOpenYet)
{
    Open("JobSceneButton");
    ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
    // The page opens at the current job: the one before it lies above.
    for (int swipe = 0; swipe < 4 && RowTitled("PAPER BOY") == nullptr; ++swipe)
    {
        ASSERT_TRUE(player->Drag(player->Find("PageView"), 300, 20));
        player->Step(90);
    }
    Shot("items-job-left-behind");
    kiln::Node* left = RowTitled("PAPER BOY");
    ASSERT_NE(left, nullptr) << "the first page lists the job left behind";
    std::vector<kiln::Node*> labels;
    CollectShown(left, "NotAvaliableLabel", &labels);
    ASSERT_EQ(labels.size(), 1u) << "the job left behind cannot be taken";
    EXPECT_EQ(Player::Text(labels.front()), "Not open now");
}

TEST_F(RichItemsVisits, APremiumInvestmentIsSoldInTheStoreAndThenShowsAsOwned)
{
    Open("AccommodationSceneButton");
    std::vector<kiln::Node*> rows = Shown("Content");
    ASSERT_GE(rows.size(), 3u);
    // The list's first row is its premium investment, which the store sells: the row leads there.
    kiln::Node* premium = rows[0];
    std::vector<kiln::Node*> way;
    CollectShown(premium, "StoreButton", &way);
    ASSERT_EQ(way.size(), 1u);
    std::vector<kiln::Node*> owned;
    CollectShown(premium, "ActiveLabel", &owned);
    EXPECT_TRUE(owned.empty());
    // Its words say what it is, not its name again.
    std::string title = Player::Text(premium->getChildByName("Title"));
    std::string words = Player::Text(premium->getChildByName("Description"));
    ASSERT_FALSE(title.empty());
    for (std::string* text : {&title, &words})
        for (char& c : *text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(words.find(title), std::string::npos) << words;
    const std::string income = Player::Text(player->Find("Income"));
    // A tap on the card itself gives nothing away.
    ASSERT_TRUE(player->Tap(premium));
    player->Step(60);
    EXPECT_EQ(player->Find("ItemDialog"), nullptr);
    // The investment beside it, bought with coins, opens its dialog, which says what it costs and brings in.
    OpenDialog(*player, rows[1]);
    Shot("items-investment-dialog");
    const std::string earns = Player::Text(player->Find("Income", "ItemDialog"));
    EXPECT_FALSE(earns.empty());
    EXPECT_EQ(earns.front(), '+') << "the dialog says what it brings in: " << earns;
    std::vector<kiln::Node*> price;
    CollectShown(player->Find("ItemDialog"), "Pricing", &price);
    EXPECT_EQ(price.size(), 1u) << "an investment bought with coins shows its price";
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "ItemDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("ItemDialog") == nullptr; }, 240));

    ASSERT_TRUE(player->Tap(way.front()));
    ASSERT_TRUE(player->WaitFor("TabBar"));
    const std::string cell = "StoreInvestPremium3";
    ASSERT_TRUE(player->StepUntil([&] { return !Player::Text(player->Find("PriceLabel", cell)).empty(); }))
        << "the store opens at its investments, priced";
    player->Step(30);
    EXPECT_TRUE(player->OnScreen(cell));
    Shot("items-premium-investment-store");
    ASSERT_TRUE(player->Tap(player->Find("PurchaseButton", cell)));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("OwnedLabel", cell) != nullptr; }, 240));
    // The purchase is finished once it is saved; the indicator over the store stays two seconds more.
    ASSERT_TRUE(player->StepUntil([&] { return Indicated() == 0; }, 240));
    player->PassSeconds(3);
    ASSERT_TRUE(player->Tap(player->Find("BackButton", "StoreScene")));
    ASSERT_TRUE(player->StepUntil([&] { return !player->OnScreen("TabBar"); }, 240));

    rows = Shown("Content");
    ASSERT_FALSE(rows.empty());
    CollectShown(rows.front(), "ActiveLabel", &owned);
    EXPECT_EQ(owned.size(), 1u) << "the row says it is held";
    way.clear();
    CollectShown(rows.front(), "StoreButton", &way);
    EXPECT_TRUE(way.empty()) << "and offers it no more";
    Shot("items-premium-investment-owned");
    BackToMain();
    EXPECT_NE(Player::Text(player->Find("Income")), income) << "its income joins the month's";
}

TEST_F(RichItemsVisits, ATransportIsBoughtThenSoldBack)
{
    Open("TransportSceneButton");
    const std::vector<kiln::Node*> rows = Shown("Content");
    ASSERT_GE(rows.size(), 4u);
    // Two transports bought: the later one is ridden, the first one can be sold back.
    AcceptRow(*player, rows[0]);
    AcceptRow(*player, rows[1]);
    const std::vector<kiln::Node*> sale = Shown("SellButton");
    ASSERT_EQ(sale.size(), 1u) << "an owned transport offers its sale";
    EXPECT_FALSE(Player::Text(player->Find("Refund", "SellButton")).empty());
    Shot("items-transport-bought");
    ASSERT_TRUE(player->Tap(sale.front()));
    player->Step(30);
    EXPECT_TRUE(Shown("SellButton").empty()) << "sold back";
    EXPECT_FALSE(Shown("Buy").empty()) << "and on sale again";
    Shot("items-transport-sold");
}

TEST_F(ItemsVisits, TheJobTabsShowTheOpenPageAndLockTheLaterOnes)
{
    Open("JobSceneButton");
    kiln::Node* buttons = player->Find("Buttons");
    ASSERT_NE(buttons, nullptr);
    std::vector<bool> locked;
    for (kiln::Node* tab : buttons->getChildren())
    {
        std::vector<kiln::Node*> padlock, complete, veil;
        CollectShown(tab, "Padlock", &padlock);
        CollectShown(tab, "Complete", &complete);
        CollectShown(tab, "Veil", &veil);
        locked.push_back(!padlock.empty());
        EXPECT_EQ(veil.empty(), padlock.empty()) << "a locked tab is greyed over its page's icon";
        EXPECT_TRUE(complete.empty()) << "a new life has finished no page";
    }
    EXPECT_EQ(locked, (std::vector<bool>{false, true, true, true, true, true, true}));
    // Every tab, open or locked, shows a picture of its own within it.
    std::set<std::pair<float, float>> pictures;
    for (std::size_t i = 0; i < buttons->getChildren().size(); ++i)
    {
        kiln::Node* tab = buttons->getChildren().at(i);
        const kiln::Rect box(kiln::Vec2::ZERO, tab->getContentSize());
        std::vector<kiln::Node*> icons;
        CollectShown(tab, "Icon", &icons);
        const kiln::Sprite* shown = nullptr;
        for (const kiln::Node* child : icons)
            if (const auto* sprite = dynamic_cast<const kiln::Sprite*>(child);
                sprite != nullptr && sprite->getTexture() != nullptr &&
                box.containsPoint(sprite->getPosition()))
                shown = sprite;
        ASSERT_NE(shown, nullptr) << "no picture within tab " << i;
        pictures.insert({shown->getTextureRect().origin.x, shown->getTextureRect().origin.y});
    }
    EXPECT_EQ(pictures.size(), buttons->getChildren().size()) << "each tab's picture is its own";
    // A locked tab does not switch: the open page's title stays.
    const std::string title = Player::Text(player->Find("SectionTitle"));
    ASSERT_TRUE(player->Tap(buttons->getChildren().at(3)));
    player->Step(30);
    EXPECT_EQ(Player::Text(player->Find("SectionTitle")), title);
}

TEST_F(ItemsVisits, AJobPageSwipedToIsTheOneItsTabAndTitleShowAndTheFirstTabTurnsBack)
{
    Open("JobSceneButton");
    kiln::Node* buttons = player->Find("Buttons");
    ASSERT_NE(buttons, nullptr);
    const std::string first = Player::Text(player->Find("SectionTitle"));
    ASSERT_TRUE(player->Drag(player->Find("PageView"), -300.0, 0.0, 12));
    player->Step(90);
    const std::string second = Player::Text(player->Find("SectionTitle"));
    EXPECT_NE(second, first) << "the title names the page swiped to";
    std::vector<kiln::Node*> chosen;
    CollectShown(buttons->getChildren().at(1), "Chosen", &chosen);
    EXPECT_EQ(chosen.size(), 1u) << "the second tab is the selected one";
    Shot("items-job-swiped");
    ASSERT_TRUE(player->Tap(buttons->getChildren().at(0)));
    player->Step(30);
    EXPECT_EQ(Player::Text(player->Find("SectionTitle")), first) << "the first tab turns back";
}

TEST_F(RichItemsVisits, AHomeBoughtOpensTheFirstJobWhichIsTakenAndPays)
{
    const std::string income = Player::Text(player->Find("Income"));
    Open("AccommodationSceneButton");
    std::vector<kiln::Node*> rows = Shown("Content");
    ASSERT_GE(rows.size(), 3u);
    // The first home after the investments: its dialog shows what it needs, each met.
    OpenDialog(*player, rows[2]);
    Shot("items-home-dialog");
    EXPECT_EQ(player->Find("Missing", "ItemDialog"), nullptr) << "a rich grown-up meets every requirement";
    AcceptDialog(*player);
    EXPECT_FALSE(Shown("ActiveLabel").empty()) << "the home is owned";
    BackToMain();

    // The first job asks for a home only.
    Open("JobSceneButton");
    kiln::Node* first = RowTitled("PAPER BOY");
    ASSERT_NE(first, nullptr);
    OpenDialog(*player, first);
    Shot("items-job-dialog-with-home");
    EXPECT_EQ(player->Find("Missing", "ItemDialog"), nullptr) << "the home meets the job's requirement";
    AcceptDialog(*player);
    EXPECT_FALSE(Shown("ActiveLabel").empty()) << "the job taken is the current one";
    Shot("items-job-taken");
    BackToMain();
    EXPECT_NE(Player::Text(player->Find("Income")), income) << "the job's salary is an income";
}

class TopOfCareerItemsVisits : public ItemsVisits
{
protected:
    bool Rich() const override { return true; }
    void Career(Velmora::Game::State& state) const override { state.items.push_back("Job7.9"); }
};

// The titles of the shown job rows, in drawing order.
std::vector<std::string> RowTitles(const std::vector<kiln::Node*>& rows)
{
    std::vector<std::string> titles;
    for (kiln::Node* row : rows)
        if (const std::string title = Player::Text(row->getChildByName("Title")); !title.empty())
            titles.push_back(title);
    return titles;
}

TEST_F(TopOfCareerItemsVisits, AtTheTopOfTheLadderEveryJobPageIsCompleteAndOpensItsOwnJobs)
{
    Open("JobSceneButton");
    kiln::Node* buttons = player->Find("Buttons");
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->getChildren().size(), 7u);
    std::set<std::vector<std::string>> pages;
    for (std::size_t page = 0; page < 7; ++page)
    {
        kiln::Node* tab = buttons->getChildren().at(page);
        std::vector<kiln::Node*> complete;
        CollectShown(tab, "Complete", &complete);
        EXPECT_FALSE(complete.empty()) << "page " << page + 1 << " is finished";
        // The top job asks for more than this life has: its warning may come up over the list.
        ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
        ASSERT_TRUE(player->Tap(tab)) << "page " << page + 1;
        player->Step(60);
        const std::vector<std::string> titles = RowTitles(Shown("Content"));
        EXPECT_FALSE(titles.empty()) << "page " << page + 1 << " lists its jobs";
        pages.insert(titles);
        Shot("items-job-page-" + std::to_string(page + 1));
    }
    EXPECT_EQ(pages.size(), 7u) << "each tab shows a page of its own";
    BackToMain();
}

// A designer of three years with what the accountant's job asks for: the home, the car, the food, the
// partner, the clothes and the schooling of its levels.
class JobOfferItemsVisits : public ItemsVisits
{
protected:
    bool Rich() const override { return true; }
    void Career(Velmora::Game::State& state) const override
    {
        for (const char* item : {"Marital2", "Transport4", "Food5", "Accommodation4", "Clothes4", "Job3.3"})
            state.items.push_back(item);
        // A course is done once its months of experience reach its length.
        for (const char* course :
             {"Education1", "Education2", "Education3", "Education4", "Education5", "Education6"})
        {
            state.items.push_back(course);
            state.experience.emplace_back(course, 60);
        }
        state.experience.emplace_back("Job3.3", 36);
    }
};

TEST_F(JobOfferItemsVisits, TakingTheAccountantsJobStartsItsOfferWhoseDialogOpensAtTheMainScreenAndIsBought)
{
    EXPECT_EQ(player->Find("OfferButton"), nullptr) << "no offer runs yet";
    Open("JobSceneButton");
    kiln::Node* buttons = player->Find("Buttons");
    ASSERT_NE(buttons, nullptr);
    ASSERT_TRUE(player->Tap(buttons->getChildren().at(2)));
    player->Step(60);
    kiln::Node* accountant = RowTitled("ACCOUNTANT");
    ASSERT_NE(accountant, nullptr) << "the third page lists the accountant";
    OpenDialog(*player, accountant);
    Shot("items-job-dialog-eight-requirements");
    EXPECT_EQ(player->Find("Missing", "ItemDialog"), nullptr) << "the designer meets every requirement";
    AcceptDialog(*player);
    Shot("offers-job-taken");
    // The new job brings a wish, then the reminders' question, declined.
    ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
    ASSERT_TRUE(player->WaitFor("ConfirmDialog", 240));
    ASSERT_TRUE(player->Tap(player->Find("CancelButton", "ConfirmDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("ConfirmDialog") == nullptr; }, 120));
    BackToMain();

    // Arriving at the main screen, the new job asks first whether the game is liked: not really, and
    // no word to the developers.
    ASSERT_TRUE(player->WaitFor("RateLikePanel", 240));
    player->Step(40);
    ASSERT_TRUE(player->Tap(player->Find("ButtonNo", "RateLikePanel")));
    for (int panel = 0; panel < 4; ++panel)
    {
        player->Step(40);
        if (kiln::Node* contact = player->Find("RateContactDialogPanel"))
            ASSERT_TRUE(player->Tap(QethGames::Kiln::FindNode(contact, "ButtonNo")));
        else if (kiln::Node* end = player->Find("RateEndDialogPanel"))
            ASSERT_TRUE(player->Tap(QethGames::Kiln::FindNode(end, "ButtonYes")));
        else
            break;
    }
    // Then the offer the new job started shows its dialog.
    EXPECT_NE(player->Find("OfferButton"), nullptr) << "the offer runs";
    ASSERT_TRUE(player->WaitFor("OfferDialog", 600));
    player->Step(30);
    EXPECT_FALSE(Player::Text(player->Find("TitleLabel", "OfferDialog")).empty());
    EXPECT_FALSE(Player::Text(player->Find("TimeLabel", "OfferDialog")).empty()) << "its countdown";
    Shot("offers-job-dialog");
    kiln::Node* accept = player->Find("ButtonAccept", "OfferDialog");
    ASSERT_NE(accept, nullptr);
    const std::string coins = Player::Text(player->Find("Balance"));
    ASSERT_TRUE(player->Tap(player->Find("ActivateButton", "ButtonAccept")));
    ASSERT_TRUE(player->StepUntil([&] { return Player::Text(player->Find("Balance")) != coins; }, 600))
        << "the coins it sells reach the balance";
    Shot("offers-job-bought");
    // Closed once the purchase's indicator has gone and the screen takes touches again.
    for (int press = 0; press < 5 && player->Find("OfferDialog") != nullptr; ++press)
    {
        player->Step(60);
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "OfferDialog")));
        (void)player->StepUntil([&] { return player->Find("OfferDialog") == nullptr; }, 120);
    }
    ASSERT_EQ(player->Find("OfferDialog"), nullptr);
    player->Close();
    EXPECT_EQ(Velmora::Play::Testing::SavedOfferTime(save.path(), Velmora::Offers::OfferName::Offer4), 0.0)
        << "bought, the offer has ended (it may come again)";
}

// The bottom of the node in the scene.
float WorldBottom(const kiln::Node* node)
{
    return node->convertToWorldSpace(kiln::Vec2::ZERO).y;
}

float WorldTop(const kiln::Node* node)
{
    return node->convertToWorldSpace(kiln::Vec2(0, node->getContentSize().height)).y;
}

TEST_F(TopOfCareerItemsVisits, TheLastPagesCarRowScrollsWhollyAboveTheBannerAndIsTakenIntoTheGarage)
{
    Open("JobSceneButton");
    kiln::Node* buttons = player->Find("Buttons");
    ASSERT_NE(buttons, nullptr);
    ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
    ASSERT_TRUE(player->Tap(buttons->getChildren().at(6)));
    player->Step(60);

    // The top job's car closes the last page: swiped up until the whole row is in view.
    const auto rowInView = [&]
    {
        const kiln::Node* row = player->Find("Content", "GarageItem");
        const kiln::Node* pages = player->Find("PageView");
        const kiln::Node* strip = player->Find("AdBannerStrip");
        return row != nullptr && pages != nullptr && WorldTop(row) <= WorldTop(pages) &&
               WorldBottom(row) >= (strip != nullptr ? WorldTop(strip) : 0.0f);
    };
    for (int swipe = 0; swipe < 8 && !rowInView(); ++swipe)
    {
        ASSERT_TRUE(player->Drag(player->Find("PageView"), -300, 20));
        player->Step(90);
    }
    Shot("items-job-garage-row");
    ASSERT_TRUE(rowInView()) << "the car's row lies wholly between the page's top and the banner";
    kiln::Node* take = player->Find("AvailableStateButton", "GarageItem");
    ASSERT_NE(take, nullptr) << "a car never taken whose job is held offers its take button";
    EXPECT_EQ(player->Find("Closed", "GarageItem"), nullptr) << "the row plays its reached state";

    ASSERT_TRUE(player->Tap(take));
    player->Step(60);
    Shot("items-job-garage-row-taken");
    EXPECT_EQ(player->Find("AvailableStateButton", "GarageItem"), nullptr) << "taken once";
    EXPECT_NE(player->Find("Owned", "GarageItem"), nullptr) << "the car is in the garage";
}

} // namespace

namespace
{

// A paper boy of long standing, whose next job is open.
class SeasonedItemsVisits : public ItemsVisits
{
protected:
    bool Rich() const override { return true; }
    void Career(Velmora::Game::State& state) const override
    {
        for (const char* item : {"Accommodation1", "Food1", "Clothes1", "Job1.1"})
            state.items.push_back(item);
        state.experience.emplace_back("Job1.1", 120);
    }
};

TEST_F(SeasonedItemsVisits, TheJobPagesOpenAtTheNextJobWithTheCurrentOneInView)
{
    Open("JobSceneButton");
    Shot("items-job-next-open");
    kiln::Node* current = RowTitled("PAPER BOY");
    ASSERT_NE(current, nullptr);
    const kiln::Rect pages = WorldBox(player->Find("PageView"));
    EXPECT_LE(WorldBox(current).getMaxY(), pages.getMaxY()) << "the current job is in view";
    kiln::Node* next = RowTitled("DISHWASHER");
    ASSERT_NE(next, nullptr);
    EXPECT_LE(WorldBox(next).getMaxY(), pages.getMaxY());
}

// Every shown sprite under the node that shows the kit's empty-slot mark, the grey "+" of a missing picture.
std::vector<kiln::Node*> EmptySlots(kiln::Node* node)
{
    std::vector<kiln::Node*> found;
    kiln::SpriteFrame* empty = kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName("EmptySlot.png");
    const std::function<void(kiln::Node*)> walk = [&](kiln::Node* at)
    {
        if (at == nullptr || !at->isVisible())
            return;
        if (auto* sprite = dynamic_cast<kiln::Sprite*>(at);
            sprite != nullptr && empty != nullptr && sprite->isFrameDisplayed(empty))
            found.push_back(at);
        for (kiln::Node* child : at->getChildren())
            walk(child);
    };
    walk(node);
    return found;
}

TEST_F(SeasonedItemsVisits, LockedTabsAndACarOutOfReachShowAPadlockAndSayWhatIsMissing)
{
    Open("JobSceneButton");
    kiln::Node* buttons = player->Find("Buttons");
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(EmptySlots(buttons).empty()) << "every tab shows a picture of its own";
    std::vector<kiln::Node*> padlocks;
    CollectShown(buttons, "Padlock", &padlocks);
    EXPECT_EQ(padlocks.size(), 6u);

    // The car of the next job, not reached yet: the take button stays, disabled, beside the words.
    kiln::Node* car = player->Find("GarageItem");
    ASSERT_NE(car, nullptr);
    kiln::Node* closed = player->Find("Closed", "GarageItem");
    kiln::Node* take = player->Find("AvailableStateButton", "GarageItem");
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(take, nullptr);
    ASSERT_TRUE(closed->isVisible());
    ASSERT_TRUE(take->isVisible());
    EXPECT_EQ(Player::Text(closed), "Reach the job first");
    const kiln::Rect words = WorldBox(closed);
    const kiln::Rect button = WorldBox(take);
    const bool apart = words.getMaxX() <= button.getMinX() || button.getMaxX() <= words.getMinX() ||
                       words.getMaxY() <= button.getMinY() || button.getMaxY() <= words.getMinY();
    EXPECT_TRUE(apart) << "nothing covers the words";
    EXPECT_TRUE(EmptySlots(car).empty());
}

// The shown texts under the node whose boxes overlap another text's or a picture's, in pairs.
std::vector<std::string> OverlappingTexts(kiln::Node* node)
{
    std::vector<kiln::Node*> texts;
    std::vector<kiln::Node*> pictures;
    const std::function<void(kiln::Node*)> walk = [&](kiln::Node* at)
    {
        if (at == nullptr || !at->isVisible())
            return;
        if (!Player::Text(at).empty())
            texts.push_back(at);
        else if (dynamic_cast<kiln::Sprite*>(at) != nullptr)
            pictures.push_back(at);
        for (kiln::Node* child : at->getChildren())
            walk(child);
    };
    walk(node);
    const auto overlap = [](const kiln::Rect& a, const kiln::Rect& b)
    {
        return a.getMaxX() > b.getMinX() && b.getMaxX() > a.getMinX() && a.getMaxY() > b.getMinY() &&
               b.getMaxY() > a.getMinY();
    };
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (overlap(WorldBox(texts[i]), WorldBox(texts[j])))
                pairs.push_back(Player::Text(texts[i]) + " / " + Player::Text(texts[j]));
        for (kiln::Node* picture : pictures)
            if (overlap(WorldBox(texts[i]), WorldBox(picture)))
                pairs.push_back(Player::Text(texts[i]) + " / " + picture->getName());
    }
    return pairs;
}

// A paper boy from today on: the next job counts down the experience it asks for.
class NewPaperBoyItemsVisits : public ItemsVisits
{
protected:
    bool Rich() const override { return true; }
    void Career(Velmora::Game::State& state) const override
    {
        for (const char* item : {"Accommodation1", "Job1.1"})
            state.items.push_back(item);
    }
};

TEST_F(RichItemsVisits, EachRowSaysWhatItsItemDoesWithTheFiguresOfTheTables)
{
    // Pizza (food of level 3) is enough until the job that asks for food of level 4 (the accountant):
    // the job before it on the ladder, the programmer, is the last it is enough for.
    Open("FoodSceneButton");
    kiln::Node* pizza = RowTitled("PIZZA");
    ASSERT_NE(pizza, nullptr);
    EXPECT_EQ(Player::Text(pizza->getChildByName("Description")), "Enough for jobs up to Programmer");
    Shot("items-food-effects");
    BackToMain();
    // Primary school (education of level 1) is the schooling the waiter's job asks for.
    Open("EducationSceneButton");
    kiln::Node* school = RowTitled("PRIMARY SCHOOL");
    ASSERT_NE(school, nullptr);
    EXPECT_EQ(Player::Text(school->getChildByName("Description")), "Opens the job Waiter");
    BackToMain();
    // The paper boy's three months are what the dishwasher, next on the ladder, asks for.
    Open("JobSceneButton");
    kiln::Node* first = RowTitled("PAPER BOY");
    ASSERT_NE(first, nullptr);
    OpenDialog(*player, first);
    EXPECT_EQ(Player::Text(player->Find("Description", "ItemDialog")),
              "Next job: Dishwasher, after 3 months here");
    Shot("items-job-dialog-effect");
}

// The rows of the lists in a language whose words run long or dense, each saying what its item does.
class LanguageItemsVisits : public ItemsVisits, public ::testing::WithParamInterface<const char*>
{
protected:
    bool Rich() const override { return true; }
    std::string Language() const override { return GetParam(); }
};

TEST_P(LanguageItemsVisits, TheListsAndAJobsDialogSayWhatTheItemsDo)
{
    for (const auto& [button, name] :
         std::vector<std::pair<const char*, const char*>>{{"FoodSceneButton", "items-food"},
                                                          {"MaritalSceneButton", "items-marital"},
                                                          {"TransportSceneButton", "items-transport"},
                                                          {"AccommodationSceneButton", "items-accommodation"},
                                                          {"ClothesSceneButton", "items-clothes"},
                                                          {"EducationSceneButton", "items-education"}})
    {
        SCOPED_TRACE(button);
        Open(button);
        Shot(name);
        BackToMain();
    }
    Open("JobSceneButton");
    const std::vector<kiln::Node*> rows = Shown("Content");
    ASSERT_GE(rows.size(), 3u);
    OpenDialog(*player, rows[2]);
    Shot("items-job-dialog");
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageItemsVisits, ::testing::Values("de", "ru", "ja"));

TEST_F(NewPaperBoyItemsVisits, NoWordsOfAJobRowLieOverOthers)
{
    Open("JobSceneButton");
    const std::vector<kiln::Node*> rows = Shown("Content");
    ASSERT_GE(rows.size(), 3u);
    Shot("items-job-counting-down");
    EXPECT_FALSE(Shown("Speedup").empty()) << "a row counts down the experience";
    for (kiln::Node* row : rows)
        for (const std::string& pair : OverlappingTexts(row))
            ADD_FAILURE() << Player::Text(row->getChildByName("Title")) << ": " << pair;
}

} // namespace
