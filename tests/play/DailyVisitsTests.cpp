// The daily features in play: the daily bonus offered on the first arrival at the main screen, paid
// and saved when its dialog closes (by its close button or the back key), once a day, and the next rung
// waiting a day later on the device clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Scene.h"
#include "engine/base/Value.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/DailyBonus/Bonus.h"
#include "game/DailyBonus/Context.h"
#include "game/DailyBonus/DailyFeatures.h"
#include "game/DailyChallenge/Challenge.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/State.h"
#include "game/Game/TurnPerformer.h"
#include "game/Quantities/Coins.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/Serializer.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{

using Velmora::Play::Testing::kInWindow;

constexpr const char* kDialog = "DailyBonusDialog";

Velmora::Play::PlayerOptions Options(const kiln::testing::TempFolder& save)
{
    Velmora::Play::PlayerOptions options;
    options.window = kInWindow;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = std::string(VELMORA_SCREENS_DIR) + (kInWindow ? "/window" : "");
    // These visits play the bonus dialog themselves.
    options.keepArrivalDialogs = true;
    return options;
}

using Velmora::Play::Testing::NoDialogOpen;
using Velmora::Play::Testing::SavedBalance;

// The daily-bonus record of the first saved game.
kiln::ValueMap SavedBonus(const std::string& folder)
{
    Velmora::Storage::FileSerializer file(folder + "/Save");
    const kiln::ValueMap document = file.Read();
    const auto games = document.find("Games");
    if (games == document.end() || games->second.getType() != kiln::Value::Vector ||
        games->second.asValueVector().empty())
        return {};
    const kiln::Value& game = games->second.asValueVector().front();
    if (game.getType() != kiln::Value::Map)
        return {};
    const auto bonus = game.asValueMap().find("DailyBonus");
    return bonus != game.asValueMap().end() && bonus->second.getType() == kiln::Value::Map
               ? bonus->second.asValueMap()
               : kiln::ValueMap{};
}

// The cell of a day, and whether it shows that state's reward label.
bool ShowsActive(Velmora::Play::Player& player, const char* day)
{
    return player.Find("RewardLabelActive", day) != nullptr;
}

// A first launch played through to the main screen, where the daily bonus is offered; null (with a
// failure) when any of it does not come.
std::unique_ptr<Velmora::Play::Player> NewGameAtTheBonus(const kiln::testing::TempFolder& save,
                                                         std::vector<std::string>& screens)
{
    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), Options(save));
    std::string date;
    if (!player || !Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 1) ||
        !player->WaitFor(kDialog))
    {
        ADD_FAILURE() << "the first arrival at the main screen offers no daily bonus";
        return nullptr;
    }
    player->Step(30);
    return player;
}

// The bonus dialog closed with its close button, once its money show has gone too.
bool Collect(Velmora::Play::Player& player)
{
    return player.Tap(player.Find("CloseButton", kDialog)) &&
           player.StepUntil([&] { return player.Find(kDialog) == nullptr; }) &&
           player.StepUntil([&] { return NoDialogOpen(player); });
}

long long Coins(const Velmora::FullVersion::GameContext& game)
{
    return Velmora::RawCoins(game.GetGame()->balance->GetCoins());
}

// Played headless on a save folder of its own; a bundle without the daily screens skips the visits.
class DailyVisits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (kInWindow)
            GTEST_SKIP() << "played headless: in the window the player visits the first screens";
        for (const char* layout : {"Scenes/DailyBonusScene/Layer.ksb", "Scenes/DailyChallenge/Layer.ksb"})
            if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) / layout))
                GTEST_SKIP() << "the bundle has no " << layout;
    }

    kiln::testing::TempFolder save;
};

