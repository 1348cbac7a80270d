/*
 * Checks which sound file is requested when the game model performs a turn, receives a purchase or
 * completes an education. A real model is built over the shared test tables, GameSoundContext is
 * attached to it, and a recording player collects the requested paths in place of audio. Tests
 * trigger the model and compare the collected paths, clearing them first where earlier sounds
 * would mix in.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/FullVersion/GameSoundContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IEducation.h"
#include "game/Game/Settings.h"
#include "game/Game/TurnPerformer.h"
#include "tests/game/FullVersion/SoundTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"

namespace Velmora::FullVersion
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One play-through of the test tables with its event sounds.
class GameSoundTest : public ::testing::Test
{
protected:
    // Members are initialised top to bottom and each uses the ones above, so the order matters.
    // The sounds come last and are therefore destroyed first, while the game and the player still
    // exist.
    std::shared_ptr<Velmora::ApplicationContext> application = Testing::MakeApplicationContext();
    std::shared_ptr<Game::ApplicationContext> model =
        std::make_shared<Game::ApplicationContext>(application->settings, application->remoteCalendar);
    std::shared_ptr<Game::Context> game =
        std::make_shared<Game::Context>(model, nullptr, model->GetSettings()->CreateState(Date{0, 0, 2020}));
    std::shared_ptr<Testing::RecordingPlayer> player = std::make_shared<Testing::RecordingPlayer>();
    // Optional, so that a test can end the sounds early with reset() while the game goes on.
    std::optional<GameSoundContext> sounds{std::in_place, player, *game, *application->settings};
};

TEST_F(GameSoundTest, AMoveSoundsByItsItemsCategory)
{
    const struct
    {
        const char* id;
        const char* sound;
    } cases[] = {
        {"Health1", "Sounds/Welfare.wav"}, {"Happiness1", "Sounds/Welfare.wav"},
        {"Job1.1", "Sounds/Item.wav"},     {"Education1", "Sounds/Item.wav"},
        {"Transport1", "Sounds/Item.wav"}, {"Clothes1", "Sounds/Item.wav"},
    };
    for (const auto& c : cases)
    {
        player->played.clear();
        game->turnPerformer->Perform(c.id);
        EXPECT_THAT(player->played, ElementsAre(c.sound)) << c.id;
    }
    // An id without a catalogue entry has no category, so the turn must leave the record empty.
    player->played.clear();
    game->turnPerformer->Perform("NotInTheCatalogue");
    EXPECT_THAT(player->played, IsEmpty());
}

TEST_F(GameSoundTest, CoinPacksAndDailyBonusesSoundAsRewards)
{
    for (const char* id : {"Coins1", "DailyBonus2"})
    {
        player->played.clear();
        game->iapTurnPerformer->Perform(id);
        EXPECT_THAT(player->played, ElementsAre("Sounds/Reward.wav")) << id;
    }
    player->played.clear();
    game->iapTurnPerformer->Perform("NoADS");
    EXPECT_THAT(player->played, IsEmpty()) << "outside the two lists";
}

TEST_F(GameSoundTest, ACompletedEducationSoundsOnce)
{
    game->turnPerformer->Perform("Education1");
    ASSERT_NE(game->education->Find("Education1"), nullptr);
    // Taking the education is itself a turn and plays Item.wav; without this clear the record
    // would hold two sounds.
    player->played.clear();
    game->education->Complete("Education1");
    EXPECT_THAT(player->played, ElementsAre("Sounds/EducationEvent.wav"));
}

TEST_F(GameSoundTest, TheSoundsSwitchAndTheirEndSilenceEveryEffect)
{
    player->enabled = false;
    game->turnPerformer->Perform("Health1");
    EXPECT_THAT(player->played, IsEmpty());

    // Switched on again, so that the silence below can only come from the reset.
    player->enabled = true;
    sounds.reset(); // every observer unregisters
    game->turnPerformer->Perform("Health1");
    game->iapTurnPerformer->Perform("Coins1");
    game->turnPerformer->Perform("Education1");
    game->education->Complete("Education1");
    EXPECT_THAT(player->played, IsEmpty());
}

} // namespace
} // namespace Velmora::FullVersion
