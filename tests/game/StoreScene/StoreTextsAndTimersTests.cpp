/*
 * Checks how store durations become text and how timed products count down and survive a save. The
 * formatter tests compare whole printed strings, and the text test wraps a context without texts
 * to see what each lookup falls back to. The timer tests put a TemporalyItemsManager over a
 * calendar, which supplies the server time, and a SaveState, which holds the timers. Writing that
 * state to a map and loading it again stands for a restart. Whether a product counts as expired
 * depends on the calendar having received a time first.
 */
#include "game/StoreScene/TemporalyItemsManager.h"
#include "game/StoreScene/TextContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/Remote/RemoteCalendar.h"
#include "game/Storage/Storage.h"
#include "game/StoreScene/Product.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "tests/game/RefusedService.h"
#include "tests/game/Text/ServicesWithTexts.h"

namespace Velmora::StoreScene
{
namespace
{

std::shared_ptr<Text::IPluralNoun> EnglishNoun(const char* one, const char* many)
{
    return std::make_shared<Text::DefaultPluralNoun<Text::EnglishPluralRule>>(
        std::vector<std::string>{one, many});
}

TEST(StoreSceneTexts, HoursPrintInMinutesHoursOrWholeDays)
{
    const HoursFormatter hours(EnglishNoun("minute", "minutes"), EnglishNoun("hour", "hours"),
                               EnglishNoun("day", "days"), "$0x $1", "Unlimited");
    // Below one hour the count is in minutes (0.25 * 60 = 15), from 1 up to 24 in hours and from
    // 24 in days. Fractions are cut, not rounded: 23.99 stays 23 hours, and 47.9 / 24 = 1.99 stays
    // 1 day.
    const struct
    {
        double hours;
        const char* text;
    } cases[] = {{0.25, "15x minutes"}, {0.5, "30x minutes"}, {1.0, "1x hour"},
                 {5.0, "5x hours"},     {23.99, "23x hours"}, {24.0, "1x day"},
                 {47.9, "1x day"},      {48.0, "2x days"},    {kPermanent, "Unlimited"}};
    for (const auto& c : cases)
        EXPECT_EQ(hours.Print(Hours(c.hours)), c.text) << c.hours;
    // Only $1 becomes empty here, so the space in front of it stays and the expected text ends in
    // a blank.
    const HoursFormatter bare(nullptr, nullptr, nullptr, "$0x $1", "Unlimited");
    EXPECT_EQ(bare.Print(Hours(5.0)), "5x ") << "a missing noun prints the count alone";
}

TEST(StoreSceneTexts, TheCountdownPrintsHoursMinutesAndSeconds)
{
    // Hours never roll over into days and may take three digits: 360000 / 3600 = 100. Fractions of
    // a second are cut, so 3599.9 does not reach one hour, and negative or NaN input prints as
    // zero.
    const struct
    {
        double seconds;
        const char* text;
    } cases[] = {{0.0, "00:00:00"},       {59.0, "00:00:59"}, {3599.9, "00:59:59"},      {7140.0, "01:59:00"},
                 {360000.0, "100:00:00"}, {-5.0, "00:00:00"}, {std::nan(""), "00:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatTimer(c.seconds), c.text) << c.seconds;
}

TEST(StoreSceneTexts, MissingKeysShowAsThemselvesAndMissingTextsAreRefused)
{
    const std::shared_ptr<Velmora::TextContext> empty = Velmora::Testing::MakeTextContext();
    const TextContext texts(empty);
    // The three lookups answer a missing key differently: GetText returns the key, FindText an
    // empty optional and GetDictionaryText an empty string.
    EXPECT_EQ(texts.GetText("Store.Missing"), "Store.Missing");
    EXPECT_FALSE(texts.FindText("Store.Missing").has_value());
    EXPECT_EQ(texts.GetDictionaryText("Store.Missing"), "");
    EXPECT_EQ(texts.hoursFormatter(Hours(kPermanent)), "Unlimited") << "the key of the unlimited text";
    // The expected text comes from the wrapped context itself, so this checks agreement with it
    // and fixes no wording.
    EXPECT_EQ(texts.GetCoinsFormatter()(Coins(1200)), empty->ResolveCoinsFormatter()(Coins(1200)));
    EXPECT_EQ(texts.GetYearsFormatter()(5), empty->ResolvePluralNounFormatter(empty->GetYearsNoun())(5));
    EXPECT_EQ(texts.timerFormatter(61.0), "00:01:01");
    Velmora::Testing::ExpectRefused([] { (void)TextContext(nullptr); }, "StoreScene", "texts");
}

// Each test gets a fresh fixture, so its calendar has received no time until the test calls At.
class StoreSceneTimers : public ::testing::Test
{
protected:
    // Takes an absolute server time in seconds, not a step from the previous one.
    void At(double seconds) { calendar->OnTimeReceived(seconds); }

    std::shared_ptr<RemoteCalendar> calendar = std::make_shared<RemoteCalendar>();
};

TEST_F(StoreSceneTimers, ATimerCountsDownOnTheServerClockAndIsNeverRestarted)
{
    At(1000.0);
    TemporalyItemsManager timers(calendar, std::make_shared<SaveState>());
    EXPECT_FALSE(timers.Contains("StarterKit"));
    EXPECT_FALSE(timers.IsExpired("StarterKit")) << "a product without a timer is shown";
    // Starts at 1000, so the end is 1000 + 7200 = 8200; at 1060 that leaves 7140.
    timers.Add("StarterKit", 7200);
    At(1060.0);
    EXPECT_EQ(timers.GetRemaining("StarterKit"), 7140);
    timers.Add("StarterKit", 60);
    EXPECT_EQ(timers.GetRemaining("StarterKit"), 7140) << "a second start changes nothing";
    // Exactly at the end 0 seconds remain and the product still shows; the comparison is strict.
    At(8200.0);
    EXPECT_FALSE(timers.IsExpired("StarterKit")) << "expired only once its end has passed";
    At(8201.0);
    EXPECT_TRUE(timers.IsExpired("StarterKit"));
    EXPECT_EQ(timers.GetRemaining("StarterKit"), -1);
    // An unknown id also gives -1, the same number as a timer one second past its end, so only
    // Contains tells the two apart.
    EXPECT_EQ(timers.GetRemaining("Unknown"), -1);
    calendar->OnResumeApplication();
    EXPECT_TRUE(timers.IsExpired("Unknown"))
        << "while the server time is not known every timed product hides";
}

TEST_F(StoreSceneTimers, ATimerAddedBeforeTheFirstServerTimeStartsAt0AndASaveKeepsIt)
{
    auto state = std::make_shared<SaveState>();
    TemporalyItemsManager timers(calendar, state);
    timers.Add("PlayerKit", 7200);
    EXPECT_TRUE(timers.Contains("PlayerKit"));
    EXPECT_TRUE(timers.IsExpired("PlayerKit")) << "hidden until the time is known";
    kiln::ValueMap document;
    // The document is written before the calendar gets a time, so it holds the start of 0.
    Storage::WriteState(*state, document);
    At(50000.0);
    EXPECT_TRUE(timers.IsExpired("PlayerKit")) << "started at 0, so over once the time is known";
    EXPECT_EQ(timers.GetRemaining("PlayerKit"), 7200 - 50000);

    auto nextRun = std::make_shared<RemoteCalendar>();
    nextRun->OnTimeReceived(60000.0);
    TemporalyItemsManager restarted(nextRun, SaveState::Load(document));
    EXPECT_TRUE(restarted.Contains("PlayerKit")) << "the save made before the server time kept it";
    // The id is already in the loaded state, so this call must leave it alone; a new start would
    // give 7200 remaining instead of 7200 - 60000 = -52800.
    restarted.Add("PlayerKit", 7200);
    EXPECT_TRUE(restarted.IsExpired("PlayerKit")) << "the offer does not start again";
    EXPECT_EQ(restarted.GetRemaining("PlayerKit"), 7200 - 60000);
}

TEST_F(StoreSceneTimers, TheRecordReadsEachKeyOnItsOwnAndKeepsTheTimersAcrossASave)
{
    At(2000.0);
    // A timer needs a usable start and a usable duration under the same id. Digits in a string
    // pass as a duration but not as a start, and a list in place of the map yields no timer.
    const struct
    {
        const char* name;
        kiln::Value starts;
        kiln::Value durations;
        bool timer;
    } cases[] = {
        {"both", kiln::Value(kiln::ValueMap{{"StarterKit", kiln::Value(1000.0)}}),
         kiln::Value(kiln::ValueMap{{"StarterKit", kiln::Value(7200)}}), true},
        {"a duration as digits", kiln::Value(kiln::ValueMap{{"StarterKit", kiln::Value(1000.0)}}),
         kiln::Value(kiln::ValueMap{{"StarterKit", kiln::Value("7200")}}), true},
        {"a start as text", kiln::Value(kiln::ValueMap{{"StarterKit", kiln::Value("1000")}}),
         kiln::Value(kiln::ValueMap{{"StarterKit", kiln::Value(7200)}}), false},
        {"no duration", kiln::Value(kiln::ValueMap{{"StarterKit", kiln::Value(1000.0)}}), kiln::Value(),
         false},
        {"a list", kiln::Value(kiln::ValueVector{kiln::Value(1.0)}),
         kiln::Value(kiln::ValueMap{{"StarterKit", kiln::Value(7200)}}), false},
    };
    for (const auto& c : cases)
    {
        kiln::ValueMap record;
        // A None value leaves the key out of the record, so "no duration" covers an absent key and
        // not an empty value.
        if (c.starts.getType() != kiln::Value::None)
            record[kTimerItemsKey] = c.starts;
        if (c.durations.getType() != kiln::Value::None)
            record[kTimerDurationsKey] = c.durations;
        TemporalyItemsManager timers(calendar, SaveState::Load(record));
        EXPECT_EQ(timers.Contains("StarterKit"), c.timer) << c.name;
        if (c.timer)
        {
            // Both accepted forms of the duration must give the same 6200 seconds.
            EXPECT_EQ(timers.GetRemaining("StarterKit"), 1000 + 7200 - 2000) << c.name;
        }
    }

    auto state = std::make_shared<SaveState>();
    {
        TemporalyItemsManager timers(calendar, state);
        timers.Add("WinnerKit", 3600);
        kiln::ValueMap document;
        Storage::WriteState(*state, document);
        const std::shared_ptr<SaveState> read = SaveState::Load(document);
        TemporalyItemsManager again(calendar, read);
        // The clock still stands at 2000, the moment of the start, so the full duration remains.
        // Had the start been lost and read as 0, the result would be 1600.
        EXPECT_EQ(again.GetRemaining("WinnerKit"), 3600) << "saved with its start";
    }
    kiln::ValueMap empty;
    SaveState().Save(empty);
    EXPECT_EQ(empty[kTimerItemsKey].getType(), kiln::Value::Map) << "both keys are written, empty too";
    EXPECT_EQ(empty[kTimerDurationsKey].getType(), kiln::Value::Map);
}

} // namespace
} // namespace Velmora::StoreScene
