// The garage's visits in the game itself: from a saved game whose career has reached the first car's job,
// the main screen's garage button opens the collection; the first car is collected for free (its showcase
// opens), its upgraded variant is upgraded through the upgrade dialog, and the collection's value follows.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/State.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "game/Text/TextContext.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/ScreenReport.h"

namespace
{

constexpr const char* kGarageSceneNode = "GarageTitle";

bool GarageBundleReady()
{
    const std::filesystem::path bundle(VELMORA_BUNDLE_DIR);
    return std::filesystem::exists(bundle / "Scenes/MainScene/Layer.ksb") &&
           std::filesystem::exists(bundle / "Scenes/GarageDialog/Layer.ksb");
}

Velmora::Play::PlayerOptions GarageOptions(const kiln::testing::TempFolder& save)
{
    Velmora::Play::PlayerOptions options;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = VELMORA_SCREENS_DIR;
    return options;
}

// A saved game of one life, born on the date, that `shape` sets up, as the game writes it.
void WriteSave(const std::string& folder, const char* name, Velmora::Date birth,
               const std::function<void(Velmora::Game::State&)>& shape)
{
    auto tables = std::make_shared<Velmora::SettingsContext>(Velmora::Settings::kBuiltIn);
    auto services = std::make_shared<Velmora::ApplicationContext>(tables, nullptr);
    const Velmora::Game::ApplicationContext model(tables, std::make_shared<Velmora::RemoteCalendar>());
    const Velmora::FullVersion::GameFactory factory(model.GetSettings(), nullptr, {});
    Velmora::FullVersion::GameSettings settings;
    settings.model = Velmora::CharacterModel::Marcus;
    settings.name = name;
    settings.nameLanguage = "en";
    std::shared_ptr<Velmora::FullVersion::GameState> game = factory.Create(1, settings, birth);
    shape(*game->GetModelState());
    Velmora::FullVersion::ApplicationState application;
    application.games = {game};
    Velmora::Storage::FileSerializer file(folder + "/Save");
    ASSERT_TRUE(file.Write(Velmora::Storage::MakeDocument(application)));
}

// In the middle of a long life whose career holds the job that unlocks the first car ("Collection1",
// "Job1.6"), with a million coins.
void WriteGarageSave(const std::string& folder)
{
    WriteSave(folder, "Ada Garage", Velmora::Date{4, 0, 1990},
              [](Velmora::Game::State& state)
              {
                  state.balance = 1000000;
                  state.items.push_back("Job1.6");
              });
}

// On the last days of the life.
void WriteLastDaysSave(const std::string& folder)
{
    WriteSave(folder, "Old Ada", Velmora::Date{4, 0, 1950},
              [](Velmora::Game::State& state)
              {
                  state.currentDate = Velmora::Date{28, 0, 2036};
                  state.age = 86;
                  state.life = 0.01;
              });
}

// The node's text within the first shown node named `within`.
std::string TextIn(const Velmora::Play::Player& player, const char* name, const char* within)
{
    return Velmora::Play::Player::Text(player.Find(name, within));
}

TEST(GarageVisits, TheFirstCarIsCollectedForFreeThenUpgradedAndTheCollectionValueFollows)
{
    if (!GarageBundleReady())
        GTEST_SKIP() << "the bundle has no main or garage layout";
    kiln::testing::TempFolder save;
    WriteGarageSave(save.path());
    std::vector<std::string> screens;
    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), GarageOptions(save));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "garage-00-main"));

    ASSERT_TRUE(player->Tap("GarageSceneButton"));
    ASSERT_TRUE(player->WaitFor(kGarageSceneNode));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen(kGarageSceneNode); }, 120));
    player->Step(40); // the rest of its slide
    const std::string total = "Collection value: ";
    EXPECT_EQ(TextIn(*player, "Title", "TotalCost"), total + Velmora::Text::AbbreviateAmount(0));
    // The first row is the first car, not owned, its job reached: only the free collect is offered.
    EXPECT_EQ(TextIn(*player, "Text1", "GarageItem"), "");
    EXPECT_EQ(TextIn(*player, "TextClosed", "GarageItem"), "Vintage coupé: not in your garage yet");
    EXPECT_EQ(TextIn(*player, "Title", "ButtonUpdate"), "Collect");
    EXPECT_EQ(player->Find("ButtonSell", "GarageItem"), nullptr);
    EXPECT_EQ(player->Find("ButtonPurchase", "GarageItem"), nullptr);
    {
        // A car not owned yet shows a locked picture of a car, not the empty slot of the item column.
        const auto* locked = dynamic_cast<const kiln::Sprite*>(player->Find("IconDisable", "GarageItem"));
        ASSERT_NE(locked, nullptr);
        EXPECT_TRUE(locked->isVisible());
        const kiln::SpriteFrame* shown = locked->getSpriteFrame();
        const kiln::SpriteFrame* empty = kiln::SpriteFrameCache::getInstance()->findFrame("EmptySlot.png");
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(empty != nullptr && shown->getTexture() == empty->getTexture() &&
                     shown->getRect().equals(empty->getRect()))
            << "the row of a car not owned shows the empty slot";
    }
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "garage-01-collection"));

    // Collecting opens the showcase of the new car once.
    ASSERT_TRUE(player->Tap(player->Find("ButtonUpdate", "GarageItem")));
    ASSERT_TRUE(player->WaitFor("AnimatedDialogPanel"));
    player->Step(40);
    EXPECT_EQ(TextIn(*player, "TitleLabel", "AnimatedDialogPanel"), "Vintage coupé");
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "garage-02-showcase"));
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "GarageDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("AnimatedDialogPanel") == nullptr; }, 120));
    EXPECT_EQ(TextIn(*player, "Title", "TotalCost"), total + Velmora::Text::AbbreviateAmount(5000));
    EXPECT_EQ(TextIn(*player, "Text1", "GarageItem"), "Vintage coupé");
    EXPECT_NE(player->Find("ButtonSell", "GarageItem"), nullptr) << "an owned car can be sold";

    // The upgraded variant offers the upgrade, which its dialog performs for the upgrade price.
    ASSERT_TRUE(player->Tap(player->Find("ButtonRight", "GarageItem")));
    player->Step(2);
    EXPECT_EQ(TextIn(*player, "Title", "ButtonUpdate"), "Upgrade");
    EXPECT_NE(player->Find("TextClosed", "GarageItem"), nullptr) << "the tuned car is not reached yet";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "garage-03-upgrade-offer"));
    ASSERT_TRUE(player->Tap(player->Find("ButtonUpdate", "GarageItem")));
    ASSERT_TRUE(player->WaitFor("DialogPanel"));
    player->Step(40);
    EXPECT_EQ(TextIn(*player, "TitleLabel", "DialogPanel"), "Upgrade");
    EXPECT_EQ(TextIn(*player, "Title", "DialogPanel"), Velmora::Text::AbbreviateAmount(100000));
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "garage-04-upgrade-dialog"));
    ASSERT_TRUE(player->Tap(player->Find("ButtonUpdate", "DialogPanel")));
    player->Step(30);
    // The upgrade dialog stays open and celebrates; the fully upgraded car offers the way back.
    EXPECT_NE(player->Find("ButtonGarage", "DialogPanel"), nullptr);
    EXPECT_EQ(player->Find("ButtonUpdate", "DialogPanel"), nullptr);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "garage-05-upgraded"));
    ASSERT_TRUE(player->Tap(player->Find("ButtonGarage", "DialogPanel")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("DialogPanel") == nullptr; }, 120));
    EXPECT_EQ(TextIn(*player, "Title", "TotalCost"), total + Velmora::Text::AbbreviateAmount(80000));
    EXPECT_EQ(TextIn(*player, "Text1", "GarageItem"), "Vintage coupé, tuned");
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "garage-06-collection-after"));

    // Back to the main screen.
    player->Back();
    ASSERT_TRUE(player->StepUntil([&] { return player->Find(kGarageSceneNode) == nullptr; }, 120));
    EXPECT_NE(player->Find(kMainSceneNode), nullptr);
    // The window closes, as it ends the program: no back request of a later player reaches this one.
    player->Close();
    EXPECT_TRUE(player->GetProgram().IsTerminated());
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