TEST_F(DailyVisits, TheFirstArrivalOffersTheBonusItsCloseButtonPaysAndSavesOnceAndADayLaterTheSecondRungWaits)
{
    std::vector<std::string> screens;
    {
        std::unique_ptr<Velmora::Play::Player> player = NewGameAtTheBonus(save, screens);
        ASSERT_NE(player, nullptr);
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "daily-01-bonus-first-day"));
        EXPECT_TRUE(ShowsActive(*player, "Day1")) << "the first rung waits";
        EXPECT_FALSE(ShowsActive(*player, "Day2"));
        EXPECT_EQ(Velmora::Play::Player::Text(player->Find("DayLabel", "Day1")), "Day 1");
        const std::string reward = Velmora::Play::Player::Text(player->Find("RewardLabelActive", "Day1"));
        EXPECT_EQ(reward.rfind('+', 0), 0u) << reward;
        EXPECT_NE(reward.find("500"), std::string::npos) << reward;
        // The dialog's one button closes it, and says so.
        EXPECT_EQ(player->Find("CollectButton", kDialog), nullptr);
        EXPECT_EQ(Velmora::Play::Player::Text(player->Find("Label", "CloseButton")), "Close");
        // A day's question mark shows its help; a second tap hides it again.
        EXPECT_EQ(player->Find("Help", "Day2"), nullptr);
        ASSERT_TRUE(player->Tap(player->Find("HelpButton", "Day2")));
        player->Step(5);
        EXPECT_NE(player->Find("HelpText", "Day2"), nullptr);
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "daily-01b-bonus-help"));
        ASSERT_TRUE(player->Tap(player->Find("HelpButton", "Day2")));
        player->Step(5);
        EXPECT_EQ(player->Find("Help", "Day2"), nullptr);

        const std::shared_ptr<Velmora::FullVersion::GameContext> game =
            Velmora::Play::Testing::OpenPlayThrough(*player);
        ASSERT_NE(game, nullptr);
        // No day passes while the payment is counted.
        game->GetExecutor()->Pause();
        const long long before = Coins(*game);
        const long long savedBefore = SavedBalance(save.path());
        ASSERT_GE(savedBefore, 0) << "the new game is on disk";
        ASSERT_EQ(SavedBonus(save.path()).count("ActiveDay"), 1u) << "the first rung waits on disk";
        ASSERT_TRUE(player->Tap(player->Find("CloseButton", kDialog)));
        ASSERT_TRUE(player->StepUntil([&] { return player->Find(kDialog) == nullptr; }));
        // Written as the dialog closed: the coins and the taken mark together.
        EXPECT_EQ(SavedBalance(save.path()) - savedBefore, 500) << "the reward is on disk at once";
        EXPECT_EQ(SavedBonus(save.path()).count("ActiveDay"), 0u) << "and so is its mark";
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "daily-02-bonus-gain"));
        ASSERT_TRUE(player->StepUntil([&] { return NoDialogOpen(*player); })) << "the gain layer goes";
        EXPECT_EQ(Coins(*game) - before, 500) << "the first rung pays once";
        EXPECT_FALSE(
            Velmora::FullVersion::DailyFeatures::IsAvailable(*game->GetDaily().GetDailyBonus()->GetBonus()));

        // Opened again the same day, once the shade has gone: the rung shows as taken, and the back key
        // closes the dialog without paying anything.
        player->Step(30);
        ASSERT_TRUE(player->Tap("DailyBonusSceneButton"));
        ASSERT_TRUE(player->WaitFor(kDialog));
        player->Step(30);
        EXPECT_FALSE(ShowsActive(*player, "Day1"));
        EXPECT_NE(player->Find("TakenLabel", "Day1"), nullptr);
        screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "daily-03-bonus-taken"));
        player->Back();
        ASSERT_TRUE(player->StepUntil([&] { return player->Find(kDialog) == nullptr; }))
            << "the back key closes the dialog";
        ASSERT_TRUE(player->StepUntil([&] { return NoDialogOpen(*player); }));
        EXPECT_EQ(Coins(*game) - before, 500) << "nothing more the same day";
        EXPECT_EQ(SavedBalance(save.path()) - savedBefore, 500);
        game->GetExecutor()->Resume();
        player->Close();
    }

    // The save holds the counter and the next turn, nothing pending.
    kiln::ValueMap record = SavedBonus(save.path());
    ASSERT_EQ(record.count("CurrentDay"), 1u);
    EXPECT_EQ(record["CurrentDay"].asInt(), 1);
    EXPECT_EQ(record.count("ActiveDay"), 0u) << "the taken reward is not pending any more";
    ASSERT_EQ(record.count("FireTime"), 1u);

    // A day later on the device clock: the stored turn lies a day further back than when it was written.
    {
        Velmora::Storage::FileSerializer file(save.path() + "/Save");
        kiln::ValueMap document = file.Read();
        ASSERT_EQ(document.count("Games"), 1u);
        kiln::ValueMap& game = document["Games"].asValueVector().front().asValueMap();
        kiln::ValueMap& bonus = game["DailyBonus"].asValueMap();
        bonus["FireTime"] =
            kiln::Value(bonus["FireTime"].asDouble() - Velmora::DailyBonus::Context::kDaySeconds);
        ASSERT_TRUE(file.Write(document));
    }
    std::unique_ptr<Velmora::Play::Player> player =
        Velmora::Play::Player::Start(GameScreens(), Options(save));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(
        Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "daily-04-main-next-day"));
    ASSERT_TRUE(player->WaitFor(kDialog)) << "the next opening offers the second rung";
    player->Step(30);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "daily-05-bonus-second-day"));
    EXPECT_TRUE(ShowsActive(*player, "Day2"));
    EXPECT_FALSE(ShowsActive(*player, "Day1"));
    EXPECT_NE(player->Find("TakenLabel", "Day1"), nullptr) << "the first day shows as taken";

    // Closed by the back key, the dialog pays the second rung once and saves it at once.
    const std::shared_ptr<Velmora::FullVersion::GameContext> game =
        Velmora::Play::Testing::OpenPlayThrough(*player);
    ASSERT_NE(game, nullptr);
    game->GetExecutor()->Pause();
    const long long before = Coins(*game);
    const long long savedBefore = SavedBalance(save.path());
    ASSERT_GE(savedBefore, 0);
    player->Back();
    ASSERT_TRUE(player->StepUntil([&] { return player->Find(kDialog) == nullptr; }));
    EXPECT_EQ(SavedBalance(save.path()) - savedBefore, 1000);
    EXPECT_EQ(SavedBonus(save.path()).count("ActiveDay"), 0u);
    // The coins' show plays; the day's offer may open after it.
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("AnimationGain") == nullptr; }));
    EXPECT_EQ(Coins(*game) - before, 1000) << "the second rung pays once";
    game->GetExecutor()->Resume();
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

