// The analytics record: what a new record saves, what a saved one loads (the day's count, the days since
// the first session, the balance flags, the mini-game visits, the identifier), and a round trip.
#include "game/Statistics/State.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "framework/System/Calendar.h"
#include "game/Statistics/UserIdentifier.h"
#include "platform/foundation/TimeZone.h"

namespace Velmora::Statistics
{
namespace
{

// The value is a whole multiple of 86400 (19787 days), so it is exactly the start of a UTC day.
constexpr long long kMidnight = 1709596800; // 2024-03-05 00:00:00 UTC
// 15:00 on the same day. Because it is not midnight, a test that expects kMidnight also proves
// that the record rounds the clock down to the start of the day.
constexpr long long kNow = kMidnight + 15 * 3600;

class FixedClock : public platform::foundation::WallClock
{
public:
    long long seconds() const override { return kNow; }
    long long microseconds() const override { return kNow * 1000000; }
};

// Counts its calls through a pointer, because the provider is created inside the source and owned
// by whoever asked for it. The count has to outlive the provider for the test to read it.
class FixedIdentifier : public IUserIdentifierProvider
{
public:
    explicit FixedIdentifier(int* asked) : asked_(asked) {}
    std::string GetUserIdentifier() override
    {
        ++*asked_;
        return "keychain-id";
    }

private:
    int* asked_;
};

class StatisticsStateTest : public ::testing::Test
{
protected:
    // Each call of the returned source builds a new provider, and all of them add to the same
    // counter. The source captures the fixture, so it must not be called once the fixture is gone.
    State::IdentifierSource Identifier()
    {
        return [this] { return std::make_unique<FixedIdentifier>(&asked); };
    }
    std::shared_ptr<State> Loaded(const kiln::ValueMap& saved)
    {
        return State::Load(calendar, saved, Identifier());
    }

