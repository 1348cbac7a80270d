// The store's visits on the build's bundle, each with a save folder of its own: the store opened from the
// main screen with a tab that jumps to its section, a coin pack bought while the indicator shows, a
// purchase whose game is killed after the report and before the finish granted once after the restart,
// and a restore in a fresh save returning an owned item; the timed offers: one started by a purchase
// opening its dialog at the main screen and bought there, and a running one counting on the main screen,
// bought on the offers screen and granted once across a restart; purchases kept while no game ran granted
// to the next game and shown in their dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Scene.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/State.h"
#include "game/Offers/Offers.h"
#include "game/Scene/ActivityIndicator.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/KeptRecord.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "platform/storekit/PaymentQueue.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{

using Velmora::Play::Player;
using Velmora::Play::Testing::SavedBalance;
using Velmora::Play::Testing::SavedOfferTime;

// The bundle and screens folders are fixed when the test is built, so the save folder is the one
// thing that tells two players apart. Starting a second player on the same folder, or on a copy of
// it, is how these tests restart a game.
Velmora::Play::PlayerOptions Options(const std::string& folder)
{
    Velmora::Play::PlayerOptions options;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = folder;
    options.screens = VELMORA_SCREENS_DIR;
    return options;
}

// False makes the fixture skip every visit here. The window check comes first, so in a window the
// bundle is not looked at. Without the layout file the store could not be opened, and a skip says
// that more clearly than a failed tap.
bool HasStoreLayout()
{
    // Played headless: in the window the player visits the first screens.
    return !Velmora::Play::Testing::kInWindow &&
           std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                   "Scenes/StoreScene3/Layer.ksb");
}

// A saved game of a young character, written as the game writes it.
void SaveGame(const std::string& folder)
{
    Velmora::Play::Testing::WriteSavedGame(folder, "Sam Buyer", Velmora::Date{4, 0, 1990},
                                           [](Velmora::Game::State&) {});
}

// The same with the timed offer started `ago` seconds before now.
void SaveGameWithOffer(const std::string& folder, Velmora::Offers::OfferName offer, long long ago)
{
    // The first callback leaves the character's state as it is; the second one reaches the game's
    // kept records, where the offer timers live, before the save is written.
    Velmora::Play::Testing::WriteSavedGame(
        folder, "Sam Buyer", Velmora::Date{4, 0, 1990}, [](Velmora::Game::State&) {},
        [&](Velmora::FullVersion::GameState& game)
        {
            Velmora::Offers::State timers;
            // A timer holds the moment its offer started, in device seconds, not the time left.
            // With `ago` at 600 the slot gets now minus 600, so an offer of three hours has 10,200
            // seconds to go. The offer's enum value is the index of its slot.
            timers.timers[static_cast<std::size_t>(offer)] =
                static_cast<double>(Velmora::Play::Player::DeviceSeconds() - ago);
            // The timers above are a local object; this puts them into the record document that is
            // written with the game. Without it the save would hold no running offer.
            timers.Save(game.GetKeptFlatRecords()->document);
        });
}

// The transactions the payment queue has on disk, read anew at each call so that a visit can poll
// it while the game runs. A missing file and a text that does not parse both give an empty list,
// so a test that needs a waiting purchase has to check the size or the state, not just read the
// list.
std::vector<platform::storekit::PaymentTransaction> Unfinished(const std::string& folder)
{
    std::ifstream in(std::filesystem::path(folder) / platform::storekit::PaymentQueue::UnfinishedFile);
    std::stringstream text;
    text << in.rdbuf();
    return platform::storekit::ParseTransactions(text.str())
        .value_or(std::vector<platform::storekit::PaymentTransaction>{});
}

// Looks through the direct children of the running scene for the root widget and hands out its
// context, or null when there is none. The visits use it to read the activity indicator's count,
// which tells whether a purchase is still running.
std::shared_ptr<Velmora::SceneContext> Scenes(Player& player)
{
    for (kiln::Node* child : player.GetScene()->getChildren())
        if (auto* root = dynamic_cast<Velmora::RootWidget*>(child))
            return root->GetSceneContext();
    return nullptr;
}

