/*
 * Covers the saved game from its creation by the factory to its dictionary and back. The tests
 * create a game from settings at a fixed date, write it with WriteState and either check the keys
 * or change the dictionary and give it to GameState::Load. Optional values fall back to defaults,
 * while a missing or unreadable required one makes Load return null with one log line. Records
 * that the game does not use itself are kept and written again, so loading and saving loses none
 * of them.
 */
#include "game/FullVersion/GameState.h"

#include "engine/base/Log.h"
#include "framework/System/Calendar.h"
#include "game/FullVersion/BequestCounter.h"
#include "game/FullVersion/GameFactory.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Storage/Storage.h"
#include "game/Tutorial/MainTutorialState.h"
#include "tests/engine/base/SameValue.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

using Testing::CalendarAt;
using Testing::k2024February29;
using Testing::k2024March5;

// The factory's calendar stands at 5 March 2024 and two names count as developers. It has no
// bequest counter, so games made with it inherit nothing.
class GameStateTest : public ::testing::Test
{
protected:
    std::shared_ptr<Velmora::Game::ApplicationContext> application = Testing::MakeGameApplicationContext();
    GameFactory factory{
        application->GetSettings(), CalendarAt(k2024March5), {"Tester Alpha", "Tester Bravo 15"}};
};

// Gives the dictionary a save would hold for the game, with no file involved. The result is a
// separate map that a test can damage freely.
kiln::ValueMap Saved(GameState& game)
{
    kiln::ValueMap dictionary;
    Storage::WriteState(game, dictionary);
    return dictionary;
}

TEST_F(GameStateTest, ANewGameHasItsNumberIdentityCharacterAndStartDate)
{
    const auto game = factory.Create(7, Testing::Settings(CharacterModel::Marcus, "Ada", "de", true));
    EXPECT_EQ(game->GetNumber(), 7);
    EXPECT_EQ(game->GetId(), "7");
    EXPECT_EQ(game->GetCharacter()->GetModel(), CharacterModel::Marcus);
    EXPECT_EQ(game->GetCharacter()->GetName(), "Ada");
    EXPECT_EQ(game->GetCharacter()->GetNameLanguage(), "de");
    EXPECT_EQ(game->GetCharacter()->GetClothesVariant(), 0);
    EXPECT_TRUE(game->HasTutorial());
    EXPECT_FALSE(game->IsDevelopmentMode());
    EXPECT_FALSE(game->IsGameOver());
    EXPECT_FALSE(game->WasVictoryPresented());
    // The game's own defaults exist from the start as an empty map, not as null.
    EXPECT_TRUE(game->GetDefaults()->empty());

    const Velmora::Game::State& model = *game->GetModelState();
    EXPECT_EQ(model.startDate, (Date{4, 2, 2023})); // 5 March 2024 in the game's counting
    EXPECT_EQ(model.currentDate, model.startDate);
    EXPECT_EQ(model.age, 17);
    EXPECT_EQ(model.life, 1032.0);
    EXPECT_EQ(model.balance, 1000);

    // On 29 February the day index would be 28 in a month that has only 28 days in the game, so
    // the start moves on to day 0 of March.
    const auto leapDay = GameFactory(application->GetSettings(), CalendarAt(k2024February29), {})
                             .Create(1, Testing::Settings(CharacterModel::Jordan, "Bo", "en"));
    EXPECT_EQ(leapDay->GetModelState()->startDate, (Date{0, 2, 2023})); // 1 March
}

