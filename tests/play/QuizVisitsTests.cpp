// The quiz campaign in play: the challenges screen reached from the main screen, its entry locked until
// the time server answers, the first mission opened after a rewarded video and played to a win whose
// reward is paid once when its dialog closes, and the second mission waiting for the next server day.
// Headless (label `play`); each screen is written to the build's screens folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Ads/AdsFeatures.h"
#include "game/Composition/GameContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/State.h"
#include "game/Quantities/Coins.h"
#include "game/Storage/KeptRecord.h"
#include "platform/foundation/TimeZone.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/Ads/AdsFakes.h"
#include "tests/platform/http/TestServer.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{

Velmora::Play::PlayerOptions QuizOptions(const kiln::testing::TempFolder& save)
{
    Velmora::Play::PlayerOptions options;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = VELMORA_SCREENS_DIR;
    // The visits play the rewarded videos that open the missions.
    options.keepAds = true;
    return options;
}

// The device's date, which the program's stepped clock moves on.
long long Now()
{
    return platform::foundation::systemWallClock()->seconds();
}

class QuizVisits : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                     "Scenes/DailyChallengeV2/Layer1.ksb"))
            GTEST_SKIP() << "the bundle has no quiz layouts";
        // No interstitial comes up: its cooldown's clock stands still.
        Velmora::FullVersion::SetAdsPolicyClock(adsTime);
        // A game saved and read back once: its quiz is past the first opening's lock.
        ASSERT_NO_FATAL_FAILURE(Velmora::Play::Testing::WriteSavedGame(
            save.path(), "Quiz Kid", Velmora::Date{4, 0, 2000},
            [](Velmora::Game::State& state)
            {
                state.currentDate = Velmora::Date{10, 2, 2026};
                state.age = 26;
                state.life = 300.0;
            },
            [](Velmora::FullVersion::GameState& saved)
            {
                saved.GetKeptRecord("DC2StateKey")->document = {
                    {"DC2StageKey", kiln::Value(0)},
                    {"DC2TimestampKey", kiln::Value(0.0)},
                    {"DC2FirstTimeTimestampKey", kiln::Value(1.0)},
                    {"DC2IsFirstTimeKey", kiln::Value(false)}};
            }));
        player = Velmora::Play::Player::Start(GameScreens(), QuizOptions(save));
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "quiz-00-main"));
        ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
        game = Velmora::Play::Testing::OpenPlayThrough(*player);
        ASSERT_NE(game, nullptr);
    }

    void TearDown() override
    {
        game.reset();
        player.reset();
        Velmora::FullVersion::SetAdsPolicyClock(nullptr);
        Velmora::Play::Testing::UseTimeServer("");
    }

    // The server says `time`; the application goes away and comes back, and asks it.
    void ServerTime(long long time)
    {
        server.reply("/time", 200, R"({"status":0,"data":)" + std::to_string(time) + "}");
        Velmora::Play::Testing::UseTimeServer(server.url("/time"));
        player->LeaveAndReturn();
    }

    long long Balance() const { return Velmora::RawCoins(game->GetGame()->balance->GetCoins()); }

    // The entry's play button, then the stand-in's video, then the mission's screen.
    void OpenMission()
    {
        ASSERT_TRUE(player->StepUntil([&] { return player->Find("Button", "Campaign") != nullptr; }, 600))
            << "the entry is open";
        player->PassSeconds(2); // the video has loaded
        ASSERT_TRUE(player->Tap(player->Find("Button", "Campaign")));
        ASSERT_TRUE(player->WaitFor("AdCard", 60)) << "a rewarded video opens the mission";
        ASSERT_TRUE(player->StepUntil([&] { return player->Find("AdCard") == nullptr; }, 400));
        ASSERT_TRUE(player->WaitFor("DailyChallenge2Scene"));
        ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("TextText"); }, 120));
        player->Step(20);
    }

    void Choose(int answer)
    {
        kiln::Node* screen = player->Find("DailyChallenge2Scene");
        ASSERT_NE(screen, nullptr);
        std::vector<kiln::Node*> panels;
        QethGames::Kiln::FindNodes(screen, "AnswerPanel", panels);
        ASSERT_EQ(panels.size(), 2u);
        ASSERT_TRUE(
            player->Tap(QethGames::Kiln::FindNode(panels[static_cast<std::size_t>(answer)], "Button")));
        player->Step(2);
    }

    std::string TextOf(const char* name, const char* within) const
    {
        return Velmora::Play::Player::Text(player->Find(name, within));
    }

    std::shared_ptr<Velmora::Ads::Testing::ManualTime> adsTime =
        std::make_shared<Velmora::Ads::Testing::ManualTime>();
    velmora::test::TestServer server;
    kiln::testing::TempFolder save;
    std::unique_ptr<Velmora::Play::Player> player;
    std::shared_ptr<Velmora::FullVersion::GameContext> game;
    std::vector<std::string> screens;
};

