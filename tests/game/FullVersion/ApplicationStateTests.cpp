/*
 * Takes an application state through saving and loading and checks what survives. A state is
 * written to a value map, directly or through a Saver and its file, and ApplicationState::Load or
 * Open builds a second state from the result, which is compared with the first. The same path is
 * fed damaged text, entries of the wrong kind and games that cannot be read, to pin down what is
 * kept and what falls back to a fresh value. The vibration tests add a context object that must be
 * alive while the state is written, because it puts the switch into the defaults at that moment.
 */
#include "game/FullVersion/ApplicationState.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/Ads/State.h"
#include "game/FullVersion/GameFactory.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Statistics/State.h"
#include "game/Storage/Saver.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "game/Vibration/Vibration.h"
#include "platform/filesystem/Bundle.h"
#include "platform/uikit/Haptics.h"
#include "tests/engine/base/SameValue.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/FullVersion/ApplicationStateFixture.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace Velmora::FullVersion
{
namespace
{
using kiln::testing::sameValue;

using Testing::ApplicationStateTest;

TEST_F(ApplicationStateTest, ThreeGamesRoundTripThroughTheFile)
{
    auto state = std::make_shared<ApplicationState>(calendar);
    // The factory takes its settings from the fixture's application context, and it is used here
    // only to fill the list. Three different start dates let the later comparison notice games
    // that were swapped or repeated.
    const GameFactory factory(application->GetSettings(), nullptr, {});
    int number = 0;
    for (const Date& start : {Date{0, 0, 2023}, Date{14, 5, 2024}, Date{27, 10, 2025}})
        state->games.push_back(
            factory.Create(++number, Velmora::Testing::Settings(CharacterModel::Marcus, "Ada", "en"), start));
    (*state->defaults)["LastOpenedGame"] = kiln::Value("game-2");
    (*state->defaults)["VibroOff"] = kiln::Value(true);
    // The store's document is free-form, so a nested list is used to show that its contents come
    // back and not merely its key.
    state->storeState->document["Purchases"] = kiln::Value(kiln::ValueVector{kiln::Value("Coins1")});
    // The half second shows that the time is kept as a fraction and not cut to whole seconds.
    state->SetPushNotificationState(3, 1700000000.5);
    state->preferredLanguage = "de";
    state->adsState->interstitialDisabled = true;
    state->adsState->interstitialDuration = 180.0;

    auto serializer = std::make_shared<Storage::FileSerializer>("Save");
    // Nothing is stored before the save, so the document read below can only come from this Saver.
    EXPECT_TRUE(serializer->IsEmpty());
    Storage::Saver saver(serializer, state, nullptr, 60.0f, nullptr);
    ASSERT_TRUE(saver.Save());

    const kiln::ValueMap document = serializer->Read();
    for (const char* key : {"Games", "Defaults", "Statistics", "Store", "Ads", "PromotedKey",
                            "PushNotificationTimeKey", "PushNotificationCointKey", "PreferLanguageKey"})
        EXPECT_NE(Storage::Get(document, key).getType(), kiln::Value::None) << key;
    // The loop proves that the nine named keys are present; the size proves that there is no
    // tenth. A new top-level key in the save therefore needs both checks changed.
    EXPECT_EQ(document.size(), 9U);

    // Loading starts from the document read back from the file, so each comparison below covers
    // writing, the file format and reading together.
    const auto loaded = ApplicationState::Load(document, calendar);
    EXPECT_TRUE(loaded->loadedFromSave);
    // ASSERT stops the test here on a wrong count, because the loop below indexes three games.
    ASSERT_EQ(loaded->games.size(), 3U);
    EXPECT_EQ(loaded->GetUnreadableGameCount(), 0U);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(loaded->games[i]->GetModelState()->startDate, state->games[i]->GetModelState()->startDate)
            << i;
    EXPECT_EQ(loaded->defaults->at("LastOpenedGame").asString(), "game-2");
    EXPECT_EQ(loaded->pushNotificationCount, 3);
    EXPECT_EQ(loaded->pushNotificationTime, 1700000000.5);
    EXPECT_EQ(loaded->preferredLanguage, "de");
    EXPECT_EQ(loaded->storeState->document.at("Purchases").asValueVector().at(0).asString(), "Coins1");
    EXPECT_TRUE(loaded->adsState->interstitialDisabled);
    EXPECT_EQ(loaded->adsState->interstitialDuration, 180.0);

    // Saving what was read gives the same document.
    kiln::ValueMap again;
    // Field checks can miss an entry that they do not name. Writing the loaded state again and
    // comparing whole documents catches anything that loading drops or changes.
    Storage::WriteState(*loaded, again);
    EXPECT_TRUE(sameValue(kiln::Value(again), kiln::Value(document)));
}

TEST_F(ApplicationStateTest, UnreadableGamesStayAtTheirPlaceUntouched)
{
    // One readable game is written by the real game state, so this test does not have to know the
    // full format of a saved game.
    kiln::ValueMap good;
    Storage::WriteState(
        *GameFactory(application->GetSettings(), nullptr, {})
             .Create(1, Velmora::Testing::Settings(CharacterModel::Jordan, "Ada", "en"), Date{0, 0, 2023}),
        good);
    // A dictionary with too little in it to become a game. The extra "Notes" entry shows that such
    // a record is kept whole, including keys that the loader has no use for.
    kiln::ValueMap broken;
    broken["Balance"] = kiln::Value(5.0);
    broken["Notes"] = kiln::Value("keep me");
    kiln::ValueMap document;
    // Unreadable entries sit at places 0 and 2 and readable ones at 1 and 3. Interleaving them
    // makes a change of order visible, which a list with all the bad entries at one end would not.
    document["Games"] = kiln::Value(
        kiln::ValueVector{kiln::Value(broken), kiln::Value(good), kiln::Value("junk"), kiln::Value(good)});
    const auto state = ApplicationState::Load(document, calendar);
    ASSERT_EQ(state->games.size(), 2U);
    // The two unreadable entries are a dictionary and a plain string, so both kinds of failure are
    // counted and neither reaches the list of games.
    EXPECT_EQ(state->GetUnreadableGameCount(), 2U);

    kiln::ValueMap saved;
    Storage::WriteState(*state, saved);
    const kiln::ValueVector& games = Storage::Get(saved, "Games").asValueVector();
    // Two loaded games and two unreadable entries make four again, each compared below at its
    // original place.
    ASSERT_EQ(games.size(), 4U);
    EXPECT_TRUE(sameValue(games[0], kiln::Value(broken)));
    EXPECT_TRUE(sameValue(games[1], kiln::Value(good)));
    EXPECT_EQ(games[2].asString(), "junk");
    EXPECT_TRUE(sameValue(games[3], kiln::Value(good)));

    // A removed game does not move the unreadable ones out of the list.
    auto trimmed = ApplicationState::Load(document, calendar);
    // After the first removal the second game moves to index 0, so the same line removes it too.
    trimmed->RemoveGame(trimmed->games[0]);
    trimmed->RemoveGame(trimmed->games[0]);
    kiln::ValueMap rest;
    Storage::WriteState(*trimmed, rest);
    // Four entries less the two removed games leave the two unreadable ones.
    EXPECT_EQ(Storage::Get(rest, "Games").asValueVector().size(), 2U);
}

TEST_F(ApplicationStateTest, StartsFreshOrFromWhatADamagedSaveHolds)
{
    auto serializer = std::make_shared<Storage::FileSerializer>("Save");
    // With no file stored, Open still returns a usable state, and loadedFromSave tells it from one
    // that was read.
    EXPECT_FALSE(ApplicationState::Open(*serializer, calendar)->loadedFromSave);

    // The text breaks off inside the first game's dictionary. The language comes before the break
    // as a complete key and value, so it can be recovered, while the game cannot.
    const std::string damaged = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                "<key>PreferLanguageKey</key><string>ru</string><key>Games</key><array><dict>"
                                "<key>Balance</key>";
    documents.write("Save", damaged);
    // The capture has to exist before Open runs, since the message is logged during that call.
    kiln::ScopedLogCapture log;
    const auto state = ApplicationState::Open(*serializer, calendar);
    // Only the start of the message is matched, up to the reason, so what follows the reason may
    // change freely.
    EXPECT_TRUE(log.contains("SAVE: " + serializer->GetPath() + " is damaged (unexpected end of data"));
    // A partly recovered save counts as loaded, unlike the missing file above.
    EXPECT_TRUE(state->loadedFromSave);
    EXPECT_EQ(state->preferredLanguage, "ru");
    EXPECT_TRUE(state->games.empty());

    Storage::Saver saver(serializer, state, nullptr, 60.0f, nullptr);
    ASSERT_TRUE(saver.Save());
    // The first save over a damaged file keeps the old bytes under the damaged path numbered 1,
    // exactly as they were, before the recovered state takes the main place.
    EXPECT_EQ(kiln::testing::TempFolder::read(serializer->GetDamagedPath(1)), damaged);
    // The file opened now is the newly written one, so the recovered language has passed through a
    // complete save.
    EXPECT_EQ(ApplicationState::Open(*serializer, calendar)->preferredLanguage, "ru");
}

TEST_F(ApplicationStateTest, WrongKindsKeepFreshValues)
{
    const auto empty = ApplicationState::Load({}, calendar);
    // A document without entries still counts as loaded: the flag records that Load was used and
    // not that anything was found. A directly constructed state, checked below, has it false.
    EXPECT_TRUE(empty->loadedFromSave);
    EXPECT_TRUE(empty->games.empty());
    EXPECT_TRUE(empty->defaults->empty());
    EXPECT_EQ(empty->pushNotificationCount, 0);
    EXPECT_FALSE(ApplicationState(calendar).loadedFromSave);
    EXPECT_EQ(empty->GetCalendar(), calendar);

    // Each entry has a kind other than the one a save writes. Most fall back to the fresh value,
    // but the count given as the text "3" is converted and read as 3.
    kiln::ValueMap document;
    document["Games"] = kiln::Value(kiln::ValueMap{});
    document["Defaults"] = kiln::Value(3);
    document["Store"] = kiln::Value("x");
    document["PushNotificationCointKey"] = kiln::Value("3");
    document["PushNotificationTimeKey"] = kiln::Value(kiln::ValueVector{});
    document["PreferLanguageKey"] = kiln::Value(7);
    const auto state = ApplicationState::Load(document, calendar);
    EXPECT_TRUE(state->games.empty());
    // A "Games" entry that is not a list holds no entries to keep, so nothing is counted as
    // unreadable, in contrast to a bad entry within a list.
    EXPECT_EQ(state->GetUnreadableGameCount(), 0U);
    EXPECT_TRUE(state->defaults->empty());
    EXPECT_TRUE(state->storeState->document.empty());
    EXPECT_EQ(state->pushNotificationCount, 3);
    EXPECT_EQ(state->pushNotificationTime, 0.0);
    EXPECT_EQ(state->preferredLanguage, "");
}
TEST_F(ApplicationStateTest, TheAnalyticsRecordIsReadWhenItIsADictionaryAndNewOtherwise)
{
    // Only a dictionary is taken as a record. A missing entry and a string must both give a new
    // one, with zero games and the first-launch flag set.
    const struct
    {
        const char* name;
        // An empty optional means that the key is left out of the document, which differs from a
        // key holding a value of the wrong kind.
        std::optional<kiln::Value> saved;
        int games;
        bool firstLaunch;
    } cases[] = {
        {"a saved record",
         kiln::Value(kiln::ValueMap{{"TotalGamesCount", kiln::Value(4)},
                                    {"UserIdentifierKey", kiln::Value("saved-id")}}),
         4, false},
        {"no record", std::nullopt, 0, true},
        {"a record of another kind", kiln::Value("damaged"), 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        kiln::ValueMap document;
        if (c.saved)
            document["Statistics"] = *c.saved;
        const auto state = ApplicationState::Load(document, calendar);
        ASSERT_NE(state->statisticsState, nullptr);
        EXPECT_EQ(state->statisticsState->GetGame()->games, c.games);
        EXPECT_EQ(state->statisticsState->IsFirstLaunch(), c.firstLaunch);
        // Holds in all three cases, so a new record is given a user identifier of its own.
        EXPECT_FALSE(state->statisticsState->GetCharacter()->userIdentifier.empty());

        // The change is made through the pointer that the state hands out, so finding it in the
        // save shows that the state writes this same record and not an earlier copy.
        state->statisticsState->GetGame()->wins = 2;
        kiln::ValueMap saved;
        state->Save(saved);
        const kiln::ValueMap& statistics = saved.at("Statistics").asValueMap();
        EXPECT_EQ(statistics.at("WinGameCountKey").asInt(), 2) << "saved under its key";
        // A second load closes the circle: the value is not only written under the expected key
        // but also read from it.
        EXPECT_EQ(ApplicationState::Load(saved, calendar)->statisticsState->GetGame()->wins, 2);
    }
    EXPECT_TRUE(ApplicationState(calendar).statisticsState->IsFirstLaunch())
        << "a fresh state's record is new";
}

TEST_F(ApplicationStateTest, FindGameTakesTheFirstGameOfExactlyThatIdentifier)
{
    auto state = std::make_shared<ApplicationState>(calendar);
    const GameFactory factory(application->GetSettings(), nullptr, {});
    // The number 1 is used twice to show which duplicate wins, and 10 shows that a matching
    // beginning is not enough.
    for (int number : {1, 10, 1})
        state->games.push_back(factory.Create(
            number, Velmora::Testing::Settings(CharacterModel::Marcus, "Ada", "en"), {0, 0, 2023}));

    EXPECT_EQ(state->FindGame("1"), state->games[0]);
    EXPECT_EQ(state->FindGame("10"), state->games[1]);
    // Near misses must not match: a leading zero, a trailing space and a trailing null character.
    // The last needs its explicit length of 2, because a view made from the plain literal would
    // end at the null and equal "1".
    for (const std::string_view absent :
         {std::string_view(""), std::string_view("01"), std::string_view("1 "), std::string_view("game"),
          std::string_view("1\0", 2)})
        EXPECT_EQ(state->FindGame(absent), nullptr) << absent;
    state->RemoveGame(state->games[0]);
    // With the first game gone the list is 10, 1, so the remaining duplicate at index 1 is now the
    // first match.
    EXPECT_EQ(state->FindGame("1"), state->games[1]);
}

TEST_F(ApplicationStateTest, TheVibrationSwitchIsSavedInTheDefaultsAndAppliedWhenBuilt)
{
    auto state = std::make_shared<ApplicationState>(calendar);
    auto vibration = std::make_shared<Vibration::Vibration>(true);
    {
        // The context ties the switch to the state's defaults. Its scope ends before the last part
        // of the test, which depends on it no longer taking part in a save.
        ApplicationVibrationContext context(vibration, state);
        // The new state has no saved switch, so vibration stays on.
        EXPECT_TRUE(vibration->IsEnabled());
        vibration->SetEnabled(false);
        kiln::ValueMap document;
        Storage::WriteState(*state, document);
        // The saved flag has the opposite sense of the switch: off is written as true. The kind is
        // checked as well, because other kinds would also convert to a flag.
        EXPECT_EQ(Storage::Get(document, "Defaults").asValueMap().at("VibroOff").getType(),
                  kiln::Value::Bool);
        EXPECT_TRUE(Storage::Get(document, "Defaults").asValueMap().at("VibroOff").asBool());

        const auto loaded = ApplicationState::Load(document, calendar);
        // Starts switched on, so finding it off below proves that the loaded default was applied
        // when the context was built.
        auto restored = std::make_shared<Vibration::Vibration>(true);
        ApplicationVibrationContext again(restored, loaded);
        EXPECT_FALSE(restored->IsEnabled());
        // The impact counter is shared by the whole process, so it is cleared before counting what
        // this one call does.
        platform::uikit::resetImpactCounts();
        restored->Vibrate();
        EXPECT_EQ(platform::uikit::impactCount(), 0U);
    }
    // Gone from the handlers: a save no longer writes the switch.
    state->defaults->clear();
    kiln::ValueMap document;
    Storage::WriteState(*state, document);
    // The "Defaults" entry itself is still written, now holding an empty map.
    EXPECT_TRUE(Storage::Get(document, "Defaults").asValueMap().empty());
}

TEST_F(ApplicationStateTest, EveryKindOfVibroOffReadsAsItsFlag)
{
    // The expected switch for one saved value. A value of kind None stands for a missing key and
    // is never put into the document.
    struct Case
    {
        const char* name;
        kiln::Value value;
        bool enabled;
    };
    // Numbers and text count as set unless they are zero or empty, so 0.5 switches vibration off
    // and is not cut down to 0. Lists and maps do not count as set, even when they hold a true
    // value.
    const Case cases[] = {
        {"missing", kiln::Value(), true},
        {"true", kiln::Value(true), false},
        {"false", kiln::Value(false), true},
        {"one", kiln::Value(1), false},
        {"zero", kiln::Value(0), true},
        {"fraction", kiln::Value(0.5), false},
        {"text", kiln::Value("yes"), false},
        {"empty text", kiln::Value(""), true},
        {"list", kiln::Value(kiln::ValueVector{kiln::Value(true)}), true},
        {"map", kiln::Value(kiln::ValueMap{{"VibroOff", kiln::Value(true)}}), true},
    };
    for (const Case& c : cases)
    {
        kiln::ValueMap defaults;
        if (c.value.getType() != kiln::Value::None)
            defaults["VibroOff"] = c.value;
        kiln::ValueMap document;
        document["Defaults"] = kiln::Value(defaults);
        const auto state = ApplicationState::Load(document, calendar);
        // Begins in the opposite position to the expected one, so a context that applied nothing
        // would fail in every case.
        auto vibration = std::make_shared<Vibration::Vibration>(!c.enabled);
        ApplicationVibrationContext context(vibration, state);
        EXPECT_EQ(vibration->IsEnabled(), c.enabled) << c.name;
        kiln::ValueMap saved;
        Storage::WriteState(*state, saved);
        // Whatever kind was loaded, the save holds the flag that matches the switch. For 0.5 the
        // switch is off and true is written; for a missing key it is on and false is written.
        EXPECT_EQ(Storage::Get(saved, "Defaults").asValueMap().at("VibroOff").asBool(), !c.enabled) << c.name;
    }
}
} // namespace
} // namespace Velmora::FullVersion