TEST_F(GameStateTest, AGameStartedFromAnotherGetsItsBequestOnceAndTheMarkIsSaved)
{
    // The counter's 0.25 is the share of the old balance that passes to the heir.
    const GameFactory heirs(application->GetSettings(), CalendarAt(k2024March5), {},
                            std::make_shared<BequestCounter>(0, 0.25f));
    GameSettings settings = Testing::Settings(CharacterModel::Jordan, "Bo", "en");
    // The right side runs while previousGame is still empty, so the first game inherits nothing;
    // only then do the settings point to it.
    settings.previousGame = heirs.Create(1, settings);
    settings.previousGame->GetModelState()->balance = 298'141;

    const auto heir = heirs.Create(2, settings);
    // A quarter of 298141 is 74535.25. The fraction is dropped and the 1000 coins of a new game
    // are added, which makes 75535.
    EXPECT_EQ(heir->GetModelState()->balance, 1000 + 74'535) << "a quarter, truncated";
    // Creating the heir changes the previous game too. Both therefore have to be saved, or the
    // mark would be lost.
    EXPECT_TRUE(settings.previousGame->WasUsedForSuccessor());
    const auto read = GameState::Load(Saved(*settings.previousGame));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->WasUsedForSuccessor()) << "saved, so a restart leaves it no second bequest";
    // The previous game still has its balance; the mark alone keeps the third game at the plain
    // 1000.
    EXPECT_EQ(heirs.Create(3, settings)->GetModelState()->balance, 1000) << "a game leaves one bequest";

    // Debts leave nothing, and a factory without a counter leaves the coins as they are.
    settings.previousGame = heirs.Create(4, Testing::Settings(CharacterModel::Jordan, "Cy", "en"));
    // A quarter of the debt would be -1250. It must not be taken from the heir's 1000 coins.
    settings.previousGame->GetModelState()->balance = -5000;
    EXPECT_EQ(heirs.Create(5, settings)->GetModelState()->balance, 1000);
    settings.previousGame = heirs.Create(6, Testing::Settings(CharacterModel::Jordan, "Di", "en"));
    settings.previousGame->GetModelState()->balance = 8000;
    EXPECT_EQ(factory.Create(7, settings)->GetModelState()->balance, 1000);
    // No bequest was paid, so the previous game is not marked and could still leave one later.
    EXPECT_FALSE(settings.previousGame->WasUsedForSuccessor());
}

TEST_F(GameStateTest, ADeveloperNameGivesDevelopmentModeWhichIsSavedAndRead)
{
    for (const char* name : {"Tester Alpha", "Tester Bravo 15"})
    {
        const auto game = factory.Create(1, Testing::Settings(CharacterModel::Jordan, name, "en"));
        EXPECT_TRUE(game->IsDevelopmentMode()) << name;
        const kiln::ValueMap saved = Saved(*game);
        EXPECT_TRUE(Storage::Get(saved, "DevelopmentMode").asBool());
        EXPECT_TRUE(GameState::Load(saved)->IsDevelopmentMode());
    }
    // Names are compared exactly: another case, a trailing space or just the beginning of a listed
    // name does not count.
    for (const char* name : {"tester alpha", "Tester Alpha ", "Tester"})
    {
        const auto game = factory.Create(1, Testing::Settings(CharacterModel::Jordan, name, "en"));
        EXPECT_FALSE(game->IsDevelopmentMode()) << name;
        // Outside development mode the key is left out of the dictionary and not written as false.
        EXPECT_EQ(Saved(*game).count("DevelopmentMode"), 0U) << name;
    }
}

TEST_F(GameStateTest, TheDictionaryHoldsTheOwnKeysFlagsAndEmptyFeatureRecords)
{
    const auto plain = factory.Create(3, Testing::Settings(CharacterModel::Jordan, "Ada", "en"));
    const kiln::ValueMap saved = Saved(*plain);
    EXPECT_EQ(Storage::Get(saved, "ID").asString(), "3");
    EXPECT_EQ(Storage::Get(saved, "GameNumber").asInt(), 3);
    EXPECT_EQ(Storage::Get(saved, "CharacterName").asString(), "Ada");
    EXPECT_EQ(Storage::Get(saved, "CharacterNameLanguage").asString(), "en");
    EXPECT_EQ(Storage::Get(saved, "CharacterModel").asString(), "Jordan");
    // These keys are written only when they differ from the default, so their absence means
    // variant 0 or a flag that is off.
    for (const char* absent :
         {"ClothesVariant", "Tutorial", "DevelopmentMode", "WasUsingForCreatingSuccessorGame"})
        EXPECT_EQ(saved.count(absent), 0U) << absent;
    // These two are written even when they are off. The type is checked because a number or a
    // string could also read as false.
    for (const char* flag : {"PushCheckKey", "PauseGameKey"})
        EXPECT_EQ(Storage::Get(saved, flag).getType(), kiln::Value::Bool) << flag;
    EXPECT_EQ(Storage::Get(saved, "Dev_TimeShift").asDouble(), 0.0);
    // Each nested record is there from the first save as an empty dictionary, although nothing has
    // been put into it.
    for (const char* nested :
         {"MinigameKey", "DailyChallenge", "DailyBonus", "RateApp", "DepositKey", "WinGameKey",
          "PPassGameKey", "TriggerTutoruailKey", "DC2StateKey", "MailStateKey", "Defaults"})
    {
        ASSERT_EQ(Storage::Get(saved, nested).getType(), kiln::Value::Map) << nested;
        EXPECT_TRUE(Storage::Get(saved, nested).asValueMap().empty()) << nested;
    }
    // The model's record is flat in the same dictionary.
    EXPECT_EQ(Storage::Get(saved, "Age").asInt(), 17);

    // Any variant other than 0 brings the key into the dictionary.
    plain->GetCharacter()->SetClothesVariant(2);
    EXPECT_EQ(Storage::Get(Saved(*plain), "ClothesVariant").asInt(), 2);
    const auto tutorial = factory.Create(4, Testing::Settings(CharacterModel::Jordan, "Ada", "en", true));
    EXPECT_TRUE(Storage::Get(Saved(*tutorial), "Tutorial").asBool());
}

