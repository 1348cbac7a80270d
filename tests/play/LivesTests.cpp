// Whole lives played through the screens of the real program, headless on the build's bundle, each in
// parts that start the program again on the life's save folder, some of them killed with SIGKILL on the
// way: a life neglected to death, and a life played to victory. After each kill the game continues from
// its last save, which is never more than a minute of play (sixty game days) old, and the damaged-save
// handling is never set off.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "game/Date.h"
#include "game/FullVersion/GameContext.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/IWelfare.h"
#include "game/Game/State.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/LifeSupport.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/SavedGames.h"

namespace
{
using Velmora::Play::Player;
using namespace Velmora::Play::Testing;

// A minute of play: the saver's interval, sixty game days at a second each.
constexpr long long kMinuteOfDays = 60;

bool LivesPlayable()
{
#ifdef VELMORA_PLAY_IN_WINDOW
    return false;
#else
    return std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) / "Scenes/MainScene/Layer.ksb");
#endif
}

// Days since the epoch of a game date (day and month counted from 0).
long long DayNumber(const Velmora::Date& date)
{
    using namespace std::chrono;
    const sys_days first = year{date.yearIndex} / month{static_cast<unsigned>(date.monthIndex + 1)} / day{1};
    return (first + days{date.dayIndex}).time_since_epoch().count();
}

// The open play-through's date as a day number; -1 without one.
long long Today(Player& player)
{
    const auto game = OpenPlayThrough(player);
    return game != nullptr ? DayNumber(game->GetGame()->calendar->GetCurrentDate()) : -1;
}

// Game days on the main screen until `done`, a day a turn; false when it does not come within `days`.
bool PassDaysUntil(Player& player, const std::function<bool()>& done, int days)
{
    for (int day = 0; day < days; ++day)
    {
        if (done())
            return true;
        player.PassSeconds(1);
    }
    return done();
}

// What the save folder holds after a kill that a part reported at `today`: the game, saved within the
// last minute of play, and no damaged document.
void ExpectSavedWithinAMinute(const std::string& folder, long long today)
{
    const std::shared_ptr<Velmora::FullVersion::GameState> game = SavedGame(folder);
    ASSERT_NE(game, nullptr) << "the killed game is in its save";
    const long long saved = DayNumber(game->GetModelState()->currentDate);
    EXPECT_LE(saved, today);
    EXPECT_GE(saved, today - kMinuteOfDays) << "more than a minute of play was lost";
    EXPECT_TRUE(DamagedCopies(folder).empty()) << "a kill is not damage";
}

// ---- The neglected life ---------------------------------------------------------------------------------

