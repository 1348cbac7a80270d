// The store's visits on the build's bundle, each with a save folder of its own: the store opened from the
// main screen with a tab that jumps to its section, a coin pack bought while the indicator shows, a
// purchase whose game is killed after the report and before the finish granted once after the restart,
// and a restore in a fresh save returning an owned item.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Scene.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/State.h"
#include "game/RootWidget.h"
#include "game/Scene/ActivityIndicator.h"
#include "game/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "platform/storekit/PaymentQueue.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/SavedGames.h"

namespace
{

using Velmora::Play::Player;

Velmora::Play::PlayerOptions Options(const std::string& folder)
{
    Velmora::Play::PlayerOptions options;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = folder;
    options.screens = VELMORA_SCREENS_DIR;
    return options;
}

bool HasStoreLayout()
{
#ifdef VELMORA_PLAY_IN_WINDOW
    // Played headless: in the window the player visits the first screens.
    return false;
#endif
    return std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                   "Scenes/StoreScene3/Layer.ksb");
}

// A saved game of a young character, written as the game writes it.
void SaveGame(const std::string& folder)
{
    Velmora::Play::Testing::WriteSavedGame(folder, "Sam Buyer", Velmora::Date{4, 0, 1990},
                                           [](Velmora::Game::State&) {});
}

// The balance of the saved game as it is on disk now.
long long SavedBalance(const std::string& folder)
{
    Velmora::Storage::FileSerializer file(folder + "/Save");
    const std::shared_ptr<Velmora::FullVersion::ApplicationState> state =
        Velmora::FullVersion::ApplicationState::Open(file);
    if (state == nullptr || state->games.empty() || state->games.front() == nullptr)
        return -1;
    return state->games.front()->GetModelState()->balance;
}

std::vector<platform::storekit::PaymentTransaction> Unfinished(const std::string& folder)
{
    std::ifstream in(std::filesystem::path(folder) / platform::storekit::PaymentQueue::UnfinishedFile);
    std::stringstream text;
    text << in.rdbuf();
    return platform::storekit::ParseTransactions(text.str())
        .value_or(std::vector<platform::storekit::PaymentTransaction>{});
}

std::shared_ptr<Velmora::SceneContext> Scenes(Player& player)
{
    for (kiln::Node* child : player.GetScene()->getChildren())
        if (auto* root = dynamic_cast<Velmora::RootWidget*>(child))
            return root->GetSceneContext();
    return nullptr;
}

// Continues the saved game and opens the store from the main screen, its prices loaded.
void OpenStore(Player& player, std::vector<std::string>& screens, const char* mainScreen)
{
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(player, &screens, kMainSceneNode, mainScreen));
    ASSERT_TRUE(player.Tap("StoreSceneButton"));
    ASSERT_TRUE(player.WaitFor("SectionButton0"));
    ASSERT_TRUE(player.StepUntil([&] { return Player::Text(player.Find("BuyStarterKit")) == "$2.99"; }))
        << "the prices come from the store";
    player.Step(30);
}

// Each visit closes the window with a play-through open.
class StoreVisits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HasStoreLayout())
            GTEST_SKIP() << "the bundle has no store layout";
    }
};

TEST_F(StoreVisits, TheStoreOpensFromTheMainScreenATabJumpsAndACoinPackIsBoughtWithTheIndicator)
{
    kiln::testing::TempFolder save;
    SaveGame(save.path());
    std::vector<std::string> screens;
    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save.path()));
    ASSERT_NE(player, nullptr);
    OpenStore(*player, screens, "store-01-main");
    EXPECT_TRUE(player->OnScreen("BuyStarterKit"));
    EXPECT_FALSE(player->OnScreen("BuyCoins1"));
    screens.push_back(player->Screenshot("store-02-kits"));

    ASSERT_TRUE(player->Tap("SectionButton1"));
    player->Step(10);
    EXPECT_TRUE(player->OnScreen("BuyCoins1")) << "the coins tab jumps to its section";
    EXPECT_EQ(Player::Text(player->Find("BuyCoins1")), "$0.99");
    screens.push_back(player->Screenshot("store-03-coins"));

    const long long before = SavedBalance(save.path());
    ASSERT_GE(before, 0);
    const std::shared_ptr<Velmora::SceneContext> scenes = Scenes(*player);
    ASSERT_NE(scenes, nullptr);
    ASSERT_TRUE(player->Tap("BuyCoins1"));
    player->Step(2);
    EXPECT_GT(scenes->activityIndicator->GetCount(), 0) << "the indicator shows while the purchase runs";
    screens.push_back(player->Screenshot("store-04-buying"));
    ASSERT_TRUE(player->StepUntil([&] { return SavedBalance(save.path()) - before >= 10000; }, 240))
        << "the coins are added and saved";
    ASSERT_TRUE(player->StepUntil([&] { return scenes->activityIndicator->GetCount() == 0; }, 240));
    EXPECT_TRUE(Unfinished(save.path()).empty()) << "finished once granted and saved";
    player->Step(60);
    EXPECT_LT(SavedBalance(save.path()) - before, 20000) << "granted once";
    screens.push_back(player->Screenshot("store-05-bought"));
    player->Close();
}