TEST_F(GameStateTest, AGameRoundTripsWithEveryValueAndTheRecordsOfFeaturesNotBuilt)
{
    const auto game = factory.Create(12, Testing::Settings(CharacterModel::Marcus, "Zoë", "fr", true));
    game->GetCharacter()->SetClothesVariant(3);
    game->SetPushChecked(true);
    game->SetPaused(true);
    // A day and half a second; the half shows that the shift is not cut to whole seconds.
    game->SetTimeShift(86400.5);
    (*game->GetDefaults())["Seen"] = kiln::Value(4);
    // More than 32 bits can hold, so a narrower type anywhere on the way would change it.
    game->GetModelState()->balance = 123456789012LL;
    kiln::ValueMap dictionary = Saved(*game);
    // What the features not built yet wrote: flat keys and their nested records.
    dictionary["AchievementsKey"] = kiln::Value(kiln::ValueVector{kiln::Value("First")});
    dictionary["QuestCompleteKey"] = kiln::Value(2);
    kiln::ValueMap victory;
    victory["WinGameWasPresented"] = kiln::Value(true);
    // This nested flag is read back through WasVictoryPresented, although the record itself is
    // kept as a whole.
    dictionary["WinGameKey"] = kiln::Value(victory);
    kiln::ValueMap bonus;
    bonus["Day"] = kiln::Value(5);
    dictionary["DailyBonus"] = kiln::Value(bonus);
    dictionary["WasUsingForCreatingSuccessorGame"] = kiln::Value(true);

    const auto loaded = GameState::Load(dictionary);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetId(), "12");
    EXPECT_EQ(loaded->GetNumber(), 12);
    EXPECT_EQ(loaded->GetCharacter()->GetModel(), CharacterModel::Marcus);
    EXPECT_EQ(loaded->GetCharacter()->GetName(), "Zoë");
    EXPECT_EQ(loaded->GetCharacter()->GetNameLanguage(), "fr");
    EXPECT_EQ(loaded->GetCharacter()->GetClothesVariant(), 3);
    EXPECT_TRUE(loaded->HasTutorial());
    EXPECT_TRUE(loaded->IsPushChecked());
    EXPECT_TRUE(loaded->IsPaused());
    EXPECT_TRUE(loaded->WasUsedForSuccessor());
    EXPECT_TRUE(loaded->WasVictoryPresented());
    EXPECT_EQ(loaded->GetTimeShift(), 86400.5);
    EXPECT_EQ(Storage::Get(*loaded->GetDefaults(), "Seen").asInt(), 4);
    EXPECT_EQ(loaded->GetModelState()->balance, 123456789012LL);
    EXPECT_EQ(Storage::Get(loaded->GetKeptRecord("DailyBonus")->document, "Day").asInt(), 5);
    // The two flat keys that no part of the game claimed, AchievementsKey and QuestCompleteKey.
    // The successor key is not among them because the game reads it itself.
    EXPECT_EQ(loaded->GetKeptFlatRecords()->document.size(), 2U);

    // Written again, the dictionary is the one read, key for key.
    EXPECT_TRUE(kiln::testing::sameValue(kiln::Value(Saved(*loaded)), kiln::Value(dictionary)));
}

