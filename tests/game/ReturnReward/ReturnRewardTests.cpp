// The return reward's rule and record: due 30 minutes of local time after the last save and never before a
// first save, the saved time read back with its fallback, and the reward added once per collection.
#include "game/ReturnReward/Context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "engine/base/Value.h"
#include "framework/System/Calendar.h"
#include "game/Storage/Storage.h"
#include "platform/foundation/TimeZone.h"

namespace Velmora::ReturnReward
{
namespace
{

// A clock that stands still until the test moves it. Both units come from the same number of
// seconds, so they cannot disagree.
class MovingClock : public platform::foundation::WallClock
{
public:
    explicit MovingClock(long long seconds) : seconds_(seconds) {}
    long long seconds() const override { return seconds_; }
    long long microseconds() const override { return seconds_ * 1000000; }
    void Set(long long seconds) { seconds_ = seconds; }

private:
    long long seconds_;
};

constexpr long long k2024March5At10 = 1709632800; // 2024-03-05 10:00:00 UTC

struct Fixture
{
    // The zone defaults to UTC, so local time equals the timestamps in most tests. The calendar
    // shares the clock, and moving the clock later moves the calendar's time too.
    explicit Fixture(long long now, std::shared_ptr<const platform::foundation::TimeZone> zone =
                                        platform::foundation::fixedOffsetTimeZone(0))
        : clock(std::make_shared<MovingClock>(now)),
          calendar(std::make_shared<QethGames::System::DefaultCalendar>(std::move(zone), clock))
    {
    }

    std::shared_ptr<Context> Make(double savedTime)
    {
        kiln::ValueMap document;
        // Zero stands for never saved and leaves the key out altogether, as in a document written
        // before any save. All other values, even absurd ones, are passed on.
        if (savedTime != 0.0)
            document[kTimeKey] = kiln::Value(savedTime);
        // Kept in the fixture so that a test can save the very state its context reads.
        state = State::Load(document, calendar);
        // Texts and balance are null because these tests only ask whether the reward is due.
        return std::make_shared<Context>(nullptr, calendar, nullptr, state);
    }

    // Declared before the calendar, whose initializer already reads it.
    std::shared_ptr<MovingClock> clock;
    std::shared_ptr<QethGames::System::ICalendar> calendar;
    std::shared_ptr<State> state;
};

TEST(ReturnRewardRule, DueThirtyMinutesAfterTheLastSaveAndNeverBeforeAFirstOne)
{
    // The limit is inclusive: 29:59 is too early and 30:00 is due, with no upper end even after 40
    // days. In the midnight cases 10:00 plus 13:45 gives 23:45, and 14:15 gives 00:15 of the next
    // day, which a comparison of times of day alone would get wrong.
    const struct
    {
        long long saved;
        long long now;
        bool due;
    } cases[] = {
        {k2024March5At10, k2024March5At10 + 29 * 60 + 59, false},
        {k2024March5At10, k2024March5At10 + 30 * 60, true},
        {k2024March5At10, k2024March5At10 + 86400 * 40, true},
        // 23:45 is due from 00:15 of the next day.
        {k2024March5At10 + 13 * 3600 + 45 * 60, k2024March5At10 + 14 * 3600 + 14 * 60, false},
        {k2024March5At10 + 13 * 3600 + 45 * 60, k2024March5At10 + 14 * 3600 + 15 * 60, true},
        // A clock set back before the save.
        {k2024March5At10, k2024March5At10 - 3600, false},
        // Never saved.
        {0, k2024March5At10, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.saved << " -> " << c.now);
        Fixture fixture(c.now);
        EXPECT_EQ(fixture.Make(static_cast<double>(c.saved))->IsRewardDue(), c.due);
    }
}

TEST(ReturnRewardRule, ASaveMovesTheLastSaveToNowAndWritesIt)
{
    Fixture fixture(k2024March5At10 + 3600);
    const std::shared_ptr<Context> context = fixture.Make(static_cast<double>(k2024March5At10));
    EXPECT_TRUE(context->IsRewardDue());
    // Making the document is what counts as a save: it sets the state's time to the calendar's
    // now, 11:00, before writing it. The context reads the same state, so the reward that was due
    // a moment ago no longer is.
    const kiln::ValueMap document = Storage::MakeDocument(*fixture.state);
    ASSERT_EQ(document.count(kTimeKey), 1u);
    EXPECT_DOUBLE_EQ(document.at(kTimeKey).asDouble(), static_cast<double>(k2024March5At10 + 3600));
    EXPECT_FALSE(context->IsRewardDue());
    // 11:30, thirty minutes after the new save.
    fixture.clock->Set(k2024March5At10 + 3600 + 30 * 60);
    EXPECT_TRUE(context->IsRewardDue());

    // A play-through never saved becomes due 30 minutes after its first save.
    Fixture fresh(k2024March5At10);
    const std::shared_ptr<Context> never = fresh.Make(0.0);
    (void)Storage::MakeDocument(*fresh.state);
    // The document was thrown away above, as only its effect on the state matters here.
    fresh.clock->Set(k2024March5At10 + 30 * 60);
    EXPECT_TRUE(never->IsRewardDue());
}

TEST(ReturnRewardRule, ThirtyLocalMinutesAcrossTheSpringChangeOfADaylightSavingZone)
{
    const char* previous = std::getenv("TZ");
    // Copied before TZ is changed, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("TZ", "Europe/Berlin", 1);
    {
        // 2024-03-31 01:45 CET; the clocks go from 02:00 to 03:00.
        const long long beforeChange = 1711845900;
        // The zone is taken only after TZ has been set. At this moment wall clocks show 03:14
        // against 01:45 at the save, 89 minutes apart, yet only 29 have passed and nothing may be
        // due.
        Fixture fixture(beforeChange + 29 * 60, platform::foundation::systemTimeZone());
        const std::shared_ptr<Context> context = fixture.Make(static_cast<double>(beforeChange));
        EXPECT_FALSE(context->IsRewardDue());
        fixture.clock->Set(beforeChange + 30 * 60);
        EXPECT_TRUE(context->IsRewardDue());
    }
    // TZ belongs to the whole process, so later tests would inherit Berlin time. The checks above
    // use EXPECT, which lets a failed one still reach this point.
    if (previous != nullptr)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
}

TEST(ReturnRewardRecord, ADamagedTimeReadsAsNeverSaved)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Integers and numeric text are accepted like doubles, and a fraction of a second is kept.
    // Other text, a map, NaN and an empty value all fall back to 0, which means never saved.
    const struct
    {
        kiln::Value value;
        double time;
    } cases[] = {
        {kiln::Value(1709632800.5), 1709632800.5},
        {kiln::Value(1709632800), 1709632800.0},
        {kiln::Value("1709632800"), 1709632800.0},
        {kiln::Value("soon"), 0.0},
        {kiln::Value(kiln::ValueMap()), 0.0},
        {kiln::Value(nan), 0.0},
        {kiln::Value(), 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value.getDescription());
        const std::shared_ptr<State> state = State::Load({{kTimeKey, c.value}}, nullptr);
        EXPECT_DOUBLE_EQ(state->time, c.time);
    }
    // Times no clock can reach never make a reward due.
    for (double time : {1.0e300, -5.0, std::numeric_limits<double>::infinity()})
    {
        // These times are finite or infinite numbers that the damage check above does not cover.
        // The rule must cope with values far outside the range of a 64-bit integer and with one
        // before 1970.
        Fixture fixture(k2024March5At10);
        EXPECT_FALSE(fixture.Make(time)->IsRewardDue()) << time;
    }
}

} // namespace
} // namespace Velmora::ReturnReward
