/*
 * Checks which locations refuse a player without a paid job and which text explains the refusal.
 * The rule runs against the job of a real game model, before and after a job is taken; the texts
 * are loaded from a small JSON document and looked up by location number and rejection.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/FullVersion/TransferRejection.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IJob.h"
#include "game/Game/Settings.h"
#include "game/Game/TurnPerformer.h"
#include "game/Text/Localization.h"
#include "tests/game/Game/ModelCoreFixtures.h"

namespace Velmora::FullVersion
{
namespace
{

TEST(TransferRejectionTest, OnlyTheMiniGamesRefuseAPlayerWithoutAPaidJob)
{
    auto application = Testing::MakeApplicationContext();
    auto model =
        std::make_shared<Game::ApplicationContext>(application->settings, application->remoteCalendar);
    auto game =
        std::make_shared<Game::Context>(model, nullptr, model->GetSettings()->CreateState(Date{0, 0, 2020}));

    // Sweeps well past both ends of the mini-game range, so a shifted bound shows: 20 and 27 give
    // no rejection, 21 and 26 give NoJob.
    for (int location = 0; location <= 48; ++location)
    {
        const bool miniGame = location >= 21 && location <= 26;
        EXPECT_EQ(MiniGameRejection(location, *game->job),
                  miniGame ? std::optional(TransferRejection::NoJob) : std::nullopt)
            << location;
    }
    game->turnPerformer->Perform("Job1.1"); // 100 a month
    // Makes sure the turn really gave the job; otherwise the loop below would fail for a
    // misleading reason.
    ASSERT_TRUE(Game::HasJob(*game->job, "Job1.1"));
    for (int location = 21; location <= 26; ++location)
        EXPECT_EQ(MiniGameRejection(location, *game->job), std::nullopt) << location;
}

TEST(TransferRejectionTest, TheTextsAreKeyedByShortNameAndRejection)
{
    Text::Localization localization;
    localization.LoadText(R"({"MiniGameRejection": {"Title": "Not yet", "CasinoNoJob": "Find a job first",
        "RurirodeSceneNoJob": "Work before you ride", "SlotsUnderage": "Too young"}})");
    MiniGameRejectionTexts texts(localization);
    localization.Clear(); // copied when made

    EXPECT_EQ(texts.GetTitle(), "Not yet");
    // The key joins the short name and the rejection: 21 with NoJob looks up "CasinoNoJob", and 23
    // with Underage looks up "SlotsUnderage".
    EXPECT_EQ(texts.GetText(21, TransferRejection::NoJob), "Find a job first");
    EXPECT_EQ(texts.GetText(26, TransferRejection::NoJob), "Work before you ride");
    EXPECT_EQ(texts.GetText(23, TransferRejection::Underage), "Too young");
    // 22 is a mini-game without an entry and 4 is not one at all; both give an empty text, so
    // callers cannot tell them apart by it.
    EXPECT_EQ(texts.GetText(22, TransferRejection::NoJob), "") << "a missing entry";
    EXPECT_EQ(texts.GetText(4, TransferRejection::NoJob), "") << "not a mini-game";
    EXPECT_EQ(MiniGameShortName(24), "FindGirl");
    EXPECT_EQ(MiniGameShortName(25), "SpinWheel");
    EXPECT_EQ(ToString(TransferRejection::NoFamily), "NoFamily");
}

} // namespace
} // namespace Velmora::FullVersion