// The garage hint: with two cars owned and none upgraded, collecting a third brings the garage's
// notification dialog on the way back to the main screen, once.
TEST(GarageVisits, TheThirdCarBringsTheGarageHintOnTheMainScreenOnce)
{
    if (!GarageBundleReady())
        GTEST_SKIP() << "the bundle has no main or garage layout";
    kiln::testing::TempFolder save;
    WriteSave(save.path(), "Ada Hint", Velmora::Date{4, 0, 1990},
              [](Velmora::Game::State& state)
              {
                  state.balance = 1000000;
                  state.items.push_back("Job1.6");
                  state.SetGarage({{"Collection2", 1, 1}, {"Collection3", 1, 1}});
              });
    std::vector<std::string> screens;
    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), GarageOptions(save));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "garage-hint-00-main"));
    EXPECT_EQ(player->Find("NotifiDialogPanel"), nullptr) << "two cars: no hint yet";

    ASSERT_TRUE(player->Tap("GarageSceneButton"));
    ASSERT_TRUE(player->WaitFor(kGarageSceneNode));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen(kGarageSceneNode); }, 120));
    player->Step(40);
    ASSERT_EQ(TextIn(*player, "Title", "ButtonUpdate"), "Collect");
    ASSERT_TRUE(player->Tap(player->Find("ButtonUpdate", "GarageItem")));
    ASSERT_TRUE(player->WaitFor("AnimatedDialogPanel"));
    player->Step(40);
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "GarageDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("AnimatedDialogPanel") == nullptr; }, 120));
    EXPECT_EQ(player->Find("NotifiDialogPanel"), nullptr) << "not on the garage screen";

    player->Back();
    ASSERT_TRUE(player->WaitFor("NotifiDialogPanel"));
    player->Step(40);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "garage-hint-01-dialog"));
    ASSERT_TRUE(player->Tap(player->Find("OkButton", "NotifiDialogPanel")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("NotifiDialogPanel") == nullptr; }, 120));

    // Once per play-through: a second return to the main screen shows nothing.
    ASSERT_TRUE(player->Tap("GarageSceneButton"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen(kGarageSceneNode); }, 120));
    player->Step(40);
    player->Back();
    ASSERT_TRUE(player->StepUntil([&] { return player->Find(kGarageSceneNode) == nullptr; }, 120));
    player->Step(60);
    EXPECT_EQ(player->Find("NotifiDialogPanel"), nullptr);
    player->Close();
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