// A product's cell on the store list: its price, its buy button, whether it shows as owned.
std::string PriceOf(const Player& player, const std::string& product)
{
    return Player::Text(player.Find("PriceLabel", "Store" + product));
}
kiln::Node* BuyButton(const Player& player, const std::string& product)
{
    return player.Find("PurchaseButton", "Store" + product);
}
bool ShownOwned(const Player& player, const std::string& product)
{
    // Goes by whether the label is found at all; its visibility is not tested here. The cell has
    // to lack the label while the product is not owned, as the restore visit expects before its
    // tap.
    return player.Find("PurchasedLabel", "Store" + product) != nullptr;
}
// A tab of the tab bar as the player sees it: the box its label and picture fill, tapped in its middle.
kiln::Node* Tab(const Player& player, int tab)
{
    return player.Find("Tab" + std::to_string(tab), "TabBar");
}

// The node's box in the scene's points.
struct Box
{
    float left, bottom, right, top;
};
// Takes two opposite corners of the node, its origin and its content size, into world space, so
// scales and offsets of the parents are counted in. The first corner is the lower left one as long
// as the node is neither rotated nor mirrored; the comparisons of left, right and top rely on
// that.
Box WorldBox(const kiln::Node& node)
{
    const kiln::Vec2 low = node.convertToWorldSpace(kiln::Vec2(0, 0));
    const kiln::Vec2 high =
        node.convertToWorldSpace(kiln::Vec2(node.getContentSize().width, node.getContentSize().height));
    return Box{low.x, low.y, high.x, high.y};
}