TEST_F(DailyVisits, TheChallengeOpensFromTheMainScreenStartsItsCountdownAndPaysItsLevelOnce)
{
    std::vector<std::string> screens;
    std::unique_ptr<Velmora::Play::Player> player = NewGameAtTheBonus(save, screens);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Collect(*player));
    player->Step(30);

    const std::shared_ptr<Velmora::FullVersion::GameContext> game =
        Velmora::Play::Testing::OpenPlayThrough(*player);
    ASSERT_NE(game, nullptr);
    const std::shared_ptr<Velmora::DailyChallenge::TimedChallenge> challenge =
        game->GetDaily().GetChallenge();
    ASSERT_NE(challenge, nullptr);
    ASSERT_EQ(challenge->GetChallengeState(), Velmora::DailyChallenge::ChallengeState::Idle);
    ASSERT_NE(player->Find("DailyChallenge"), nullptr) << "the main screen offers the challenge";

    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "daily-09-main-challenge"));
    ASSERT_TRUE(player->Tap(player->Find("Button", "DailyChallenge")));
    ASSERT_TRUE(player->WaitFor("DailyChallengeDialog"));
    player->Step(30);
    EXPECT_FALSE(Velmora::Play::Player::Text(player->Find("TextJob", "DailyChallengeDialog")).empty());
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find("ChallengeText", "DailyChallengeDialog")),
              "Challenges left: 4");
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find("TextTime", "DailyChallengeDialog")),
              "Time limit: 16 min");
    EXPECT_EQ(player->Find("Done", "Level1"), nullptr) << "no level is done yet";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "daily-10-challenge-ready"));

    ASSERT_TRUE(player->Tap(player->Find("AcceptButton", "DailyChallengeDialog")));
    player->Step(90);
    EXPECT_EQ(challenge->GetChallengeState(), Velmora::DailyChallenge::ChallengeState::Active);
    const std::string left = Velmora::Play::Player::Text(player->Find("TimeLabel", "DailyChallengeDialog"));
    EXPECT_EQ(left.rfind("15:", 0), 0u) << "the countdown runs: " << left;
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "daily-11-challenge-running"));
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "DailyChallengeDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return NoDialogOpen(*player); }));
    player->Step(30);

    // The challenged job is reached: the level waits to be taken from the main screen.
    game->GetExecutor()->Pause();
    game->GetGame()->turnPerformer->Perform(challenge->GetJobId());
    ASSERT_EQ(challenge->GetChallengeState(), Velmora::DailyChallenge::ChallengeState::Completed);
    player->Step(70);
    // The new job may open a wish's alert over the main screen.
    ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
    player->Step(30);
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find("ButtonLabel", "DailyChallenge")), "Take the reward");
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "daily-12-challenge-reward"));
    const long long before = Coins(*game);
    ASSERT_TRUE(player->Tap(player->Find("Button", "DailyChallenge")));
    player->Step(5);
    EXPECT_EQ(Coins(*game) - before, 1000) << "the first level's coins";
    EXPECT_EQ(challenge->GetRemainingChallenges(), 3);
    ASSERT_TRUE(player->StepUntil([&] { return NoDialogOpen(*player); }));
    player->Step(30);
    ASSERT_TRUE(player->Tap(player->Find("Button", "DailyChallenge")));
    player->Step(5);
    EXPECT_EQ(Coins(*game) - before, 1000) << "paid once";
    ASSERT_TRUE(player->WaitFor("DailyChallengeDialog")) << "in its cooldown the button opens the dialog";
    player->Step(30);
    EXPECT_NE(player->Find("CooldownLabel", "DailyChallengeDialog"), nullptr);
    EXPECT_NE(player->Find("Done", "Level1"), nullptr) << "the first level is done";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "daily-13-challenge-cooldown"));
    game->GetExecutor()->Resume();
    for (const std::string& path : screens)
        EXPECT_FALSE(path.empty());
}

} // namespace