    // A zero offset makes the calendar's midnight agree with kMidnight; any other zone would shift
    // the expected day start.
    std::shared_ptr<QethGames::System::ICalendar> calendar =
        std::make_shared<QethGames::System::DefaultCalendar>(platform::foundation::fixedOffsetTimeZone(0),
                                                             std::make_shared<FixedClock>());
    // GoogleTest builds a new fixture for each test, so this starts at 0 every time.
    int asked = 0;
};

TEST_F(StatisticsStateTest, ANewRecordSavesOnlyItsFlagsTimesAndIdentifier)
{
    // The third argument supplies the first launch time. Its value differs from the fixed clock's,
    // so the check on FirstLaunchKey below can tell which of the two was saved.
    State state(calendar, Identifier(), [] { return 1709650000.25; });
    EXPECT_TRUE(state.IsFirstLaunch());
    EXPECT_EQ(asked, 1);
    kiln::ValueMap document;
    state.Save(document);
    std::set<std::string> keys;
    for (const auto& [key, value] : document)
        keys.insert(key);
    // The comparison is exact: a counter that was written while still zero would add a key and
    // fail here. Collecting the names in a set makes the order of the document irrelevant.
    EXPECT_EQ(keys, (std::set<std::string>{"OnceBusinessKey", "OnceInvestitonsKey", "FirstSessionTime",
                                           "LastDayTime", "BalanceSendKey", "BalanceSavedKey",
                                           "UserIdentifierKey", "FirstLaunchKey"}));
    // Both times are the start of the day, not the 15:00 that the clock reports.
    EXPECT_EQ(document.at("FirstSessionTime").asDouble(), static_cast<double>(kMidnight));
    EXPECT_EQ(document.at("LastDayTime").asDouble(), static_cast<double>(kMidnight));
    EXPECT_EQ(document.at("UserIdentifierKey").asString(), "keychain-id");
    EXPECT_EQ(document.at("FirstLaunchKey").asDouble(), 1709650000.25);
    // The list has all five places even though no flag has been set.
    EXPECT_EQ(document.at("BalanceSavedKey").asValueVector().size(), 5u);
}

TEST_F(StatisticsStateTest, TheDaysCountKeepsOnlyOnTheSameDayAndTheDaysSinceTheFirstSessionAreWhole)
{
    // One saved record and what it should load as. A lastDay or firstSession of kind None means
    // that the key is left out of the record.
    struct Case
    {
        kiln::Value lastDay;
        kiln::Value firstSession;
        int today;
        int days;
    };
    // Days are the whole 86400-second steps from the first session to today's midnight. In the
    // third row that is 3 * 86400 - 3600 = 255600 seconds, about 2.96 days, which gives 2. Its
    // missing last day also resets the count to 0, just as yesterday's date does in the second
    // row.
    const std::vector<Case> cases = {
        {kiln::Value(static_cast<double>(kMidnight)), kiln::Value(static_cast<double>(kMidnight - 3 * 86400)),
         7, 3},
        {kiln::Value(static_cast<double>(kMidnight - 86400)), kiln::Value(static_cast<double>(kMidnight)), 0,
         0},
        // A day an hour short counts as none.
        {kiln::Value(), kiln::Value(static_cast<double>(kMidnight - 3 * 86400 + 3600)), 0, 2},
        // A missing or damaged first session counts as today, not as 1970.
        {kiln::Value(static_cast<double>(kMidnight)), kiln::Value(), 7, 0},
        {kiln::Value(static_cast<double>(kMidnight)), kiln::Value(kiln::ValueVector{}), 7, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        // The saved count is 7 in each case, so an expected 7 means it was kept and 0 means it was
        // reset.
        kiln::ValueMap saved = {{"DayWatchedRewardedVideosCount", kiln::Value(7)}};
        // A None value is not stored at all, so the load meets a missing key. The empty list of
        // the last case has a kind of its own and is stored, which tests the damaged value apart
        // from the missing one.
        if (cases[i].lastDay.getType() != kiln::Value::None)
            saved["LastDayTime"] = cases[i].lastDay;
        if (cases[i].firstSession.getType() != kiln::Value::None)
            saved["FirstSessionTime"] = cases[i].firstSession;
        const std::shared_ptr<State> state = Loaded(saved);
        EXPECT_EQ(state->GetAds()->rewardedVideosToday, cases[i].today);
        EXPECT_EQ(state->GetAds()->daysSinceFirstLaunch, cases[i].days);
        // The last day becomes today whatever was saved, so the next load compares against this
        // session.
        EXPECT_EQ(state->GetLastDayTime(), static_cast<double>(kMidnight));
        // Loading is enough to make it a later launch; these records hold no FirstLaunchKey.
        EXPECT_FALSE(state->IsFirstLaunch());
    }
}

TEST_F(StatisticsStateTest, FlagsVisitsAndTheIdentifierLoadByTheirRules)
{
    // Each entry exercises a different conversion: a list longer than the flags, a nested map, a
    // fraction, and a number where a text is expected.
    const std::shared_ptr<State> state =
        Loaded({{"BalanceSavedKey",
                 kiln::Value(kiln::ValueVector{kiln::Value(false), kiln::Value(true), kiln::Value(false),
                                               kiln::Value(false), kiln::Value(true), kiln::Value(true)})},
                {"MinigamePressedKey", kiln::Value(kiln::ValueMap{{"SlotsScene", kiln::Value(2)}})},
                {"UserIdentifierKey", kiln::Value("saved-id")},
                {"TotalGamesCount", kiln::Value(5.9)},
                {"TotalInappsCountKey", kiln::Value(3)},
                {"CharacterBestJob", kiln::Value(12)},
                {"OnceInvestitonsKey", kiln::Value(true)}});
    // Element i of the list sets bit i, so true at places 1 and 4 gives 2 + 16 = 18.
    EXPECT_EQ(state->BalanceFlags().to_ulong(), 0b10010u) << "flags 1 and 4; the sixth element is ignored";
    EXPECT_EQ(state->GetGame()->minigameVisits, (std::unordered_map<std::string, int>{{"SlotsScene", 2}}));
    EXPECT_EQ(state->GetCharacter()->userIdentifier, "saved-id") << "the saved one wins";
    EXPECT_EQ(asked, 1) << "the keychain is asked all the same";
    // The saved 5.9 is cut to 5, not rounded to 6.
    EXPECT_EQ(state->GetGame()->games, 5);
    EXPECT_EQ(state->GetGame()->inapps, 3);
    EXPECT_FALSE(state->GetCharacter()->bestJob.has_value()) << "a number is no job";
    EXPECT_TRUE(state->GetOnce()->investmentsBought);
    // Nothing was saved for this flag, so it stays false.
    EXPECT_FALSE(state->GetOnce()->depositUsed);

    // Values that cannot be used fall back one by one and the load still yields a record: the
    // visits become empty, the flags clear, and the identifier comes from the provider.
    const std::shared_ptr<State> mixed = Loaded(
        {{"MinigamePressedKey",
          kiln::Value(kiln::ValueMap{{"SlotsScene", kiln::Value(2)},
                                     {"FindGirlScene", kiln::Value(kiln::ValueVector{kiln::Value(1)})}})},
         {"BalanceSavedKey", kiln::Value("not a list")},
         {"UserIdentifierKey", kiln::Value("")}});
    EXPECT_TRUE(mixed->GetGame()->minigameVisits.empty()) << "one entry that does not convert loses the map";
    EXPECT_EQ(mixed->GetCharacter()->userIdentifier, "keychain-id") << "an empty saved one gives way";
    EXPECT_TRUE(mixed->BalanceFlags().none());
}

TEST_F(StatisticsStateTest, WhatIsSavedLoadsBackTheSame)
{
    // The fractions used here (1.5, 3600.5, 0.125) are exact in binary, so they can be compared
    // for equality after the round trip.
    State state(calendar, Identifier(), [] { return 1.5; });
    state.GetGame()->games = 4;
    state.GetGame()->playTime = 3600.5;
    state.GetGame()->minigameVisits = {{"CasinoScene", 3}};
    state.GetAds()->interstitials = 2;
    // This survives the reload only because the fixed clock puts the save and the load on the same
    // day; a day later it would come back as 0.
    state.GetAds()->rewardedVideosToday = 6;
    state.GetAds()->revenue = 0.125;
    state.GetCharacter()->bestJob = "Job1.6";
    state.GetCharacter()->maxAge = 64;
    state.GetOnce()->depositUsed = true;
    state.BalanceFlags().set(2);
    state.SetBalanceSent(true);
    kiln::ValueMap document;
    state.Save(document);

    const std::shared_ptr<State> again = Loaded(document);
    EXPECT_EQ(again->GetGame()->games, 4);
    EXPECT_EQ(again->GetGame()->playTime, 3600.5);
    EXPECT_EQ(again->GetGame()->minigameVisits, state.GetGame()->minigameVisits);
    EXPECT_EQ(again->GetAds()->interstitials, 2);
    EXPECT_EQ(again->GetAds()->rewardedVideosToday, 6) << "saved today";
    EXPECT_EQ(again->GetAds()->revenue, 0.125);
    EXPECT_EQ(again->GetCharacter()->bestJob, std::optional<std::string>("Job1.6"));
    EXPECT_EQ(again->GetCharacter()->maxAge, 64);
    EXPECT_EQ(again->GetCharacter()->firstLaunch, 1.5);
    EXPECT_TRUE(again->GetOnce()->depositUsed);
    EXPECT_EQ(again->BalanceFlags(), state.BalanceFlags());
    EXPECT_TRUE(again->IsBalanceSent());
    // Saving the loaded record once more shows that loading neither drops a key nor adds one. Only
    // the number of keys is compared, since the values were checked above.
    kiln::ValueMap written;
    again->Save(written);
    EXPECT_EQ(written.size(), document.size());
}

} // namespace
} // namespace Velmora::Statistics
