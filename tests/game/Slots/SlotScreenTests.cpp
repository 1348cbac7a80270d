// The slot machine's screen on the bundle's layouts: the reels filled, run and stopped column by column on
// the dealt line with three cells at rest, the win presentation and its consume step, the stop button,
// the bet panel's buttons under the spin lock and its counting win label, the jackpot label, the close
// action's cashback offer, the result triggers and the slot dialogs, each settled once.
#include "game/Slots/SlotScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Utils/Randomizer.h"
#include "game/Ads/AdsContext.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Game/Balance.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Scene/Presenter.h"
#include "game/Slots/ApplicationContext.h"
#include "game/Slots/GameContext.h"
#include "game/Slots/Jackpot.h"
#include "game/Slots/SlotComponents.h"
#include "tests/game/RefusedService.h"
#include "tests/game/Slots/SlotScreenTestSupport.h"

namespace Velmora::OLSlots
{
namespace
{

TEST(SlotReels, CellsRunAtReelSpeedAndTheJackpotDigitsAreGrouped)
{
    // A 300-point column with 100-point cells: 1350 points a second; from the top edge to below the column.
    EXPECT_FLOAT_EQ(ReelSpeed(300.0f, 100.0f), 1350.0f);
    // A cell covers the column's 300 points and its own 100 to get out of sight: 400 at 1350 a
    // second takes about 0.296 seconds.
    EXPECT_NEAR((300.0f + 100.0f) / ReelSpeed(300.0f, 100.0f), 0.296f, 0.001f);
    // The sign stays outside the groups. The smallest long long is listed because its positive
    // counterpart does not fit the type, so simply negating it before grouping would overflow.
    const std::pair<long long, const char*> groups[] = {
        {0, "0"},
        {100, "100"},
        {999, "999"},
        {1000, "1 000"},
        {1234567, "1 234 567"},
        {-2500, "-2 500"},
        {std::numeric_limits<long long>::min(), "-9 223 372 036 854 775 808"}};
    for (const auto& [amount, text] : groups)
        EXPECT_EQ(GroupDigits(amount), text) << amount;
}

TEST_F(SlotScreenTest, TheReelsStopColumnByColumnOnTheDealtLineWithThreeCellsAtRest)
{
    SlotGameLayer* machine = Open();
    ASSERT_NE(machine, nullptr);
    const std::vector<kiln::Node*> columns = Columns();
    for (kiln::Node* column : columns)
    {
        ASSERT_NE(column, nullptr);
        // Three cells rest at the bottom edge, half the height and the full height, so in a
        // 300-point column they sit at 0, 150 and 300.
        const float H = column->getContentSize().height;
        ASSERT_EQ(column->getChildrenCount(), 3);
        for (int row = 0; row < 3; ++row)
            EXPECT_FLOAT_EQ(column->getChildren().at(row)->getPositionY(),
                            static_cast<float>(row) * H / 2.0f);
    }
    EXPECT_FALSE(WidgetOf(screen, "ConsumeButton")->isVisible());
    EXPECT_EQ(TextOf(screen, "BetLabel"), "40") << "the policy's default stake";
    EXPECT_EQ(TextOf(screen, "JackpotText"), "2 500");

    // Spins until one wins and one loses; each is settled on the line the reels show.
    bool sawWin = false;
    bool sawLoss = false;
    // Stops as soon as both outcomes have been seen. The limit of 40 bounds the test, and the
    // check after the loop fails if one of them never came up.
    for (int spin = 0; spin < 40 && !(sawWin && sawLoss); ++spin)
    {
        const long long before = balance->GetCoins().Get();
        // Starts the spin: the lock is taken at once and the stop button replaces the spin button.
        // The second call below must not deal again, which the single stake in the balance check
        // confirms.
        machine->PerformAction();
        EXPECT_TRUE(factory->GetBlocker()->IsActive());
        EXPECT_TRUE(WidgetOf(screen, "StopButton")->isVisible());
        EXPECT_FALSE(WidgetOf(screen, "SpinButton")->isVisible());
        machine->PerformAction(); // ignored while the reels run
        // The first column stops at 1.5 seconds, so at 1.6 the lock must still be held for the
        // others. After 3.6 seconds in all, every column has to be at rest.
        Run(1.6f);
        EXPECT_TRUE(factory->GetBlocker()->IsActive()) << "the later columns still run";
        Run(2.0f);
        ASSERT_FALSE(factory->GetBlocker()->IsActive());
        const Line& line = session->game->GetLine();
        ASSERT_NE(line, nullptr);
        // The session's line is what gets paid, so the cells on the reels have to be the same
        // ones. A difference would show the player one result and book another.
        EXPECT_EQ(machine->GetShownLine(), line->GetCells());
        for (kiln::Node* column : columns)
        {
            EXPECT_EQ(column->getChildrenCount(), 3) << "the cells below the column are gone";
            // The last child is the top cell, resting at the column's full height. Together with
            // the count of 3 this shows that the passing cells were removed.
            EXPECT_FLOAT_EQ(column->getChildren().back()->getPositionY(), column->getContentSize().height);
        }
        // 40 is the fixed policy's default stake, which this test does not change. A line of
        // multiplier 10 pays 400 and leaves the balance 360 up, a losing one leaves it 40 down.
        const long long win = line->GetMultiplier() * 40;
        EXPECT_EQ(balance->GetCoins().Get(), before - 40 + win) << "one stake, one payment";
        const bool won = line->GetMultiplier() > 0;
        EXPECT_EQ(WidgetOf(screen, "ConsumeButton")->isVisible(), won);
        EXPECT_EQ(WidgetOf(screen, "SpinButton")->isVisible(), !won);
        EXPECT_FALSE(WidgetOf(screen, "StopButton")->isVisible());
        if (won)
        {
            sawWin = true;
            EXPECT_TRUE(session->game->IsSpinning()) << "until the win is taken";
            // Gives the label time to finish counting, as it climbs to the win in steps and would
            // show a smaller number right after the stop.
            Run(1.0f);
            EXPECT_EQ(TextOf(screen, "WinLabel"), std::to_string(win)) << "counted up to the win";
            // Taking the win is what ends the spin: until then the consume button stands where the
            // spin button was. A lost spin ends by itself.
            Press(screen, "ConsumeButton");
            EXPECT_FALSE(session->game->IsSpinning());
            EXPECT_TRUE(WidgetOf(screen, "SpinButton")->isVisible());
        }
        else
        {
            sawLoss = true;
            EXPECT_FALSE(session->game->IsSpinning());
        }
    }
    EXPECT_TRUE(sawWin && sawLoss);
}

TEST_F(SlotScreenTest, TheStopButtonBringsEveryColumnToRestAtOnce)
{
    SlotGameLayer* machine = Open();
    ASSERT_NE(machine, nullptr);
    machine->PerformAction();
    // Long enough for the reels to be moving, and well before any column would stop by itself.
    Run(0.3f);
    auto* stop = WidgetOf(screen, "StopButton");
    Press(screen, "StopButton");
    // The press disables the button but leaves it visible while the columns come to rest, so it
    // cannot be pressed twice in one spin.
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(stop->isVisible());
    // Long before the first column's own stop at 1.5 s.
    Run(0.6f);
    EXPECT_FALSE(factory->GetBlocker()->IsActive());
    // Enabled again but hidden, ready for the next spin. Left disabled, it could not stop that
    // one.
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(stop->isVisible());
    EXPECT_EQ(machine->GetShownLine(), session->game->GetLine()->GetCells());
    // At rest, a second stop finds nothing to stop.
    const long long coins = balance->GetCoins().Get();
    // The columns have rested and the spin is settled, so this call may neither pay again nor add
    // cells to the columns.
    machine->StopAction();
    Run(0.5f);
    EXPECT_EQ(balance->GetCoins().Get(), coins);
    for (kiln::Node* column : Columns())
        EXPECT_EQ(column->getChildrenCount(), 3);
}

TEST_F(SlotScreenTest, LeavingWhileTheReelsRunSettlesThatSpinAndFreesTheLock)
{
    SlotGameLayer* machine = Open();
    ASSERT_NE(machine, nullptr);
    const long long before = balance->GetCoins().Get();
    machine->PerformAction();
    Run(0.2f);
    // The line is dealt when the spin starts, before the reels have stopped, so its win can be
    // read now and compared once the screen is gone.
    const long long win = session->game->GetLine()->GetMultiplier() * 40;
    // Removing the screen must itself settle the spin. The pointer is cleared because teardown
    // would otherwise remove the same screen a second time.
    screen->removeFromParent();
    screen = nullptr;
    EXPECT_FALSE(factory->GetBlocker()->IsActive()) << "the next screen can spin";
    EXPECT_EQ(balance->GetCoins().Get(), before - 40 + win);
    // The next visit starts over with the same lock.
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(factory->GetBlocker()->IsActive());
}

TEST_F(SlotScreenTest, TheBetButtonsMoveTheStakeOnlyWhileNoSpinRuns)
{
    ASSERT_NE(Open(), nullptr);
    struct Case
    {
        // Each row starts from the stake the row before it left, so their order matters. blocked
        // sets the lock by hand in place of a running spin, and shown is the label after the
        // press.
        const char* button;
        bool blocked;
        const char* shown;
    };
    // From 40 with a step of 50 and a maximum of 1000.
    const Case cases[] = {
        {"PlusBtn", false, "90"}, {"PlusBtn", true, "90"}, {"MinusBtn", false, "40"},
        {"MinusBtn", false, "1"}, {"MaxBet", true, "1"},   {"MaxBet", false, "1K"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.button) + (c.blocked ? " blocked" : ""));
        factory->GetBlocker()->Activate(c.blocked);
        Press(screen, c.button);
        EXPECT_EQ(TextOf(screen, "BetLabel"), c.shown);
    }
    factory->GetBlocker()->Activate(false);
    // Reaching the maximum with its own button is no reason for a notice. The next press would
    // make 1050, and that is the one that asks for it.
    EXPECT_EQ(context->notices, 0);
    Press(screen, "PlusBtn");
    EXPECT_EQ(context->notices, 1) << "above the policy's maximum";
    // From 1000 it takes 20 presses: 19 bring the stake to 50 and the last one stops at 1. The
    // limit of 30 keeps a stuck button from looping forever.
    for (int press = 0; press < 30 && TextOf(screen, "BetLabel") != "1"; ++press)
        Press(screen, "MinusBtn");
    EXPECT_EQ(TextOf(screen, "BetLabel"), "1");
    EXPECT_FALSE(WidgetOf(screen, "MinusBtn")->isEnabled()) << "a stake of 1 goes no lower";
}

// Prints bare digits, because the game's short form such as "1K" would hide the difference between
// the steps.
struct PlainCoins
{
    std::string Print(Coins amount) const { return std::to_string(amount.Get()); }
};

TEST_F(SlotScreenTest, AWinIsCountedUpInAtMostFivePulses)
{
    struct Case
    {
        long long win;
        std::vector<std::string> steps;
    };
    // Step k of five shows k fifths of the win, cut toward zero: for 7 that is 1.4, 2.8, 4.2, 5.6
    // and 7, shown as 1, 2, 4, 5 and 7. A win of 3 takes three steps of one, and zero a single
    // step. The smallest long long must get through without overflow, which multiplying it by k
    // before dividing would cause.
    const Case cases[] = {
        {3, {"1", "2", "3"}},
        {1000, {"200", "400", "600", "800", "1000"}},
        {7, {"1", "2", "4", "5", "7"}},
        {0, {"0"}},
        {-10, {"-2", "-4", "-6", "-8", "-10"}},
        {std::numeric_limits<long long>::min(),
         {"-1844674407370955161", "-3689348814741910323", "-5534023222112865484", "-7378697629483820646",
          "-9223372036854775808"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.win);
        kiln::ui::Text* label = kiln::ui::Text::create();
        ASSERT_NE(label, nullptr);
        // The animation counts in coins, and this component turns each amount into the label's
        // text.
        ASSERT_TRUE(label->addComponent(
            Kiln::FormatterComponent<Coins>::Create(QethGames::Text::Formatter<Coins>(PlainCoins{}))));
        root->addChild(label);
        SetAnimated(Coins(c.win), label);
        std::vector<std::string> shown;
        // Runs up to 60 frames, one second, and records the text when it differs from the last one
        // noted. Frames between two pulses therefore add no entries.
        for (int step = 0; step < 60 && shown.size() < c.steps.size(); ++step)
        {
            frame(1.0f / 60.0f);
            if (label->getString() != (shown.empty() ? std::string() : shown.back()))
                shown.push_back(label->getString());
        }
        EXPECT_EQ(shown, c.steps);
        label->removeFromParent();
    }
}

TEST_F(SlotScreenTest, TheDoubleWinIsOfferedForWinsOfThreeToTenSalariesAndTheJackpotLineOpensItsDialog)
{
    struct Case
    {
        // offerAnswer is what the offer callback returns, passedOn what the trigger must return,
        // and offers how often the callback was asked. A trigger returns false when its dialog
        // takes over the result and true when the result goes on as usual.
        long long bet;
        int multiplier;
        bool offerAnswer;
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
        // No node holds this component, so the reference pointer is what keeps it alive while it
        // is triggered.
        kiln::RefPtr<WinX2TriggerComponent> trigger(WinX2TriggerComponent::Create(session->gameContext,
                                                                                  session->game, ads,
                                                                                  [&]
                                                                                  {
                                                                                      ++offers;
                                                                                      return c.offerAnswer;
                                                                                  }));
        ASSERT_NE(trigger, nullptr);
        // The trigger takes the stake from the game and the multiplier from the line it is handed.
        // The line can therefore be made up here without a spin.
        session->game->SetBet(c.bet);
        EXPECT_EQ(trigger->Trigger(std::make_shared<SlotLine>(1, 1, 1, c.multiplier)), c.passedOn);
        EXPECT_EQ(offers, c.offers);
    }
    // The policy's maximum stands for the salary in this context, so 0 means there is none to
    // measure a win against. The offer would say yes, so the result passing on shows that it was
    // not taken up.
    context->policy->max = 0;
    kiln::RefPtr<WinX2TriggerComponent> unpaid(
        WinX2TriggerComponent::Create(session->gameContext, session->game, ads, [] { return true; }));
    EXPECT_TRUE(unpaid->Trigger(std::make_shared<SlotLine>(1, 1, 1, 25))) << "no salary, no window";

    int opened = 0;
    kiln::RefPtr<JackpotTrigger> jackpot(JackpotTrigger::Create(session->game, [&] { ++opened; }));
    ASSERT_NE(jackpot, nullptr);
    // Three equal cells with a multiplier of 25 are still an ordinary win. Just the generator's
    // own jackpot line opens the dialog and holds the result back.
    EXPECT_TRUE(jackpot->Trigger(std::make_shared<SlotLine>(5, 5, 5, 25)));
    EXPECT_TRUE(jackpot->Trigger(std::make_shared<SlotLine>(6, 6, 1, 0)));
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(jackpot->Trigger(NewLineGenerator::JackpotLine()));
    EXPECT_EQ(opened, 1);
}

TEST_F(SlotScreenTest, TheDoubleWinIsSettledOnceByItsAnswer)
{
    struct Case
    {
        // answer acts as the player on the open dialog, and factor is how many times the win must
        // be paid in the end.
        const char* name;
        std::function<void(kiln::Node*)> answer;
        long long factor;
    };
    // Anything but a doubled win offers an interstitial.
    const Case cases[] = {
        {"no thanks", [this](kiln::Node* d) { Press(d, "CancelButton"); }, 1},
        {"closed with its button", [this](kiln::Node* d) { Press(d, "CloseButton"); }, 1},
        {"closed", [this](kiln::Node*) { presenter->ForceCloseAll(); }, 1},
        {"video watched", [this](kiln::Node* d) { Press(d, "Button"); }, 2},
        {"video not granted",
         [this](kiln::Node* d)
         {
             // A video that was not granted leaves the dialog open and the win unsettled, so the
             // player still has to decline, and that pays the normal win.
             ads->video->grant = false;
             Press(d, "Button");
             Run(0.2f);
             Press(d, "CancelButton");
         },
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set again for each row because the ungranted one turns it off.
        ads->video->grant = true;
        // The counter runs on through all the rows, so each row compares with its own starting
        // value.
        const int interstitials = ads->interstitial->shown;
        const long long win = SpinToAWin();
        ASSERT_TRUE(factory->CreateWinX2Dialog());
        Run(0.5f);
        kiln::Node* dialog = Top();
        ASSERT_NE(dialog, nullptr);
        // The dialog shows both outcomes before the choice: a win of 400 reads "+400" and "+800".
        EXPECT_EQ(TextOf(dialog, "CoinsText"), "+" + std::to_string(win));
        EXPECT_EQ(TextOf(dialog, "PriceLabel"), "+" + std::to_string(2 * win));
        // Nothing doubles the win without a video.
        const kiln::Node* accept = QethGames::Kiln::FindNode(dialog, "AcceptButton");
        EXPECT_TRUE(accept == nullptr || !accept->isVisible());
        c.answer(dialog);
        Run(0.6f);
        EXPECT_EQ(balance->GetCoins().Get(), coinsBefore + c.factor * win);
        EXPECT_EQ(presenter->GetTop(), nullptr);
        EXPECT_EQ(ads->interstitial->shown - interstitials, c.factor == 2 ? 0 : 1);
        // Nothing more is paid however the dialog goes.
        presenter->ForceCloseAll();
        // Closing everything again must change nothing. The dialog has paid already, and a second
        // settlement on closing would show as one more win.
        EXPECT_EQ(balance->GetCoins().Get(), coinsBefore + c.factor * win);
        // No screen is open to end the spin, so the mark is cleared by hand before the next row
        // spins.
        session->game->ClearSpinning();
    }
    EXPECT_EQ(ads->video->placements.front(), "SlotsX2");
}

TEST_F(SlotScreenTest, TheJackpotIsCollectedHoweverItsDialogClosesAndItsLabelFollowsTheStage)
{
    ASSERT_NE(Open(), nullptr);
    struct Case
    {
        // The rows build on each other: every way of closing collects the jackpot and moves it on
        // a stage, so each row starts with the amount the one before names as next.
        const char* name;
        // Pressed in the dialog; none: the dialog is closed from outside.
        const char* button;
        const char* shown;
        long long next;
    };
    // The stages' amounts: 2500, 100000, 1000000, then 100000000 twice.
    const Case cases[] = {
        {"collect", "Button", "+2.5K", 100000},
        {"continue", "CancelButton", "+100K", 1000000},
        {"closed with its button", "CloseButton", "+1M", 100000000},
        {"closed", nullptr, "+100M", 100000000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Read before the dialog opens, because collecting replaces it with the next stage's
        // amount.
        const long long jackpot = session->game->GetJackpot();
        ASSERT_GT(jackpot, 0);
        const long long before = balance->GetCoins().Get();
        ASSERT_TRUE(factory->CreateJackpotDialog());
        Run(0.5f);
        kiln::Node* dialog = Top();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(TextOf(dialog, "CoinsText"), c.shown);
        if (c.button != nullptr)
            Press(dialog, c.button);
        else
            presenter->ForceCloseAll();
        Run(0.6f);
        EXPECT_EQ(presenter->GetTop(), nullptr);
        EXPECT_EQ(balance->GetCoins().Get(), before + jackpot);
        EXPECT_EQ(session->game->GetJackpot(), c.next) << "the next stage's amount";
        // The screen stays open behind the dialogs, and its label must follow the new stage
        // without being opened again.
        EXPECT_EQ(TextOf(screen, "JackpotText"), GroupDigits(session->game->GetJackpot()));
        // Collected once however the dialog went.
        presenter->ForceCloseAll();
        EXPECT_EQ(balance->GetCoins().Get(), before + jackpot);
    }
}

TEST_F(SlotScreenTest, TheCashbackIsCollectedOnlyForAWatchedVideoAndLeavingTheScreenLeavesAfterIt)
{
    struct Case
    {
        const char* name;
        // closing tells the factory that the offer came up because the player is leaving. paid and
        // closed say what must have happened to the coins and the dialog, and interstitials how
        // many were shown by then.
        bool closing;
        const char* button;
        bool grant;
        bool paid;
        bool closed;
        int interstitials;
    };
    // A refused video changes nothing: the dialog stays, the cashback stays pending and no
    // interstitial comes. Closing without a video costs one interstitial and pays nothing.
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
        // The spin stakes the controller's bet: 290.
        while (session->betController->GetBet() < 250)
            session->betController->IncreaseBet();
        // Cashback needs a losing spin, so winning lines are cleared without being finished, which
        // leaves their wins unpaid, until a losing one is dealt and settled.
        while (session->game->Spin()->GetMultiplier() != 0)
            session->game->ClearSpinning();
        session->game->FinishSpin();
        session->game->ClearSpinning();
        const long long cashback = session->game->GetCashback();
        ASSERT_GE(cashback, 25);
        const long long before = balance->GetCoins().Get();
        const int leftBefore = leaves;
        const int interstitials = ads->interstitial->shown;
        ads->video->grant = c.grant;
        ASSERT_TRUE(factory->CreateCashbackDialog(c.closing));
        Run(0.5f);
        kiln::Node* dialog = Top();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getName(), "SlotCashbackDialog");
        EXPECT_EQ(TextOf(dialog, "CoinsText"), "+" + std::to_string(cashback));
        Press(dialog, c.button);
        Run(0.6f);
        EXPECT_EQ(balance->GetCoins().Get(), before + (c.paid ? cashback : 0));
        // An offer that was turned down keeps its amount pending. Only the paid rows bring it to
        // zero.
        EXPECT_EQ(session->game->GetCashback(), c.paid ? 0 : cashback);
        EXPECT_EQ(presenter->GetTop() == nullptr, c.closed);
        // The leave callback runs once the dialog is gone, and just for an offer made on leaving.
        // The same check after the forced close shows that it does not run twice.
        EXPECT_EQ(leaves - leftBefore, c.closing && c.closed ? 1 : 0);
        EXPECT_EQ(ads->interstitial->shown - interstitials, c.interstitials);
        presenter->ForceCloseAll();
        Run(0.1f);
        EXPECT_EQ(leaves - leftBefore, c.closing && c.closed ? 1 : 0) << "left once";
        // Empties what an unpaid row left behind, so that it is not added to the next row's
        // amount.
        session->game->CollectCashback();
    }
    EXPECT_EQ(ads->video->placements.back(), "SlotsCashback");
}

TEST_F(SlotScreenTest, LeavingOffersThePendingCashbackOutsideTheTutorialAndAVisitForgetsIt)
{
    ASSERT_NE(Open(), nullptr);
    struct Case
    {
        const char* name;
        // cashback says whether a losing spin comes first, and offered whether the back button
        // must open the dialog instead of leaving straight away.
        bool cashback;
        bool tutorial;
        bool offered;
    };
    const Case cases[] = {
        {"nothing pending", false, false, false},
        {"pending", true, false, true},
        {"pending in the tutorial", true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        tutorial->active = c.tutorial;
        // Clears what the row before left pending, since closing an offer unpaid keeps the amount.
        session->game->ResetCashback();
        if (c.cashback)
        {
            while (session->game->Spin()->GetMultiplier() != 0)
                session->game->ClearSpinning();
            session->game->FinishSpin();
            session->game->ClearSpinning();
        }
        // Taken anew in each row, because closing an offer made on leaving counts as leaving too.
        const int left = leaves;
        Press(screen, "BackButton");
        Run(0.5f);
        EXPECT_EQ(Top() != nullptr, c.offered);
        // The button does one of two things: it leaves at once, or it opens the offer and the
        // leaving waits for the answer.
        EXPECT_EQ(leaves - left, c.offered ? 0 : 1);
        presenter->ForceCloseAll();
    }
    tutorial->active = false;
    screen->removeFromParent();
    screen = nullptr;
    // The last row ran in the tutorial, so its cashback was not offered and is still there.
    // Opening the screen again must drop it and hide its button.
    ASSERT_GT(session->game->GetCashback(), 0);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(session->game->GetCashback(), 0) << "cashback is offered per visit";
    EXPECT_FALSE(QethGames::Kiln::FindNode(screen, "ButtonCashback")->isVisible());
}

TEST_F(SlotScreenTest, ADialogThatCannotBeShownSettlesItsSpinAtOnce)
{
    // Set up before the bundle is switched, so that the message about the layout that fails to
    // load is caught.
    kiln::ScopedLogCapture capture;
    UseBundle("/nonexistent");
    // Spins on the game alone, which needs no layout, so this works although no dialog can be
    // loaded.
    const long long win = SpinToAWin();
    // With no dialog there is no answer to wait for, so the factory pays the win itself and
    // returns false. Otherwise the win would be lost with the spin left open.
    EXPECT_FALSE(factory->CreateWinX2Dialog());
    EXPECT_EQ(balance->GetCoins().Get(), coinsBefore + win) << "the normal win";

    const long long jackpot = session->game->GetJackpot();
    const long long before = balance->GetCoins().Get();
    EXPECT_FALSE(factory->CreateJackpotDialog());
    EXPECT_EQ(balance->GetCoins().Get(), before + jackpot) << "collected";
    EXPECT_TRUE(
        capture.contains("SLOTS: the slot dialog Scenes/Slots/Dialogs/X2Dialog.ksb could not be loaded"));
    // Returning false is how the caller learns that no offer is open. The factory does not run the
    // leave callback itself, even though the offer was meant for leaving.
    EXPECT_FALSE(factory->CreateCashbackDialog(true));
    EXPECT_EQ(leaves, 0) << "no dialog, no leaving";
}

TEST_F(SlotScreenTest, ASessionWithoutItsSlotGameContextIsRefusedByName)
{
    // The game context is what the refusal must name. The other two nulls are the same ones the
    // fixture passes when it builds a working session.
    Velmora::Testing::ExpectRefused(
        [this] { (void)SessionContext(nullptr, ads, store, nullptr, nullptr, tutorial, SeededLines()); },
        "Slots", "game context");
}

} // namespace
} // namespace Velmora::OLSlots