// Continues the saved game and opens the store from the main screen, its prices loaded.
void OpenStore(Player& player, std::vector<std::string>& screens, const char* mainScreen)
{
    // The ASSERT macros need a function that returns nothing, and a failed one leaves this helper,
    // not the test that called it. The main screen's picture is added to `screens` under the name
    // given.
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(player, &screens, kMainSceneNode, mainScreen));
    ASSERT_TRUE(player.Tap("StoreSceneButton"));
    ASSERT_TRUE(player.WaitFor("TabBar"));
    // The layout appears before the store has answered with its prices, so the tab bar alone does
    // not mean the list is ready. One known price stands for all of them, and the steps after it
    // let the screen settle before anything is tapped or pictured.
    ASSERT_TRUE(player.StepUntil([&] { return PriceOf(player, "StarterKit") == "$2.99"; }))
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
    // The folder is declared before the player, so it is destroyed after it: the game never
    // outlives the place it saves to. The other visits keep the same order.
    kiln::testing::TempFolder save;
    SaveGame(save.path());
    std::vector<std::string> screens;
    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save.path()));
    ASSERT_NE(player, nullptr);
    OpenStore(*player, screens, "store-01-main");
    // The kit in view and the coins out of view are the starting point for the tab check further
    // down; if the coins were visible already, finding them after the tap would prove nothing.
    EXPECT_TRUE(player->OnScreen("StoreStarterKit"));
    EXPECT_FALSE(player->OnScreen("StoreCoins1"));
    EXPECT_NE(player->Find("TextTimer", "StoreStarterKit"), nullptr) << "the kit counts down its offer";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "store-02-kits"));
    {
        // The discount badge stays on its card, and each line's plus sign stands right before its text.
        const kiln::Node* card = player->Find("Background", "StoreStarterKit");
        const kiln::Node* badge = player->Find("Discount", "StoreStarterKit");
        ASSERT_TRUE(card != nullptr && badge != nullptr && badge->isVisible());
        const Box inside = WorldBox(*card);
        const Box shown = WorldBox(*badge);
        // Three edges are compared: left, right and top. The badge may reach lower than the card
        // without failing this.
        EXPECT_TRUE(shown.left >= inside.left && shown.right <= inside.right && shown.top <= inside.top)
            << "the badge spans " << shown.left << ".." << shown.right << ", its card " << inside.left << ".."
            << inside.right;
        // The kit's fine print reads at the scale people play at: 24 points are 12 pixels there.
        std::vector<kiln::Node*> texts;
        QethGames::Kiln::FindNodes(player->Find("TextContent", "StoreStarterKit"), "Text", texts);
        const auto fine = std::find_if(texts.begin(), texts.end(),
                                       [](const kiln::Node* text)
                                       { return Player::Text(text) == "No banners, no interstitials"; });
        ASSERT_NE(fine, texts.end());
        const auto* print = dynamic_cast<const kiln::ui::Text*>(*fine);
        ASSERT_NE(print, nullptr);
        // The size that counts is the font size times the text's own vertical scale: 48 at a scale
        // of 0.5 gives 24 and passes, 40 at 0.5 gives 20 and fails. Scales of the parents are not
        // part of it.
        EXPECT_GE(print->getFontSize() * (*fine)->getScaleY(), 24.0f);
        std::vector<kiln::Node*> lines;
        QethGames::Kiln::FindNodes(player->Find("TextContent", "StoreStarterKit"), "TextPlus", lines);
        ASSERT_FALSE(lines.empty());
        for (const kiln::Node* plus : lines)
        {
            // The text is looked up from the plus sign's own parent, which pairs each sign with
            // the text of its line and not with the first text of the card.
            const kiln::Node* text = QethGames::Kiln::FindNode(plus->getParent(), "Text");
            ASSERT_NE(text, nullptr);
            // Measured from the right edge of the sign to the left edge of the text. A sign ending
            // at 100 with a text starting at 108 leaves 8 and passes; a start at 98 gives -2, an
            // overlap, and fails, as does a start at 113.
            const float gap = WorldBox(*text).left - WorldBox(*plus).right;
            EXPECT_TRUE(gap >= 0 && gap <= 12)
                << "a gap of " << gap << " points before " << Player::Text(text);
        }
    }

    ASSERT_TRUE(player->Tap(Tab(*player, 1)));
    player->Step(10);
    EXPECT_TRUE(player->OnScreen("StoreCoins1")) << "the coins tab jumps to its section";
    const kiln::Node* lit = player->Find("Chosen", "Tab1");
    EXPECT_TRUE(lit != nullptr && lit->isVisible()) << "the tapped tab is lit";
    EXPECT_EQ(PriceOf(*player, "Coins1"), "$0.99");
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "store-03-coins"));
    // Each pack reads "+10K" with its sign just before the amount; the word "coins" stands on no line of its
    // own under it, the pack's head naming the coins already.
    for (int pack = 1; pack <= 6; ++pack)
    {
        const std::string cell = "StoreCoins" + std::to_string(pack);
        SCOPED_TRACE(cell);
        std::vector<kiln::Node*> texts;
        QethGames::Kiln::FindNodes(player->Find("TextContent", cell), "Text", texts);
        std::vector<std::string> lines;
        // Hidden and empty texts are left out, since the player does not see them; what remains is
        // compared with a single line. The size check after the loop also has to come before
        // `front()`, which needs a line to be there.
        for (const kiln::Node* text : texts)
            if (text->isVisible() && !Player::Text(text).empty())
                lines.push_back(Player::Text(text));
        ASSERT_EQ(lines.size(), 1u) << "the amount alone";
        EXPECT_NE(lines.front(), "coins");
        const kiln::Node* plus = QethGames::Kiln::FindNode(player->Find("TextContent", cell), "TextPlus");
        ASSERT_NE(plus, nullptr);
        const kiln::Node* amount = QethGames::Kiln::FindNode(plus->getParent(), "Text");
        ASSERT_NE(amount, nullptr);
        const float gap = WorldBox(*amount).left - WorldBox(*plus).right;
        EXPECT_TRUE(gap >= 0 && gap <= 6) << "a gap of " << gap << " points before " << lines.front();
    }

    // Read from the save folder and not from the running game, so the differences below show that
    // the coins reached the disk. The same reading is the base for both the lower and the upper
    // bound.
    const long long before = SavedBalance(save.path());
    ASSERT_GE(before, 0);
    const std::shared_ptr<Velmora::SceneContext> scenes = Scenes(*player);
    ASSERT_NE(scenes, nullptr);
    ASSERT_TRUE(player->Tap(BuyButton(*player, "Coins1")));
    // Two steps are enough for the purchase to begin and few enough for it to be still running,
    // which is the moment the indicator has to be seen. The wait for a count of zero comes later
    // for the same reason: before the purchase starts the count could be zero too.
    player->Step(2);
    EXPECT_GT(scenes->activityIndicator->GetCount(), 0) << "the indicator shows while the purchase runs";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "store-04-buying"));
    ASSERT_TRUE(player->StepUntil([&] { return SavedBalance(save.path()) - before >= 10000; }, 240))
        << "the coins are added and saved";
    ASSERT_TRUE(player->StepUntil([&] { return scenes->activityIndicator->GetCount() == 0; }, 240));
    EXPECT_TRUE(Unfinished(save.path()).empty()) << "finished once granted and saved";
    player->Step(60);
    // One grant adds 10,000 and a second would make it 20,000, so the bound lies exactly where a
    // double grant begins. Anything from 10,000 to 19,999 passes, which leaves room for other
    // income in the meantime. The steps before it give a late second grant time to show up.
    EXPECT_LT(SavedBalance(save.path()) - before, 20000) << "granted once";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "store-05-bought"));
    player->Close();
}