TEST_F(GameStateTest, TheMainTutorialRecordIsOwnedOnlyByAGameWithTheTutorial)
{
    const auto plain = factory.Create(1, Testing::Settings(CharacterModel::Jordan, "Ada", "en"));
    EXPECT_EQ(plain->GetMainTutorial(), nullptr);
    EXPECT_FALSE(plain->IsMainTutorialPending());
    kiln::ValueMap without = Saved(*plain);
    EXPECT_EQ(without.count("TutorialV4FinishedStages"), 0U);
    // Without the game's tutorial flag the record is kept as it was read.
    without["TutorialV4FinishedStages"] = kiln::Value(7);
    const auto reloadedPlain = GameState::Load(without);
    EXPECT_EQ(reloadedPlain->GetMainTutorial(), nullptr);
    EXPECT_EQ(Storage::Get(Saved(*reloadedPlain), "TutorialV4FinishedStages").asInt(), 7);

    const auto game = factory.Create(2, Testing::Settings(CharacterModel::Jordan, "Ada", "en", true));
    ASSERT_NE(game->GetMainTutorial(), nullptr);
    EXPECT_TRUE(game->IsMainTutorialPending());
    // One finished stage is not enough: the tutorial stays pending before the save and after the
    // load.
    game->GetMainTutorial()->SetFinished(TutorialV3::Stage::Start, true);
    const kiln::ValueMap saved = Saved(*game);
    // Every stage gets an entry whether it is finished or not, so the size stays 14 with only one
    // of them done.
    EXPECT_EQ(Storage::Get(saved, "TutorialV4FinishedStages").asValueMap().size(), 14U);
    const auto loaded = GameState::Load(saved);
    ASSERT_NE(loaded->GetMainTutorial(), nullptr);
    EXPECT_TRUE(loaded->GetMainTutorial()->IsFinished(TutorialV3::Stage::Start));
    EXPECT_FALSE(loaded->GetMainTutorial()->IsFinished(TutorialV3::Stage::Food));
    // Here the tutorial owns its record, so it must not also be kept as an unknown one; otherwise
    // two sources would write the same key.
    EXPECT_TRUE(loaded->GetKeptFlatRecords()->document.empty());
    EXPECT_TRUE(loaded->IsMainTutorialPending());

    kiln::ValueMap finished = saved;
    // A bare true in place of the dictionary of stages stands for a tutorial that is finished as a
    // whole.
    finished["TutorialV4FinishedStages"] = kiln::Value(true);
    EXPECT_FALSE(GameState::Load(finished)->IsMainTutorialPending());
    kiln::ValueMap older = saved;
    // The presence of the older key is what counts: even with the value 0 the tutorial is no
    // longer pending.
    older["TutorialV3FinishedStages"] = kiln::Value(0);
    EXPECT_FALSE(GameState::Load(older)->IsMainTutorialPending());
}

TEST_F(GameStateTest, MissingOptionalValuesFallBack)
{
    kiln::ValueMap dictionary =
        Saved(*factory.Create(2, Testing::Settings(CharacterModel::Jordan, "Ada", "de")));
    for (const char* key : {"CharacterNameLanguage", "ClothesVariant", "Defaults", "DailyBonus", "RateApp",
                            "WinGameKey", "PPassGameKey", "PushCheckKey", "PauseGameKey", "Dev_TimeShift"})
        dictionary.erase(key);
    // A feature's record of the wrong type is treated like a missing one and does not stop the
    // game from loading.
    dictionary["DepositKey"] = kiln::Value("not a dictionary");
    const auto loaded = GameState::Load(dictionary);
    ASSERT_NE(loaded, nullptr);
    // The game was saved with "de", so "en" can only be the fallback for the erased key.
    EXPECT_EQ(loaded->GetCharacter()->GetNameLanguage(), "en");
    EXPECT_EQ(loaded->GetCharacter()->GetClothesVariant(), 0);
    EXPECT_TRUE(loaded->GetDefaults()->empty());
    EXPECT_FALSE(loaded->IsPushChecked());
    EXPECT_EQ(loaded->GetTimeShift(), 0.0);
    for (const char* key : {"DailyBonus", "RateApp", "WinGameKey", "PPassGameKey", "DepositKey"})
        EXPECT_TRUE(loaded->GetKeptRecord(key)->document.empty()) << key;
    // A name that is not one of the nested records gives null, while a known record that was
    // missing gives an empty one.
    EXPECT_EQ(loaded->GetKeptRecord("Other"), nullptr);
}

