// The slot machine's result triggers and dialogs: the double-win window, the jackpot line, the win-x2
// dialog settled once by its buttons, its video or its closing, the jackpot collected however its dialog
// closes, the cashback paid only for its video, and a dialog that cannot be shown settling its spin at once.
#include "game/Slots/SlotDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Utils/Randomizer.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/Balance.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Scene/Presenter.h"
#include "game/Slots/Bets.h"
#include "game/Slots/GameContext.h"
#include "game/Slots/SlotScreen.h"
#include "tests/game/DialogSceneTest.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"

namespace Velmora::OLSlots
{
namespace
{

struct FixedPolicy : IBetPolicy
{
    long long GetStep() const override { return 1; }
    long long GetDefaultBet() const override { return 1; }
    long long GetMaxBet() const override { return max; }
    void AddHandler(IPolicyHandler*) override {}
    void RemoveHandler(IPolicyHandler*) override {}
    // Tests change this value directly; 1000 puts the double-win window at 3000 to 10000, and 0
    // stands for a player without a salary.
    long long max = 1000;
};

// The completion runs inside Show, so the dialog has its answer before the button press returns.
// The value of grant is read at that moment and must be set before the press.
struct ScriptedVideo : Ads::IRewardedVideo
{
    bool IsAvailable() override { return true; }
    void Show(std::string placement, std::function<void(bool)> completion) override
    {
        placements.push_back(placement);
        if (completion)
            completion(grant);
    }
    void AddHandler(Ads::IVideoHandler*) override {}
    void RemoveHandler(Ads::IVideoHandler*) override {}
    std::vector<std::string> placements;
    bool grant = true;
};

// Completing at once keeps whatever waits for the interstitial from holding up the test.
struct CountingInterstitial : Ads::IInterstitial
{
    bool IsAvailable() override { return true; }
    void Show(std::function<void()> completion) override
    {
        ++shown;
        if (completion)
            completion();
    }
    void AddHandler(Ads::IInterstitialHandler*) override {}
    void RemoveHandler(Ads::IInterstitialHandler*) override {}
    int shown = 0;
};

// The caller's balance is shared with the game's context, so the test sees the coins that spins
// take and pay. The fixed seeds, 7 and 11, make the lines repeat from run to run. The ads are left
// unset, since the trigger test does without them.
std::shared_ptr<Session> MakeSession(const std::shared_ptr<Balance>& balance)
{
    auto session = std::make_shared<Session>();
    session->context = std::make_shared<GameContext>(Testing::CalendarAt(1709632800),
                                                     std::make_shared<FullVersion::MinigameState>(), balance);
    session->lines = std::make_shared<NewLineGenerator>(
        std::make_shared<QethGames::Utils::UniformDefaultRandomizer>(0.0, 1.0, 7u),
        std::make_shared<NewTableRandom>(GetWinTables(), 11u));
    session->game = std::make_shared<Game>(session->context, session->lines, MakeBoostLines());
    session->betPolicy = std::make_shared<FixedPolicy>();
    session->coins = [](long long amount) { return std::to_string(amount); };
    return session;
}

TEST(SlotTriggers, TheDoubleWinIsOfferedForWinsOfThreeToTenSalariesAndTheJackpotLineOpensItsDialog)
{
    const auto session = MakeSession(std::make_shared<Balance>(Coins(100000)));
    struct Case
    {
        long long bet;
        int multiplier;
        bool offerAnswer;
        // This is the expected return of Trigger: false when a dialog has taken over the result,
        // true when the result is passed on. An offer that answers false, as in the last row,
        // counts as made but still passes the result on.
        bool passedOn;
        int offers;
    };
    // Salary 1000: the window is [3000, 10000].
    const Case cases[] = {
        {300, 10, true, false, 1}, {299, 10, true, true, 0}, {400, 25, true, false, 1},
        {401, 25, true, true, 0},  {500, 0, true, true, 0},  {300, 10, false, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bet << " x" << c.multiplier);
        int offers = 0;
        kiln::RefPtr<WinX2TriggerComponent> trigger(WinX2TriggerComponent::Create(session,
                                                                                  [&]
                                                                                  {
                                                                                      ++offers;
                                                                                      return c.offerAnswer;
                                                                                  }));
        ASSERT_NE(trigger, nullptr);
        // The win is the game's stake times the line's multiplier, so the stake must be set before
        // Trigger. 300 x 10 = 3000 and 400 x 25 = 10000 sit on the two edges and are offered; 299
        // x 10 = 2990 and 401 x 25 = 10025 fall just outside.
        session->game->SetBet(c.bet);
        EXPECT_EQ(trigger->Trigger(std::make_shared<SlotLine>(1, 1, 1, c.multiplier)), c.passedOn);
        EXPECT_EQ(offers, c.offers);
    }
    // The cast holds because MakeSession installs a FixedPolicy. The stake is still 300 from the
    // last row, and 300 x 25 = 7500 would lie inside the old window, so the missing salary alone
    // decides the result.
    static_cast<FixedPolicy&>(*session->betPolicy).max = 0;
    kiln::RefPtr<WinX2TriggerComponent> unpaid(WinX2TriggerComponent::Create(session, [] { return true; }));
    EXPECT_TRUE(unpaid->Trigger(std::make_shared<SlotLine>(1, 1, 1, 25))) << "no salary, no window";

    int opened = 0;
    kiln::RefPtr<JackpotTrigger> jackpot(JackpotTrigger::Create(session->game, [&] { ++opened; }));
    ASSERT_NE(jackpot, nullptr);
    // Three equal symbols at multiplier 25 are not enough to open the dialog; the line from
    // JackpotLine is.
    EXPECT_TRUE(jackpot->Trigger(std::make_shared<SlotLine>(5, 5, 5, 25)));
    EXPECT_TRUE(jackpot->Trigger(std::make_shared<SlotLine>(6, 6, 1, 0)));
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(jackpot->Trigger(NewLineGenerator::JackpotLine()));
    EXPECT_EQ(opened, 1);
}

// Fixture for tests that show real dialogs: it adds the ads to the session, hands that session to
// SlotDialogs and offers helpers to reach a winning spin and read the open dialog.
class SlotDialogsTest : public Testing::DialogSceneTest
{
protected:
    void SetUp() override
    {
        // The base comes first, because the services, presenter and loader used below belong to
        // it.
        DialogSceneTest::SetUp();
        services->text->SetLanguage("");
        session->rewardedVideo = video;
        session->interstitial = interstitial;
        dialogs = std::make_shared<SlotDialogs>(session, presenter, loader, [this] { ++leaves; });
    }

