// The other mini-games in the running game: from the start screen through the casino's waiting screen to
// the money clicker, played with taps and a held finger and banked once; the card game played to a
// payout, then its coins and score on the information screen's mini-game page. Every screen visited is
// written to <build>/screens.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/FindGirl/LayerFactory.h"
#include "game/Game/Context.h"
#include "game/Game/Findings.h"
#include "game/Game/IBalance.h"
#include "game/Game/IJob.h"
#include "game/Game/JobItem.h"
#include "game/RurirodeScene/LayerFactory.h"
#include "game/SceneContext/RootWidget.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/ScreenReport.h"

namespace Velmora::Play::MiniGamesVisitsTesting
{

using Testing::kInWindow;

// The caller owns the save folder and passes in its own, so each test starts a separate life.
PlayerOptions Options(const kiln::testing::TempFolder& save)
{
    PlayerOptions options;
    options.window = kInWindow;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = std::string(VELMORA_SCREENS_DIR) + (kInWindow ? "/window" : "");
    return options;
}

// Walks from the scene's root widget down to the running game and gives null as soon as a link is
// missing, for example when no life is being played. The pointer is borrowed from the
// play-through, so it must not be used after that life is left.
Game::Context* Played(Player& player)
{
    RootWidget* root = Testing::FindRoot(player.GetScene());
    const auto composition = root != nullptr ? root->GetComposition() : nullptr;
    // The conditional yields a temporary, and binding it to a const reference keeps it alive until
    // the function returns.
    const auto& launcher = composition != nullptr ? composition->GetGameLauncher() : nullptr;
    const auto& playThrough = launcher != nullptr ? launcher->GetPlayThrough() : nullptr;
    return playThrough != nullptr ? playThrough->GetGame().get() : nullptr;
}

// Gives -1 when there is no game or no balance, so a missing game shows up as a failed comparison.
long long Balance(Player& player)
{
    const Game::Context* game = Played(player);
    return game != nullptr && game->balance != nullptr ? game->balance->GetCoins().Get() : -1;
}

// The balance less the salaries of the months that ended since `from`.
long long BalanceWithoutPay(Player& player, const Velmora::Date& from)
{
    // Game days go on passing while the tests step frames, so a month can end between two
    // readings. With 1500 coins at `from`, a salary of 1000 paid since and 9 coins won, the
    // balance is 2509 and this returns 1509.
    const Game::Context* game = Played(player);
    return Balance(player) - (game != nullptr ? Testing::PayOfMonthsSince(*game, from) : 0);
}

// A new life with a job of the first tier (the mini-games are refused without one), on the waiting screen.
std::unique_ptr<Player> StartAtTheCasino(const kiln::testing::TempFolder& save,
                                         std::vector<std::string>& shots)
{
    std::unique_ptr<Player> player = Player::Start(GameScreens(), Options(save));
    std::string date;
    // The null check comes first, so the visits run only on a player that started. Their pictures
    // land in the caller's list and are checked there with its own.
    if (player == nullptr || !PlayNewGameVisits(*player, &shots, &date, 1))
        return nullptr;
    Game::Context* game = Played(*player);
    if (game == nullptr)
        return nullptr;
    // The job is put straight into the model, which spares the tests the way through the job
    // screens.
    Game::JobItem job;
    job.id = "Job1.1";
    job.salary = Coins(1000);
    game->job->Set(job);
    player->Step(10);
    if (!player->Tap("CasinoSceneButton") || !player->WaitFor("WaitingScene"))
        return nullptr;
    // More frames pass once the screen is found, so that the caller's first picture and tap meet a
    // screen that has had time to settle.
    player->Step(40);
    return player;
}

// Follows the pending coins through three ways of earning: two taps make 2, the held finger brings
// them to 9, and one last tap is banked by leaving, 10 in all.
TEST(MiniGamesVisits, TheMoneyClickerEarnsByTapAndHeldFingerAndBanksTheCoinsOnce)
{
    if (kInWindow)
        GTEST_SKIP() << "played headless: in the window the player visits the first screens";
    if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                 "Scenes/RurirodeScene/Layer.ksb"))
        GTEST_SKIP() << "the bundle has no clicker layout";
    // Declared before the player and so destroyed after it: the folder object outlives the game
    // that saves into it.
    kiln::testing::TempFolder save;
    std::vector<std::string> shots;
    std::unique_ptr<Player> player = StartAtTheCasino(save, shots);
    ASSERT_NE(player, nullptr);
    shots.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "minigames-01-waiting"));
    ASSERT_TRUE(player->Tap("ClickerButton"));
    ASSERT_TRUE(player->WaitFor("RurirodeScene"));
    // A new game's bar fills on the clicker's first second.
    player->Step(80);
    shots.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "minigames-02-clicker"));
    EXPECT_EQ(Player::Text(player->Find("SessionValText")), "0");
    EXPECT_EQ(Player::Text(player->Find("TextPlus")), "x1");

    // The balance and the date are read with no frame between them. If days passed in between, a
    // salary could be counted on one side only.
    const long long before = Balance(*player);
    const Velmora::Date from = Played(*player)->calendar->GetCurrentDate();
    ASSERT_TRUE(player->Tap("PanelTouch"));
    ASSERT_TRUE(player->Tap("PanelTouch"));
    EXPECT_EQ(Player::Text(player->Find("SessionValText")), "2");
    // Held for two and a half seconds: a batch of three clicks each full second, one more on the lift.
    int bills = 0;
    // 150 frames are 2.5 seconds at 60 a second: two full seconds give 2 x 3 clicks and the lift
    // one more. Those 7 on top of the 2 taps make the 9 expected below.
    ASSERT_TRUE(player->Hold(
        player->Find("PanelTouch"), 150,
        [&]
        {
            shots.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "minigames-03-clicker-held"));
            const auto* scene = player->Find("RurirodeScene");
            // Without the emitter the count stays 0, and the check after the hold fails.
            const auto* emitter = QethGames::Kiln::GetComponent<RurirodeScene::MoneyEmitter2>(scene);
            bills = emitter != nullptr ? emitter->GetBillCount() : 0;
        }));
    // The 0.15 s timer alone makes about 16 bills in 2.5 seconds, so the bound leaves room and
    // does not depend on an exact count.
    EXPECT_GT(bills, 10) << "a bill at the press, every move and every 0.15 s";
    EXPECT_EQ(Player::Text(player->Find("SessionValText")), "9");
    EXPECT_EQ(BalanceWithoutPay(*player, from), before) << "pending until taken";

    ASSERT_TRUE(player->Tap("ButtonTake"));
    player->Step(20);
    EXPECT_EQ(BalanceWithoutPay(*player, from), before + 9);
    EXPECT_EQ(Player::Text(player->Find("SessionValText")), "0");
    shots.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "minigames-04-clicker-banked"));

    // Coins left pending are banked on leaving, once.
    ASSERT_TRUE(player->Tap("PanelTouch"));
    ASSERT_TRUE(player->Tap("BackButton"));
    // The coins are banked as the screen leaves, so the balance is read only after its node is
    // gone.
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("RurirodeScene") == nullptr; }));
    player->Step(30);
    EXPECT_EQ(BalanceWithoutPay(*player, from), before + 10);
    ASSERT_TRUE(player->WaitFor("WaitingScene"));
    // Two more seconds on the waiting screen would reveal a second, late banking of the same coin.
    player->Step(120);
    EXPECT_EQ(BalanceWithoutPay(*player, from), before + 10);
    Testing::ExpectPhoneScreens(shots);
}

