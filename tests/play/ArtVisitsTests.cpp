// The game's pictures in play: every list of the items screens, the job pages, the businesses (one owned,
// the rest locked) and the garage scrolled from top to bottom with the screen check on each view, so that
// every row's picture is judged beside its neighbours; and the character wearing the jeans bought.
// Headless only; the screens go to <build>/screens/art/<test>.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{

using Velmora::Play::Player;

// Every shown node of the name under the node.
void ArtNodesNamed(kiln::Node* node, std::string_view name, std::vector<kiln::Node*>* found)
{
    if (node == nullptr || !node->isVisible())
        return;
    if (node->getName() == name)
        found->push_back(node);
    for (kiln::Node* child : node->getChildren())
        ArtNodesNamed(child, name, found);
}

class ArtVisits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (Velmora::Play::Testing::kInWindow)
            GTEST_SKIP() << "played headless";
        const std::filesystem::path bundle(VELMORA_BUNDLE_DIR);
        if (!std::filesystem::exists(bundle / "Scenes/ItemsScene/Layer.ksb") ||
            !std::filesystem::exists(bundle / "Scenes/GarageDialog/Layer.ksb"))
            GTEST_SKIP() << "the bundle has no items or garage layouts";
    }

    // A grown-up of 30 with money, whose life has reached `items` (a job, a car's job, clothes).
    void Start(const std::vector<const char*>& items)
    {
        Velmora::Play::Testing::WriteSavedGame(save.path(), "Art Ames", Velmora::Date{4, 0, 2000},
                                               [&](Velmora::Game::State& state)
                                               {
                                                   state.currentDate = Velmora::Date{27, 0, 2030};
                                                   state.age = 30;
                                                   state.balance = 50'000'000;
                                                   for (const char* item : items)
                                                       state.items.push_back(item);
                                               });
        Velmora::Play::PlayerOptions options = Velmora::Play::Testing::VisitOptions(save.path());
        options.screens = ScreensFolder();
        player = Player::Start(GameScreens(), options);
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "art-main"));
    }

    // A new game, as a new player starts one: most rows out of its reach.
    void StartNew()
    {
        Velmora::Play::PlayerOptions options = Velmora::Play::Testing::VisitOptions(save.path());
        options.screens = ScreensFolder();
        player = Player::Start(GameScreens(), options);
        ASSERT_NE(player, nullptr);
        std::string date;
        ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 1));
    }

    // A folder per test: the tests run side by side and each starts with the same screen names.
    static std::string ScreensFolder()
    {
        return std::string(VELMORA_SCREENS_DIR) + "/art/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    void Check(const std::string& name)
    {
        const std::string path = Velmora::Play::Testing::CheckedScreenshot(*player, name);
        ASSERT_FALSE(path.empty()) << name;
        screens.push_back(path);
    }

    // The list's views from its top to its end, each checked; how many there were.
    int ScrollThrough(kiln::ui::ScrollView* scroll, const std::string& name)
    {
        int views = 0;
        for (int view = 0; view < 16 && scroll != nullptr; ++view)
        {
            // What the days bring (a job's demands, a wish) opens over the list: closed first.
            EXPECT_TRUE(Velmora::Play::CloseAlerts(*player));
            Check(name + "-" + std::to_string(view));
            ++views;
            const kiln::Vec2 before = scroll->getInnerContainerPosition();
            const float height = scroll->getContentSize().height;
            if (!player->Drag(scroll, -0.3 * height, 40))
                break;
            // Until the list stops gliding: the picture is taken of the list at rest.
            kiln::Vec2 last = before;
            for (int settle = 0; settle < 60; ++settle)
            {
                player->Step(10);
                const kiln::Vec2 now = scroll->getInnerContainerPosition();
                if (settle > 0 && now.distance(last) < 0.01f)
                    break;
                last = now;
            }
            if (scroll->getInnerContainerPosition().distance(before) < 1.f)
                break;
        }
        return views;
    }

    // The list named "Scroll" of the screen whose root is named `within`.
    kiln::ui::ScrollView* ShownList(const char* within) const
    {
        return dynamic_cast<kiln::ui::ScrollView*>(player->Find("Scroll", within));
    }

    void OpenFromMain(const char* button, const char* shown)
    {
        ASSERT_TRUE(Velmora::Play::CloseAlerts(*player)) << button;
        ASSERT_TRUE(player->Tap(button)) << button;
        ASSERT_TRUE(player->WaitFor(shown, 240)) << button;
        player->Step(60);
    }

    void Back(const char* gone)
    {
        ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
        ASSERT_TRUE(player->Tap("BackButton"));
        ASSERT_TRUE(player->StepUntil([&] { return player->Find(gone) == nullptr; }, 240));
        ASSERT_TRUE(player->WaitFor(kMainSceneNode));
    }

    kiln::testing::TempFolder save;
    std::unique_ptr<Player> player;
    std::vector<std::string> screens;
};