    void TearDown() override
    {
        // Closing a dialog can still settle a spin or leave the screen, so it is done while the
        // dialogs, the session and the leave counter exist. The base, which owns the scene, is
        // torn down last.
        presenter->ForceCloseAll();
        dialogs.reset();
        DialogSceneTest::TearDown();
    }

    // Spins until a winning line waits to be settled; its win.
    long long SpinToAWin(long long bet)
    {
        // The winning spin is returned unsettled, because paying it is the job of the dialog under
        // test.
        session->game->SetBet(bet);
        for (int spin = 0; spin < 300; ++spin)
        {
            const Line& line = session->game->Spin();
            if (line->GetMultiplier() >= 1)
            {
                // Read after Spin has taken the stake, so the later difference is the payout
                // alone.
                coinsBefore = balance->GetCoins().Get();
                return bet * line->GetMultiplier();
            }
            // A losing spin is finished and cleared here so that the next one can start.
            session->game->FinishSpin();
            session->game->ClearSpinning();
        }
        // ADD_FAILURE records the failure without leaving the test, so a value still has to be
        // returned.
        ADD_FAILURE() << "no winning line in 300 spins";
        return 0;
    }

    kiln::Node* Top() const
    {
        Scene::DialogComponent* top = presenter->GetTop();
        return top != nullptr ? top->GetNode() : nullptr;
    }

    static std::string TextOf(kiln::Node* dialog, const char* name)
    {
        auto* text = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(dialog, name));
        return text != nullptr ? text->getString() : "<none>";
    }

    // Must stay declared before session, whose initialiser passes this balance to MakeSession.
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Coins(100000));
    std::shared_ptr<Session> session = MakeSession(balance);
    std::shared_ptr<ScriptedVideo> video = std::make_shared<ScriptedVideo>();
    std::shared_ptr<CountingInterstitial> interstitial = std::make_shared<CountingInterstitial>();
    int leaves = 0;
    std::shared_ptr<SlotDialogs> dialogs;
    // Set by SpinToAWin when it finds a win; not meaningful before that.
    long long coinsBefore = 0;
};