TEST_F(StoreVisits, AGameKilledAfterThePurchaseIsReportedGetsTheCoinsOnceAfterTheRestart)
{
    kiln::testing::TempFolder save;
    kiln::testing::TempFolder killed;
    SaveGame(save.path());
    std::vector<std::string> screens;
    // Kept outside the block because the restarted game is measured against it too. That works
    // across the two folders since the second starts as a copy of the first.
    long long before = 0;
    {
        std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save.path()));
        ASSERT_NE(player, nullptr);
        OpenStore(*player, screens, "store-06-main");
        before = SavedBalance(save.path());
        ASSERT_TRUE(player->Tap(Tab(*player, 1)));
        player->Step(10);
        ASSERT_TRUE(player->Tap(BuyButton(*player, "Coins6")));
        // The files as a kill leaves them: the purchase reported and saved, not yet finished.
        ASSERT_TRUE(player->StepUntil(
            [&]
            {
                // The state is checked as well as the presence: a transaction may be on file
                // before it is paid, and a copy taken then would not be the case this visit is
                // about. Looking at the first entry is enough, as one purchase is made here.
                const auto waiting = Unfinished(save.path());
                return !waiting.empty() &&
                       waiting.front().state == platform::storekit::TransactionState::Purchased;
            },
            240));
        // The copy has to be taken before another step and before `Close`, because the game that
        // goes on running may grant the coins and finish the transaction. The target folder exists
        // already, hence the option to overwrite, and the recursive one brings the subfolders
        // along.
        std::filesystem::copy(save.path(), killed.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        player->Close();
    }
    ASSERT_EQ(Unfinished(killed.path()).size(), 1u);
    // One pack is 30,000,000 coins, so a smaller difference shows that the copy holds the purchase
    // without its coins. With that and the one waiting transaction, the coins seen after the
    // restart can come from nowhere but the restart.
    EXPECT_LT(SavedBalance(killed.path()) - before, 30000000) << "killed before the coins were saved";

    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(killed.path()));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "store-07-restarted"));
    ASSERT_TRUE(player->StepUntil([&] { return SavedBalance(killed.path()) - before >= 30000000; }, 240));
    player->Step(120);
    // The coins have arrived once by now; a second grant would bring the difference to 60,000,000.
    // The 120 steps before this give the game time to make that mistake, and the queue has to be
    // empty by then as well.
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
        ASSERT_TRUE(player->Tap(BuyButton(*player, "PlayerKit")));
        ASSERT_TRUE(player->StepUntil([&] { return ShownOwned(*player, "PlayerKit"); }, 240));
        player->Step(240);
        player->Close();
    }
    // A new install: a fresh save; the account's receipts stay with the store.
    SaveGame(fresh.path());
    // Nothing but the receipts is carried over, so the character's save knows nothing of the kit.
    // Without options this copy throws when the source is missing or the target exists, which
    // means the first game must have written its receipts and the fresh folder must hold none.
    std::filesystem::copy_file(
        std::filesystem::path(first.path()) / platform::storekit::PaymentQueue::ReceiptsFile,
        std::filesystem::path(fresh.path()) / platform::storekit::PaymentQueue::ReceiptsFile);
    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(fresh.path()));
    ASSERT_NE(player, nullptr);
    OpenStore(*player, screens, "store-09-main-fresh");
    // Price shown and owned label absent, although the receipts are already in the folder: having
    // them does not make the item owned by itself. The change after the tap is therefore the work
    // of the restore.
    EXPECT_EQ(PriceOf(*player, "PlayerKit"), "$7.99") << "not owned in the fresh save";
    EXPECT_FALSE(ShownOwned(*player, "PlayerKit"));
    ASSERT_TRUE(player->Tap("RestorePurchases"));
    ASSERT_TRUE(player->StepUntil([&] { return ShownOwned(*player, "PlayerKit"); }, 240)) << "restored";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "store-10-restored"));
    player->Close();
}