TEST_F(ArtVisits, EveryItemsListScrolledThroughShowsEachItemsOwnPictureOnItsTile)
{
    // A new life: most rows out of reach, their pictures faded, a few within it in their colours.
    ASSERT_NO_FATAL_FAILURE(StartNew());
    for (const char* button :
         {"FoodSceneButton", "HealthSceneButton", "HappinessSceneButton", "MaritalSceneButton",
          "TransportSceneButton", "AccommodationSceneButton", "EducationSceneButton", "ClothesSceneButton"})
    {
        SCOPED_TRACE(button);
        ASSERT_NO_FATAL_FAILURE(OpenFromMain(button, "ListPlacement"));
        std::string name = button;
        name = "art-" + name.substr(0, name.find("SceneButton"));
        EXPECT_GE(ScrollThrough(ShownList("ListPlacement"), name), 2) << "a list longer than a screen";
        ASSERT_NO_FATAL_FAILURE(Back("ListPlacement"));
    }
}

TEST_F(ArtVisits, EveryJobPageScrolledThroughShowsEachJobsAndCarsOwnPicture)
{
    // A paper boy: the jobs and cars of the later pages out of reach, their pictures faded.
    ASSERT_NO_FATAL_FAILURE(Start({"Job1.1"}));
    ASSERT_NO_FATAL_FAILURE(OpenFromMain("JobSceneButton", "ListPlacement"));
    kiln::Node* buttons = player->Find("Buttons");
    ASSERT_NE(buttons, nullptr);
    ASSERT_TRUE(player->Tap(buttons->getChildren().at(0)));
    player->Step(90);
    const auto count = static_cast<int>(buttons->getChildrenCount());
    for (int page = 0; page < count; ++page)
    {
        SCOPED_TRACE(page);
        kiln::Node* pages = player->Find("PageView");
        ASSERT_NE(pages, nullptr);
        // The page shown is the one whose list lies over the page view.
        kiln::ui::ScrollView* shown = nullptr;
        std::vector<kiln::Node*> lists;
        ArtNodesNamed(pages, "Scroll", &lists);
        const float left = pages->convertToWorldSpace({0.f, 0.f}).x;
        for (kiln::Node* node : lists)
            if (auto* scroll = dynamic_cast<kiln::ui::ScrollView*>(node);
                scroll != nullptr && std::abs(scroll->convertToWorldSpace({0.f, 0.f}).x - left) < 40.f)
                shown = scroll;
        ASSERT_NE(shown, nullptr);
        EXPECT_GE(ScrollThrough(shown, "art-job-page-" + std::to_string(page + 1)), 2);
        // A swipe turns to the next page, locked or not.
        ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
        ASSERT_TRUE(player->Drag(pages, -300.0, 0.0, 12));
        player->Step(90);
    }
}

TEST_F(ArtVisits, TheBusinessesOwnedAndLockedAndTheGarageShowTheirOwnShapes)
{
    ASSERT_NO_FATAL_FAILURE(Start({"Accommodation1", "Food1", "Clothes1", "Transport1", "Job1.6"}));
    ASSERT_NO_FATAL_FAILURE(OpenFromMain("BusinessSceneButton", "BusinessScene"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ButtonByu"); }, 120));
    ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
    ASSERT_TRUE(player->Tap("ButtonByu")); // the first is free: one owned, the rest locked
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ProgressBar"); }, 60));
    player->Step(60);
    EXPECT_GE(ScrollThrough(ShownList("BusinessScene"), "art-business"), 2);
    ASSERT_NO_FATAL_FAILURE(Back("BusinessScene"));

    ASSERT_NO_FATAL_FAILURE(OpenFromMain("GarageSceneButton", "GarageTitle"));
    // The first car's job is held: it is collected, and shows its own picture among the cars not yet won.
    ASSERT_TRUE(player->Tap(player->Find("ButtonUpdate", "GarageItem")));
    ASSERT_TRUE(player->WaitFor("AnimatedDialogPanel"));
    player->Back();
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("AnimatedDialogPanel") == nullptr; }, 240));
    EXPECT_GE(ScrollThrough(ShownList("GarageScene"), "art-garage"), 2);
}

TEST_F(ArtVisits, JeansBoughtAreWornAsTrousers)
{
    ASSERT_NO_FATAL_FAILURE(Start({"Accommodation1", "Food1", "Clothes2"}));
    kiln::Node* portrait = player->Find("Portrait");
    ASSERT_NE(portrait, nullptr);
    const auto* clothes = dynamic_cast<const kiln::Sprite*>(player->Find("Clothes", "Portrait"));
    ASSERT_NE(clothes, nullptr);
    ASSERT_NE(clothes->getTexture(), nullptr);
    EXPECT_NE(clothes->getTexture()->getPath().find("Clothes2.png"), std::string::npos)
        << clothes->getTexture()->getPath();
    Check("art-avatar-jeans");
}

} // namespace