TEST_F(SlotDialogsTest, TheDoubleWinIsSettledOnceByItsAnswer)
{
    struct Case
    {
        const char* name;
        std::function<void(kiln::Node*)> answer;
        // How many times the win is paid: 1 for the normal payout, 2 for the doubled one. It also
        // tells the rows that expect an interstitial from the one that does not.
        long long factor;
    };
    // Anything but a doubled win offers an interstitial.
    const Case cases[] = {
        {"no thanks", [this](kiln::Node* d) { Press(d, "CancelButton"); }, 1},
        {"closed", [this](kiln::Node*) { presenter->ForceCloseAll(); }, 1},
        {"video watched", [this](kiln::Node* d) { Press(d, "Button"); }, 2},
        {"video not granted",
         [this](kiln::Node* d)
         {
             // A refused video leaves the dialog open with nothing settled, so it takes the cancel
             // button afterwards to pay the normal win.
             video->grant = false;
             Press(d, "Button");
             Run(0.2f);
             Press(d, "CancelButton");
         },
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The refused row switches this off, and the rows share one video.
        video->grant = true;
        const int interstitials = interstitial->shown;
        const long long win = SpinToAWin(40);
        ASSERT_TRUE(dialogs->CreateWinX2Dialog());
        // The flag is up as soon as the dialog is created, before the scene has run, and must be
        // down again once the result is settled.
        EXPECT_TRUE(*session->awaitingResult);
        Run(0.5f);
        kiln::Node* dialog = Top();
        ASSERT_NE(dialog, nullptr);
        // The dialog shows both outcomes: a stake of 40 at multiplier 10, for example, gives
        // "+400" here and "+800" on the video button.
        EXPECT_EQ(TextOf(dialog, "CoinsText"), "+" + std::to_string(win));
        EXPECT_EQ(TextOf(dialog, "PriceLabel"), "+" + std::to_string(2 * win));
        c.answer(dialog);
        Run(0.6f);
        EXPECT_EQ(balance->GetCoins().Get(), coinsBefore + c.factor * win);
        EXPECT_FALSE(*session->awaitingResult);
        EXPECT_EQ(presenter->GetTop(), nullptr);
        EXPECT_EQ(interstitial->shown - interstitials, c.factor == 2 ? 0 : 1);
        // Nothing more is paid however the dialog goes.
        presenter->ForceCloseAll();
        EXPECT_EQ(balance->GetCoins().Get(), coinsBefore + c.factor * win);
        // The dialog has paid the win, but the game still counts as spinning until this call, and
        // the next row spins again.
        session->game->ClearSpinning();
    }
    EXPECT_EQ(video->placements.front(), "SlotsX2");
}

TEST_F(SlotDialogsTest, TheJackpotIsCollectedHoweverItsDialogCloses)
{
    for (const bool accept : {true, false})
    {
        SCOPED_TRACE(accept ? "collect" : "closed");
        // Collecting moves the game on to another amount, so the current one is read before the
        // dialog opens.
        const long long jackpot = session->game->GetJackpot();
        ASSERT_GT(jackpot, 0);
        const long long before = balance->GetCoins().Get();
        ASSERT_TRUE(dialogs->CreateJackpotDialog());
        Run(0.5f);
        kiln::Node* dialog = Top();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(TextOf(dialog, "CoinsText"), "+" + std::to_string(jackpot));
        if (accept)
            Press(dialog, "Button");
        else
            presenter->ForceCloseAll();
        Run(0.6f);
        EXPECT_EQ(balance->GetCoins().Get(), before + jackpot);
        // The second pass therefore collects a different jackpot, which is why the amount is read
        // inside the loop.
        EXPECT_NE(session->game->GetJackpot(), jackpot) << "the next stage's amount";
        EXPECT_FALSE(*session->awaitingResult);
    }
}

TEST_F(SlotDialogsTest, TheCashbackIsCollectedOnlyForAWatchedVideoAndLeavingTheScreenLeavesAfterIt)
{
    struct Case
    {
        const char* name;
        // Passed to CreateCashbackDialog to say that the player is on the way out, so closing the
        // dialog should also leave the screen.
        bool closing;
        const char* button;
        bool grant;
        bool paid;
        // False just for the refused video: the dialog stays up, the cashback is kept, and no
        // interstitial is shown.
        bool closed;
        int interstitials;
    };
    const Case cases[] = {
        {"video", false, "Button", true, true, true, 0},
        {"video, leaving", true, "Button", true, true, true, 0},
        {"video refused", false, "Button", false, false, false, 0},
        {"closed", false, "CloseButton", true, false, true, 1},
        {"closed, leaving", true, "CloseButton", true, false, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        session->game->SetBet(250);
        // Cashback needs a losing spin, so winning lines are cleared without being settled until a
        // line with multiplier 0 comes. The stakes this costs do not matter, as the coins are read
        // afterwards.
        while (session->game->Spin()->GetMultiplier() != 0)
            session->game->ClearSpinning();
        session->game->FinishSpin();
        session->game->ClearSpinning();
        const long long cashback = session->game->GetCashback();
        // A tenth of the 250 stake is 25, the least that a lost spin must have added.
        ASSERT_GE(cashback, 25);
        const long long before = balance->GetCoins().Get();
        const int leftBefore = leaves;
        const int interstitials = interstitial->shown;
        video->grant = c.grant;
        ASSERT_TRUE(dialogs->CreateCashbackDialog(c.closing));
        Run(0.5f);
        kiln::Node* dialog = Top();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getName(), "SlotCashbackDialog");
        EXPECT_EQ(TextOf(dialog, "CoinsText"), "+" + std::to_string(cashback));
        Press(dialog, c.button);
        Run(0.6f);
        EXPECT_EQ(balance->GetCoins().Get(), before + (c.paid ? cashback : 0));
        // An unpaid cashback stays with the game for a later offer; a paid one drops to 0 and
        // cannot be collected again.
        EXPECT_EQ(session->game->GetCashback(), c.paid ? 0 : cashback);
        EXPECT_EQ(presenter->GetTop() == nullptr, c.closed);
        EXPECT_EQ(leaves - leftBefore, c.closing && c.closed ? 1 : 0);
        EXPECT_EQ(interstitial->shown - interstitials, c.interstitials);
        // Closes the dialog that the refused row leaves open. In the other rows it checks that a
        // further close does not leave the screen a second time.
        presenter->ForceCloseAll();
        Run(0.1f);
        EXPECT_EQ(leaves - leftBefore, c.closing && c.closed ? 1 : 0) << "left once";
        // Empties what the unpaid rows have kept, so that the next row starts from its own losing
        // spin.
        session->game->CollectCashback();
    }
    EXPECT_EQ(video->placements.back(), "SlotsCashback");
}

TEST_F(SlotDialogsTest, ADialogThatCannotBeShownSettlesItsSpinAtOnce)
{
    // The capture must exist before the first failing dialog, or the message checked below would
    // be missed.
    kiln::ScopedLogCapture capture;
    // With no bundle at this path the layouts cannot be loaded, so the Create calls below return
    // false.
    UseBundle("/nonexistent");
    const long long win = SpinToAWin(40);
    EXPECT_FALSE(dialogs->CreateWinX2Dialog());
    EXPECT_EQ(balance->GetCoins().Get(), coinsBefore + win) << "the normal win";
    EXPECT_FALSE(*session->awaitingResult);

    const long long jackpot = session->game->GetJackpot();
    // Read again because the win above has already changed the balance.
    const long long before = balance->GetCoins().Get();
    EXPECT_FALSE(dialogs->CreateJackpotDialog());
    EXPECT_EQ(balance->GetCoins().Get(), before + jackpot) << "collected";
    EXPECT_TRUE(
        capture.contains("SLOTS: the slot dialog Scenes/Slots/Dialogs/X2Dialog.ksb could not be loaded"));
    // Even with the leaving flag set, a failed cashback dialog does not call the leave callback;
    // the caller learns of it from the false result.
    EXPECT_FALSE(dialogs->CreateCashbackDialog(true));
    EXPECT_EQ(leaves, 0) << "no dialog, no leaving";
}

} // namespace
} // namespace Velmora::OLSlots