TEST_F(GameStateTest, EachInvalidRecordIsNotLoaded)
{
    const kiln::ValueMap good =
        Saved(*factory.Create(2, Testing::Settings(CharacterModel::Jordan, "Ada", "en")));
    // The undamaged dictionary has to load, or the cases below could all be refused for another
    // reason than their own damage.
    ASSERT_NE(GameState::Load(good), nullptr);
    struct Case
    {
        const char* what;
        std::function<void(kiln::ValueMap&)> damage;
        // The key the refusal has to name in the log, which shows that the record failed at the
        // intended place.
        const char* key;
    };
    // Required values are refused both when absent and when of the wrong type; the number 2 as ID
    // is not turned into "2". ClothesVariant and Defaults may be absent, as the test above shows,
    // but once present they must be readable.
    const Case cases[] = {
        {"no ID", [](kiln::ValueMap& d) { d.erase("ID"); }, "ID"},
        {"a number as ID", [](kiln::ValueMap& d) { d["ID"] = kiln::Value(2); }, "ID"},
        {"no game number", [](kiln::ValueMap& d) { d.erase("GameNumber"); }, "GameNumber"},
        {"a dictionary as game number",
         [](kiln::ValueMap& d) { d["GameNumber"] = kiln::Value(kiln::ValueMap{}); }, "GameNumber"},
        {"the model's record", [](kiln::ValueMap& d) { d.erase("Balance"); }, "Balance"},
        {"no name", [](kiln::ValueMap& d) { d.erase("CharacterName"); }, "CharacterName"},
        {"a number as name", [](kiln::ValueMap& d) { d["CharacterName"] = kiln::Value(1); }, "CharacterName"},
        {"no model", [](kiln::ValueMap& d) { d.erase("CharacterModel"); }, "CharacterModel"},
        {"an unknown model", [](kiln::ValueMap& d) { d["CharacterModel"] = kiln::Value("Bob"); },
         "CharacterModel"},
        {"a model in lower case", [](kiln::ValueMap& d) { d["CharacterModel"] = kiln::Value("jordan"); },
         "CharacterModel"},
        {"a list as clothes variant",
         [](kiln::ValueMap& d) { d["ClothesVariant"] = kiln::Value(kiln::ValueVector{}); }, "ClothesVariant"},
        {"a number as defaults", [](kiln::ValueMap& d) { d["Defaults"] = kiln::Value(3); }, "Defaults"},
    };
    for (const Case& c : cases)
    {
        // Starts from the good dictionary each time, so a case carries only its own damage.
        kiln::ValueMap damaged = good;
        c.damage(damaged);
        kiln::ScopedLogCapture log;
        EXPECT_EQ(GameState::Load(damaged), nullptr) << c.what;
        EXPECT_TRUE(
            log.contains(fmt::format("SAVE: saved game refused: \"{}\" is missing or unreadable", c.key)))
            << c.what;
        // Loading reports one problem for a refused game, not a line for each value that could not
        // be read.
        EXPECT_EQ(log.lines().size(), 1U) << c.what;
    }
}

TEST_F(GameStateTest, TheLastOpenedGameIsRememberedOverAnEarlierOne)
{
    Storage::UserDefaults defaults;
    defaults["Other"] = kiln::Value(1);
    RememberLastOpenedGame(defaults, "4");
    EXPECT_EQ(Storage::Get(defaults, "LastOpenedGame").asString(), "4");
    RememberLastOpenedGame(defaults, "5");
    EXPECT_EQ(Storage::Get(defaults, "LastOpenedGame").asString(), "5");
    // The second call replaces the first entry and leaves the foreign key alone, so two entries
    // remain.
    EXPECT_EQ(defaults.size(), 2U);
}

TEST_F(GameStateTest, AChangedClothesVariantNotifiesOnce)
{
    Testing::NotificationCounter counter;
    CharacterInfo character(CharacterModel::Jordan, "Ada", "en");
    character.AddHandler(&counter);
    character.SetClothesVariant(1);
    // The same variant again is no change, so the handler is not called a second time.
    character.SetClothesVariant(1);
    EXPECT_EQ(counter.count, 1);
    // The character holds only the address of the counter, so the test takes the handler off
    // itself.
    character.RemoveHandler(&counter);
}

} // namespace
} // namespace Velmora::FullVersion