// Nothing is bought and nothing is eaten: happiness and health fall month by month, the alerts say so, the
// last chance is declined and the game-over screen leads to a new game. Killed twice on the way.
TEST(Lives, ANeglectedLifeFallsThroughItsAlertsToTheGameOverScreenAndANewGame)
{
    if (!LivesPlayable())
        GTEST_SKIP() << "played headless on a bundle with the main layout";
    kiln::testing::TempFolder save;
    const std::string folder = save.path();

    // A first launch to a new game; four months of play, then the kill.
    const PartOutcome first = PlayPart(
        [&](Moment& moment)
        {
            std::unique_ptr<Player> player = Player::Start(GameScreens(), VisitOptions(folder));
            ASSERT_NE(player, nullptr);
            std::vector<std::string> screens;
            std::string date;
            ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 0));
            EXPECT_EQ(Player::Text(player->Find("Age")), "17 years");
            screens.push_back(player->Screenshot("death-01-new-life"));
            player->PassSeconds(125);
            EXPECT_NE(Player::Text(player->Find(kMainSceneNode)), date) << "the days went by";
            ExpectPhoneScreens(screens);
            moment.KillHere({{"today", std::to_string(Today(*player))}});
        });
    ASSERT_TRUE(first.killed);
    ExpectSavedWithinAMinute(folder, std::stoll(first.report.at("today")));

    // Continued where the save left it: the months go on until happiness falls below half and the alert
    // says so; killed a few months later.
    const PartOutcome second = PlayPart(
        [&](Moment& moment)
        {
            std::unique_ptr<Player> player = Player::Start(GameScreens(), VisitOptions(folder));
            ASSERT_NE(player, nullptr);
            std::vector<std::string> screens;
            ASSERT_TRUE(
                Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "death-02-continued"));
            const auto saved = SavedGame(folder);
            ASSERT_NE(saved, nullptr);
            EXPECT_LE(Today(*player) - DayNumber(saved->GetModelState()->currentDate), 3)
                << "the life goes on from its save";
            // The alerts of the life as they come, until the one that says how low it has fallen; the
            // first is shot.
            std::vector<std::string> titles;
            const auto welfareAlert = [&]
            {
                if (player->Find("AlertDialog") == nullptr)
                    return false;
                player->Step(60);
                const std::string title = Player::Text(player->Find("TitleLabel", "AlertDialog"));
                if (titles.empty())
                    screens.push_back(player->Screenshot("death-03-first-alert"));
                titles.push_back(title);
                if (title == "Happiness" || title == "Health")
                    return true;
                EXPECT_TRUE(Velmora::Play::CloseAlerts(*player));
                return false;
            };
            ASSERT_TRUE(PassDaysUntil(*player, welfareAlert, 30 * 30)) << "neglect brings a welfare alert";
            EXPECT_NE(Player::Text(player->Find("MessageLabel", "AlertDialog")).find("below 50%"),
                      std::string::npos);
            screens.push_back(player->Screenshot("death-04-welfare-alert"));
            ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
            player->PassSeconds(70);
            ExpectPhoneScreens(screens);
            moment.KillHere({{"today", std::to_string(Today(*player))}});
        });
    ASSERT_TRUE(second.killed);
    ExpectSavedWithinAMinute(folder, std::stoll(second.report.at("today")));

    // The end: the last chance is declined, the game-over screen shows the life, and a new game starts
    // from it.
    const PartOutcome last = PlayPart(
        [&](Moment&)
        {
            Velmora::Play::PlayerOptions options = VisitOptions(folder);
            std::unique_ptr<Player> player = Player::Start(GameScreens(), options);
            ASSERT_NE(player, nullptr);
            std::vector<std::string> screens;
            ASSERT_TRUE(
                Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "death-05-continued"));
            ASSERT_TRUE(PassDaysUntil(
                *player,
                [&]
                {
                    // The later alerts are closed as they come.
                    if (player->Find("AlertDialog") != nullptr)
                        (void)Velmora::Play::CloseAlerts(*player);
                    return player->Find("LastChance") != nullptr;
                },
                30 * 30))
                << "the neglected life runs out";
            player->Step(30);
            EXPECT_FALSE(Player::Text(player->Find("LastChanceTitle")).empty());
            screens.push_back(player->Screenshot("death-06-last-chance"));
            ASSERT_TRUE(player->Tap(player->Find("DeclineButton", "LastChance")));
            ASSERT_TRUE(player->WaitFor(kGameOverSceneNode, 240)) << "declined, the life ends";
            ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen(kGameOverSceneNode); }, 120));
            player->Step(60);
            EXPECT_EQ(player->Find("LastChance"), nullptr);
            EXPECT_FALSE(Player::Text(player->Find("NameLabel")).empty()) << "the life's name";
            EXPECT_FALSE(Player::Text(player->Find("DatesLabel")).empty()) << "the life's dates";
            screens.push_back(player->Screenshot("death-07-game-over"));

            ASSERT_TRUE(player->Tap(kGameOverSceneNode));
            ASSERT_TRUE(player->WaitFor(kNewGameSceneNode));
            player->Step(30);
            screens.push_back(player->Screenshot("death-08-new-game-after-death"));
            ASSERT_TRUE(player->Tap("ModelButton"));
            player->Step(30);
            ASSERT_TRUE(player->Tap("StartButton"));
            ASSERT_TRUE(player->WaitFor(kMainSceneNode));
            ASSERT_TRUE(Velmora::Play::CloseArrivalDialogs(*player));
            (void)player->FinishTutorial();
            player->Step(30);
            EXPECT_EQ(Player::Text(player->Find("Age")), "17 years") << "a new life";
            screens.push_back(player->Screenshot("death-09-next-life"));
            ExpectPhoneScreens(screens);
            player->Close();
        });
    EXPECT_TRUE(last.passed);
    const std::shared_ptr<Velmora::FullVersion::GameState> next = SavedGame(folder);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->GetModelState()->gameOver) << "the save holds the new life";
    EXPECT_EQ(next->GetModelState()->age, 17);
    EXPECT_TRUE(DamagedCopies(folder).empty());
}

} // namespace