TEST_F(StoreVisits, APurchaseStartsTheDoubleOfferWhoseDialogOpensAtTheMainScreenAndIsBoughtThere)
{
    kiln::testing::TempFolder save;
    SaveGame(save.path());
    std::vector<std::string> screens;
    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save.path()));
    ASSERT_NE(player, nullptr);
    OpenStore(*player, screens, "offers-01-main");
    // The base for the rest of the visit: the dialog that opens later must come from the purchase,
    // not from an offer that was running before.
    EXPECT_EQ(player->Find("OfferButton"), nullptr) << "no offer runs yet";
    ASSERT_TRUE(player->Tap(Tab(*player, 1)));
    player->Step(10);
    const long long before = SavedBalance(save.path());
    ASSERT_TRUE(player->Tap(BuyButton(*player, "Coins1")));
    ASSERT_TRUE(player->StepUntil([&] { return SavedBalance(save.path()) - before >= 10000; }, 240));
    player->Step(180);
    player->Back();
    // Arriving at the main screen, the offer the purchase started shows its dialog.
    ASSERT_TRUE(player->WaitFor("OfferDialog", 600));
    player->Step(30);
    EXPECT_EQ(Player::Text(player->Find("TitleLabel", "OfferDialog")), "Double offer");
    EXPECT_FALSE(Player::Text(player->Find("TimeLabel", "OfferDialog")).empty());
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "offers-02-dialog"));
    kiln::Node* buyPass = player->Find("ButtonDouble2", "OfferDialog");
    ASSERT_NE(buyPass, nullptr);
    ASSERT_FALSE(Player::Text(QethGames::Kiln::FindNode(buyPass, "PriceLabel")).empty()) << "the price";
    // Both the price and the button are searched for inside this product's node, since a name such
    // as "ActivateButton" may occur once for each product of the dialog.
    ASSERT_TRUE(player->Tap(QethGames::Kiln::FindNode(buyPass, "ActivateButton")));
    const std::shared_ptr<Velmora::SceneContext> scenes = Scenes(*player);
    ASSERT_NE(scenes, nullptr);
    // Without these steps the wait for a count of zero could be over at once, before the purchase
    // has raised the count, and the picture would show the dialog too early.
    player->Step(2);
    ASSERT_TRUE(player->StepUntil([&] { return scenes->activityIndicator->GetCount() == 0; }, 600));
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "offers-03-dialog-bought"));
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "OfferDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("OfferButton") == nullptr; }, 240))
        << "buying the double product ended the offer: none runs any more";
    player->Close();
    // Read after the player is closed, when the game has saved its timers. The closed mark in the
    // slot is a stronger check than the missing button, which says just that no offer is shown.
    EXPECT_EQ(SavedOfferTime(save.path(), Velmora::Offers::OfferName::Offer6), Velmora::Offers::kClosed);
}