TEST_F(StoreVisits, AGameKilledAfterThePurchaseIsReportedGetsTheCoinsOnceAfterTheRestart)
{
    kiln::testing::TempFolder save;
    kiln::testing::TempFolder killed;
    SaveGame(save.path());
    std::vector<std::string> screens;
    long long before = 0;
    {
        std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save.path()));
        ASSERT_NE(player, nullptr);
        OpenStore(*player, screens, "store-06-main");
        before = SavedBalance(save.path());
        ASSERT_TRUE(player->Tap("SectionButton1"));
        player->Step(10);
        ASSERT_TRUE(player->Tap("BuyCoins6"));
        // The files as a kill leaves them: the purchase reported and saved, not yet finished.
        ASSERT_TRUE(player->StepUntil(
            [&]
            {
                const auto waiting = Unfinished(save.path());
                return !waiting.empty() &&
                       waiting.front().state == platform::storekit::TransactionState::Purchased;
            },
            240));
        std::filesystem::copy(save.path(), killed.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        player->Close();
    }
    ASSERT_EQ(Unfinished(killed.path()).size(), 1u);
    EXPECT_LT(SavedBalance(killed.path()) - before, 30000000) << "killed before the coins were saved";

    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(killed.path()));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "store-07-restarted"));
    ASSERT_TRUE(player->StepUntil([&] { return SavedBalance(killed.path()) - before >= 30000000; }, 240));
    player->Step(120);
    EXPECT_LT(SavedBalance(killed.path()) - before, 60000000) << "granted exactly once";
    EXPECT_TRUE(Unfinished(killed.path()).empty());
    player->Close();
}

TEST_F(StoreVisits, RestoreInAFreshSaveReturnsTheOwnedItem)
{
    kiln::testing::TempFolder first;
    kiln::testing::TempFolder fresh;
    SaveGame(first.path());
    std::vector<std::string> screens;
    {
        std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(first.path()));
        ASSERT_NE(player, nullptr);
        OpenStore(*player, screens, "store-08-main");
        ASSERT_TRUE(player->Tap("BuyPlayerKit"));
        ASSERT_TRUE(player->StepUntil(
            [&] { return Player::Text(player->Find("BuyPlayerKit")) == "Purchased"; }, 240));
        player->Step(240);
        player->Close();
    }
    // A new install: a fresh save; the account's receipts stay with the store.
    SaveGame(fresh.path());
    std::filesystem::copy_file(
        std::filesystem::path(first.path()) / platform::storekit::PaymentQueue::ReceiptsFile,
        std::filesystem::path(fresh.path()) / platform::storekit::PaymentQueue::ReceiptsFile);
    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(fresh.path()));
    ASSERT_NE(player, nullptr);
    OpenStore(*player, screens, "store-09-main-fresh");
    EXPECT_EQ(Player::Text(player->Find("BuyPlayerKit")), "$7.99") << "not owned in the fresh save";
    ASSERT_TRUE(player->Tap("RestorePurchases"));
    ASSERT_TRUE(
        player->StepUntil([&] { return Player::Text(player->Find("BuyPlayerKit")) == "Purchased"; }, 240))
        << "restored";
    screens.push_back(player->Screenshot("store-10-restored"));
    player->Close();
}

} // namespace