TEST_F(QuizVisits, TheFirstMissionIsWonFromTheChallengesScreenAndTheSecondOpensTheNextServerDay)
{
    // Without server time the entry is locked.
    Velmora::Play::Testing::UseTimeServer(server.url("/gone"));
    server.reply("/gone", 500, "");
    player->LeaveAndReturn();
    ASSERT_TRUE(player->Tap("ChallengesSceneButton"));
    ASSERT_TRUE(player->WaitFor("Campaign"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("LockPanel"); }, 120));
    EXPECT_EQ(player->Find("Button", "Campaign"), nullptr) << "nothing opens without server time";
    player->Step(20);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "quiz-01-challenges-locked"));

    const long long now = Now();
    ServerTime(now);
    ASSERT_NO_FATAL_FAILURE(OpenMission());
    EXPECT_EQ(TextOf("MissionLabel", "DailyChallenge2Scene"), "Mission 1: A tight budget");
    EXPECT_EQ(TextOf("TextText", "DailyChallenge2Scene"), "Morning. How do you start the day?");
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "quiz-02-mission-1"));

    // The budget mission: the team lunch wins it outright, and the purse never runs dry.
    game->GetExecutor()->Pause(); // no day's income while the reward is counted
    for (const int answer : {0, 0, 1, 0})
        ASSERT_NO_FATAL_FAILURE(Choose(answer));
    EXPECT_EQ(TextOf("TextText", "DailyChallenge2Scene"), "Lunch break.");
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "quiz-03-mission-1-question-5"));
    for (const int answer : {1, 1, 0, 1, 1, 1})
        ASSERT_NO_FATAL_FAILURE(Choose(answer));
    ASSERT_TRUE(player->WaitFor("WinPanel"));
    player->Step(30);
    EXPECT_EQ(TextOf("Descr", "WinPanel"),
              "A bold move! Treating the team won you friends for life. Mission complete.");
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "quiz-04-mission-1-won"));
    const long long before = Balance();
    ASSERT_TRUE(player->Tap(player->Find("CancelButton", "WinPanel")));
    ASSERT_TRUE(player->StepUntil([&] { return Velmora::Play::Testing::NoDialogOpen(*player); }));
    EXPECT_EQ(Balance() - before, 10000) << "the mission's reward, when its dialog closes";
    player->Step(30);
    EXPECT_EQ(Balance() - before, 10000) << "paid once";

    // The mission's screen took the challenges screen's place: the main screen is back, and on the
    // challenges screen the next mission waits a day.
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ChallengesSceneButton"); }, 240));
    ASSERT_TRUE(player->Tap("ChallengesSceneButton"));
    ASSERT_TRUE(player->WaitFor("Campaign"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("TimerPanel"); }, 240));
    EXPECT_EQ(player->Find("Button", "Campaign"), nullptr);
    player->Step(20);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "quiz-05-next-mission-waits"));

    // The next server day the second mission opens.
    ServerTime(now + 86400 + 60);
    ASSERT_NO_FATAL_FAILURE(OpenMission());
    EXPECT_EQ(TextOf("MissionLabel", "DailyChallenge2Scene"), "Mission 2: A day at work");
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "quiz-06-mission-2-next-day"));
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

} // namespace