// False means hidden or not there at all. The check for true after a pick is what proves that the
// panel exists.
bool AdsPanelShown(const kiln::Node& layer)
{
    const kiln::Node* panel = QethGames::Kiln::FindNode(&layer, "FindGirlAdsPanel");
    return panel != nullptr && panel->isVisible();
}

// Picks one card per deal and deals again after each miss until the balance rises, then compares
// the net result with what the information screen reports.
TEST(MiniGamesVisits, TheCardGameTakesOneCardPerDealUntilItPays)
{
    if (kInWindow)
        GTEST_SKIP() << "played headless: in the window the player visits the first screens";
    if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) / "Scenes/FindGirl/Layer.ksb"))
        GTEST_SKIP() << "the bundle has no card game layout";
    kiln::testing::TempFolder save;
    std::vector<std::string> shots;
    std::unique_ptr<Player> player = StartAtTheCasino(save, shots);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->Tap("FindGirlButton"));
    ASSERT_TRUE(player->WaitFor("FindGirlScene"));
    player->Step(40);
    shots.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "minigames-05-cards-dealt"));
    // The cast gives null both for a missing node and for one of another type. The same layer
    // serves every deal and is not used once the back button is tapped.
    const auto* layer = dynamic_cast<FindGirl::FindGirlGameLayer*>(player->Find("FindGirlScene"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetDeck().GetCount(), FindGirl::kCards);
    EXPECT_FALSE(AdsPanelShown(*layer)) << "no video before a pick";
    {
        // Every dealt card shows its back, and the back carries a picture rather than a bare panel.
        std::vector<kiln::Node*> backs;
        QethGames::Kiln::FindNodes(layer, "Back", backs);
        // Without this count, an empty list would pass the loop below unnoticed.
        EXPECT_EQ(backs.size(), static_cast<std::size_t>(FindGirl::kCards));
        for (const kiln::Node* back : backs)
        {
            EXPECT_TRUE(back->isVisible());
            bool pictured = false;
            // One visible sprite with a frame among the direct children is enough; deeper nodes
            // are not searched.
            for (const kiln::Node* child : back->getChildren())
                if (const auto* sprite = dynamic_cast<const kiln::Sprite*>(child))
                    pictured = pictured || (sprite->isVisible() && sprite->getSpriteFrame() != nullptr);
            EXPECT_TRUE(pictured) << "a card back without a picture";
        }
    }

    Game::Context* game = Played(*player);
    ASSERT_NE(game, nullptr);
    // The score, date and balance from before the first deal are the base for the totals at the
    // end; `before` in the loop serves a single deal.
    const int found = game->findings->Get();
    const Velmora::Date from = game->calendar->GetCurrentDate();
    const long long start = BalanceWithoutPay(*player, from);
    bool paid = false;
    // If the deals are shuffled evenly, half of them pay, and 30 misses in a row have a chance of
    // about one in a billion.
    for (int deal = 0; deal < 30 && !paid; ++deal)
    {
        const long long before = BalanceWithoutPay(*player, from);
        ASSERT_TRUE(player->Tap("Panel_1"));
        player->Step(30);
        const long long after = BalanceWithoutPay(*player, from);
        // A second card of the same deal is refused.
        ASSERT_TRUE(player->Tap("Panel_4"));
        player->Step(10);
        EXPECT_EQ(BalanceWithoutPay(*player, from), after);
        EXPECT_EQ(layer->GetDeck().GetCount(), FindGirl::kCards - 1);
        EXPECT_TRUE(AdsPanelShown(*layer));
        // Only a rise counts as a payout; an unchanged or lower balance is a miss.
        paid = after > before;
        // When the very first deal pays, only the paid picture is taken.
        if (deal == 0 || paid)
            shots.push_back(Velmora::Play::Testing::CheckedScreenshot(
                *player, paid ? "minigames-07-cards-paid" : "minigames-06-cards-picked"));
        if (!paid)
        {
            // A miss saddens: after a few, the happiness alert comes over the cards and is closed.
            ASSERT_TRUE(CloseAlerts(*player));
            ASSERT_TRUE(player->Tap("RestartButton"));
            player->Step(30);
            // A new deal must restore the state the loop began with: a full deck and no video
            // panel.
            EXPECT_EQ(layer->GetDeck().GetCount(), FindGirl::kCards);
            EXPECT_FALSE(AdsPanelShown(*layer));
        }
        else
        {
            const long long gain = after - before;
            EXPECT_TRUE(gain == FindGirl::kLoveCoins || gain == FindGirl::kCashCoins) << gain;
            // The amount tells the two prizes apart, and only the love prize adds to the score. As
            // `found` dates from before the first deal, this also shows that the misses added
            // nothing.
            EXPECT_EQ(game->findings->Get(), found + (gain == FindGirl::kLoveCoins ? 1 : 0));
        }
    }
    EXPECT_TRUE(paid) << "three cards in six pay";
    // Covers all the deals, so anything the misses cost is included, unlike `gain`, which is the
    // last deal alone.
    const long long won = BalanceWithoutPay(*player, from) - start;
    ASSERT_TRUE(player->Tap("BackButton"));
    ASSERT_TRUE(player->WaitFor("WaitingScene"));

    // The information screen's mini-game page shows the card game's net coins and its score.
    player->Step(30);
    // Several screens have a node named BackButton, so the search is limited to this one.
    ASSERT_TRUE(player->Tap(player->Find("BackButton", "WaitingScene")));
    ASSERT_TRUE(player->WaitFor("InfoSceneButton"));
    player->Step(20);
    ASSERT_TRUE(player->Tap("InfoSceneButton"));
    ASSERT_TRUE(player->WaitFor("BalanceInfoScene"));
    player->Step(30);
    ASSERT_TRUE(player->Tap("MiniGamesLabel")); // the info screen's Mini-games tab
    ASSERT_TRUE(player->WaitFor("MiniGameInfoScene"));
    player->Step(30);
    shots.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "minigames-08-information"));
    EXPECT_EQ(Player::Text(player->Find("CategoryLabel", "FindGirlItem")), "Find the girl");
    // Numbers are written without a plus, so it is put in front: a net win of 250 must read +250.
    EXPECT_EQ(Player::Text(player->Find("ValueLabel", "FindGirlItem")), "+" + std::to_string(won));
    EXPECT_EQ(Player::Text(player->Find("ScoreFGLabel", "FindGirlItem")),
              "Girls found: " + std::to_string(game->findings->Get()));
    // The casino's own game was not played in this life, so a zero here shows that the card coins
    // were not booked to it.
    EXPECT_EQ(Player::Text(player->Find("ValueLabel", "CasinoItem")), "0");
    EXPECT_EQ(Player::Text(player->Find("ScoreFGLabel", "CasinoItem")), "");
    ASSERT_TRUE(player->Tap(player->Find("BackButton", "MiniGameInfoScene")));
    ASSERT_TRUE(player->WaitFor("InfoSceneButton")) << "back on the main screen";
    Testing::ExpectPhoneScreens(shots);
}

} // namespace Velmora::Play::MiniGamesVisitsTesting