TEST_F(StoreVisits, ARunningOfferCountsOnTheMainScreenIsBoughtOnTheOffersScreenAndGrantedOnce)
{
    using Velmora::Offers::OfferName;
    kiln::testing::TempFolder save;
    kiln::testing::TempFolder restarted;
    // The offer is written into the save instead of being started by a purchase, so the countdown
    // has a known start and the visit does not depend on the store for it.
    SaveGameWithOffer(save.path(), OfferName::Offer2, 600);
    std::vector<std::string> screens;
    long long before = 0;
    {
        std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save.path()));
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(
            Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "offers-04-continued"));
        ASSERT_TRUE(player->WaitFor("OfferButton", 240)) << "shown while an offer runs";
        // Three hours from ten minutes ago: 2 h 50 min left, counting down.
        ASSERT_TRUE(player->StepUntil(
            [&] { return Player::Text(player->Find("ButtonLabel", "OfferButton")).rfind("02:4", 0) == 0; },
            240));
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "offers-05-main-counting"));
        before = SavedBalance(save.path());

        ASSERT_TRUE(player->Tap("OfferButton"));
        ASSERT_TRUE(player->WaitFor("TextHead"));
        player->Step(30);
        EXPECT_EQ(Player::Text(player->Find("TextHead")), "Treasure chest");
        ASSERT_TRUE(player->StepUntil([&] { return !Player::Text(player->Find("PriceLabel")).empty(); }));
        EXPECT_FALSE(Player::Text(player->Find("OldPriceLabel")).empty()) << "the crossed-out price";
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "offers-06-screen"));
        ASSERT_TRUE(player->Tap("ActivateButton"));
        ASSERT_TRUE(player->StepUntil([&] { return SavedBalance(save.path()) - before >= 1200000; }, 600))
            << "the offer's coins are added and saved";
        // The purchase, made while ads show, starts the double offer, which takes the bought one's place.
        ASSERT_TRUE(
            player->StepUntil([&] { return Player::Text(player->Find("TextHead")) == "Double offer"; }, 240))
            << "the bought offer leaves the list";
        player->Step(30);
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "offers-07-screen-bought"));
        // Back at the main screen the double offer shows its dialog; closing it keeps it running.
        player->Back();
        ASSERT_TRUE(player->WaitFor("OfferDialog", 600));
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", "OfferDialog")));
        player->Step(30);
        player->Close();
    }
    EXPECT_EQ(SavedOfferTime(save.path(), OfferName::Offer2), Velmora::Offers::kClosed) << "saved on leaving";
    // Here the copy is taken after the game has closed, unlike in the visit of the killed game:
    // this is an ordinary restart, with everything saved.
    std::filesystem::copy(save.path(), restarted.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(restarted.path()));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "offers-08-restarted"));
    player->Step(180);
    EXPECT_EQ(SavedOfferTime(restarted.path(), OfferName::Offer2), Velmora::Offers::kClosed)
        << "the bought offer stays closed";
    EXPECT_TRUE(player->OnScreen("OfferButton")) << "the double offer still runs";
    // The offer gives 1,200,000 coins, and twice that is the first value that fails. `before`
    // dates from the first game, so a second grant in either run would be caught.
    EXPECT_LT(SavedBalance(restarted.path()) - before, 2400000) << "granted once";
    EXPECT_TRUE(Unfinished(restarted.path()).empty());
    player->Close();
}

TEST_F(StoreVisits, PurchasesKeptWhileNoGameRanAreGrantedOnceAndShownInTheirDialog)
{
    kiln::testing::TempFolder save;
    SaveGame(save.path());
    const long long before = SavedBalance(save.path());
    {
        // As the postponer leaves the save: two products, and one the store does not sell.
        Velmora::Storage::FileSerializer file(save.path() + "/Save");
        const std::shared_ptr<Velmora::FullVersion::ApplicationState> state =
            Velmora::FullVersion::ApplicationState::Open(file);
        ASSERT_NE(state, nullptr);
        state->promotedState->document["PromotedInappsKey"] = kiln::Value(
            kiln::ValueVector{kiln::Value("Coins1"), kiln::Value("Coins2"), kiln::Value("Coins1000000")});
        ASSERT_TRUE(file.Write(Velmora::Storage::MakeDocument(*state)));
    }
    std::vector<std::string> screens;
    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save.path()));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "promoted-01-continued"));
    ASSERT_TRUE(player->WaitFor("PromotedDialog", 600));
    player->Step(30);
    EXPECT_NE(player->Find("PromotedCoins1", "PromotedDialog"), nullptr);
    EXPECT_NE(player->Find("PromotedCoins2", "PromotedDialog"), nullptr);
    EXPECT_EQ(player->Find("PromotedCoins1000000", "PromotedDialog"), nullptr) << "not sold: not granted";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "promoted-02-dialog"));
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "PromotedDialog")));
    player->Step(120);
    player->Close();
    // The player lives in the test's own scope here, so it is let go by hand. The next one opens
    // this very folder, and two games must not share it.
    player.reset();
    // 10,000 and 35,000 coins, once.
    const long long gained = SavedBalance(save.path()) - before;
    // 10,000 + 35,000 = 45,000 for the two products sold, and 90,000 if both were granted twice.
    // The lower bound fails if one of them is missing.
    EXPECT_GE(gained, 45000);
    EXPECT_LT(gained, 90000);

    // The same folder is used again, not a copy: if the kept list were still in the save, this
    // game would grant it and open the dialog a second time.
    std::unique_ptr<Player> again = Player::Start(GameScreens(), Options(save.path()));
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*again, &screens, kMainSceneNode, "promoted-03-again"));
    again->Step(240);
    EXPECT_EQ(again->Find("PromotedDialog"), nullptr) << "shown once";
    again->Close();
    // Counted from the balance before the first game, so the limit covers both runs together.
    EXPECT_LT(SavedBalance(save.path()) - before, 90000) << "granted once";
}

} // namespace