// The last chance: a life that runs out is offered a video; watched, the life goes on with five more
// years, unwatched the game ends; left alone, the countdown ends the game and the game-over screen
// follows.
TEST(GarageVisits, TheLastChanceOffersAVideoAndItsCountdownEndsTheGame)
{
    if (!GarageBundleReady())
        GTEST_SKIP() << "the bundle has no main or garage layout";
    std::vector<std::string> screens;
    {
        kiln::testing::TempFolder save;
        WriteLastDaysSave(save.path());
        Velmora::Play::PlayerOptions options = GarageOptions(save);
        // The life runs out within days: no time goes to collecting the bonus offered on arrival.
        options.keepArrivalDialogs = true;
        std::unique_ptr<Velmora::Play::Player> player = Velmora::Play::Player::Start(GameScreens(), options);
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "insurance-00-main"));
        ASSERT_TRUE(player->WaitFor("LastChance", 10 * 60)) << "the life runs out within days";
        player->Step(30);
        // The countdown runs on the calendar: some of its ten seconds may have gone by now.
        const std::string left = Velmora::Play::Player::Text(player->Find("Label", "Timer"));
        EXPECT_TRUE(left.size() == 1 || left == "10") << left;
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "insurance-01-last-chance"));
        // The back key does nothing while the dialog is open.
        player->Back();
        EXPECT_NE(player->Find("LastChance"), nullptr);
        ASSERT_TRUE(player->Tap("AcceptButton"));
        ASSERT_TRUE(player->StepUntil([&] { return player->Find("LastChance") == nullptr; }, 20 * 60))
            << "the video ends and the dialog closes";
        player->Step(3 * 60);
        EXPECT_EQ(player->Find(kGameOverSceneNode), nullptr) << "an accept never ends the game";
        EXPECT_NE(player->Find(kMainSceneNode), nullptr);
        if (Velmora::Play::Player::Text(player->Find("YearsLeft")) == "5 years")
        {
            // Watched: five more years, and the life goes on without a last chance.
            EXPECT_EQ(player->Find("LastChance"), nullptr) << "the dialog is not offered again";
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "insurance-02-saved"));
        }
        else
        {
            // The stand-in ad client had no video ready: nothing was restored, the life goes on at its
            // end, and the next month offers the last chance again.
            EXPECT_TRUE(player->WaitFor("LastChance", 40 * 60)) << "the last chance comes back";
            screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "insurance-02-unwatched"));
        }
        player->Close();
    }
    kiln::testing::TempFolder save;
    WriteLastDaysSave(save.path());
    Velmora::Play::PlayerOptions options = GarageOptions(save);
    options.keepArrivalDialogs = true;
    std::unique_ptr<Velmora::Play::Player> player = Velmora::Play::Player::Start(GameScreens(), options);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "insurance-03-main"));
    ASSERT_TRUE(player->WaitFor("LastChance", 10 * 60));
    // Left alone, the countdown runs out and the game-over screen comes.
    ASSERT_TRUE(player->WaitFor(kGameOverSceneNode, 40 * 60));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen(kGameOverSceneNode); }, 120));
    player->Step(60);
    EXPECT_EQ(player->Find("LastChance"), nullptr) << "the game-over screen closed the dialog";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "insurance-04-game-over"));
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

} // namespace
