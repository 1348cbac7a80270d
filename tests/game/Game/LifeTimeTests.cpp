/*
 * Drives a life time with a real calendar and checks three things: the age derived from dates, the
 * remaining life kept in months, and the monthly component that lowers it. Calendar steps reach
 * the life time, which tells its handlers; the recorder counts age calls and stores each reported
 * life. Handlers are registered by raw pointer, so every test that adds a recorder removes it
 * before the recorder goes out of scope.
 */
#include "game/Game/AgeDependentRangeParameter.h"
#include "game/Game/Calendar.h"
#include "game/Game/LifeTime.h"
#include "game/Game/LifeTimeComponent.h"
#include "game/Quantities/MakeValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace Velmora::Game
{
namespace
{

struct LifeRecorder : ILifeHandler
{
    int ageChanges = 0;
    std::vector<double> lives;
    void OnAgeChanged(const LifeTime&) override { ++ageChanges; }
    void OnLifeChanged(const LifeTime& lifeTime) override { lives.push_back(Raw(lifeTime.GetLife())); }
};

TEST(LifeTimeTest, AgeFollowsTheAnniversaryOfTheStartDate)
{
    // Day and month count from zero, so this is 10 May 2020.
    const Date start{9, 4, 2020};
    auto calendar = std::make_shared<Calendar>(start, start);
    auto lifeTime = std::make_shared<LifeTime>(calendar, 17, LifeMonths(1032.0));
    LifeRecorder recorder;
    lifeTime->AddHandler(&recorder);
    // The loop crosses 10 May in 2021, 2022 and 2023, which gives three notified days and an age
    // of 17 + 3 = 20.
    int notifiedDays = 0;
    while (calendar->GetCurrentDate() < Date{9, 4, 2023})
    {
        const int before = lifeTime->GetAge();
        const int changesBefore = recorder.ageChanges;
        calendar->NextDay();
        if (recorder.ageChanges != changesBefore)
        {
            ++notifiedDays;
            EXPECT_EQ(calendar->GetCurrentDate().dayIndex, 9);
            EXPECT_EQ(calendar->GetCurrentDate().monthIndex, 4);
            EXPECT_EQ(lifeTime->GetAge(), before + 1);
        }
        else
        {
            EXPECT_EQ(lifeTime->GetAge(), before);
        }
    }
    EXPECT_EQ(notifiedDays, 3);
    EXPECT_EQ(lifeTime->GetAge(), 20);
    lifeTime->RemoveHandler(&recorder);
}

TEST(LifeTimeTest, LoadedAgeIsRecomputedFromTheSavedDates)
{
    // From 11 May 2020 to 10 May 2030 only nine full years have passed. The age handed over
    // belongs to the current date, not the start date, so it still reads 26 until the next day
    // completes the tenth year.
    auto calendar = std::make_shared<Calendar>(Date{10, 5, 2020}, Date{9, 5, 2030});
    LifeTime lifeTime(calendar, 26, LifeMonths(100.0));
    EXPECT_EQ(lifeTime.GetAge(), 26);
    calendar->NextDay();
    EXPECT_EQ(lifeTime.GetAge(), 27);
}

TEST(LifeTimeTest, AddingMonthsRaisesTheAgeAndReportsOnlyAnAnniversary)
{
    {
        // 60 months lead from 4 March 2021 to 4 March 2026. The age rises by five, but the day
        // reached is no anniversary of 10 May, so no handler is told.
        auto calendar = std::make_shared<Calendar>(Date{9, 4, 2020}, Date{3, 2, 2021});
        LifeTime lifeTime(calendar, 20, LifeMonths(100.0));
        LifeRecorder recorder;
        lifeTime.AddHandler(&recorder);
        calendar->AddMonths(60);
        EXPECT_EQ(lifeTime.GetAge(), 25);
        EXPECT_EQ(recorder.ageChanges, 0);
        lifeTime.RemoveHandler(&recorder);
    }
    {
        // Here the jump lands on 10 May 2026, an anniversary, and gives one call although five
        // years were added.
        auto calendar = std::make_shared<Calendar>(Date{9, 4, 2020}, Date{9, 4, 2021});
        LifeTime lifeTime(calendar, 20, LifeMonths(100.0));
        LifeRecorder recorder;
        lifeTime.AddHandler(&recorder);
        calendar->AddMonths(60);
        EXPECT_EQ(recorder.ageChanges, 1);
        lifeTime.RemoveHandler(&recorder);
    }
}

TEST(LifeTimeTest, LifeChangesNotifyAndYearsLeftRoundUp)
{
    auto calendar = std::make_shared<Calendar>(Date{}, Date{});
    LifeTime lifeTime(calendar, 17, LifeMonths(1032.0));
    // 1032 months / 12 = 86 years exactly, so nothing is rounded here.
    EXPECT_EQ(lifeTime.GetYearsLeft(), 86);
    LifeRecorder recorder;
    lifeTime.AddHandler(&recorder);
    // AddLife takes years and AddLifeMonth takes months, while Update subtracts its argument: 1032
    // + 24 = 1056, then 1056 - 3 = 1053, then 1053 - 1053.5 = -0.5.
    lifeTime.AddLife(2);
    lifeTime.AddLifeMonth(-3);
    lifeTime.Update(LifeMonths(1053.5));
    EXPECT_EQ(recorder.lives, (std::vector<double>{1056.0, 1053.0, -0.5}));
    lifeTime.RemoveHandler(&recorder);

    // Rounding goes up, not away from zero: 12.5 / 12 is about 1.04 and gives 2, while -13 / 12 is
    // about -1.08 and gives -1. A life of -0.4 therefore still shows 0 years.
    const std::pair<double, int> yearsLeft[] = {{12.0, 1}, {12.5, 2},   {0.4, 1}, {0.0, 0},
                                                {-0.4, 0}, {-13.0, -1}, {1.0, 1}};
    for (const auto& [life, years] : yearsLeft)
    {
        LifeTime other(calendar, 17, LifeMonths(life));
        EXPECT_EQ(other.GetYearsLeft(), years) << life;
    }
}

TEST(LifeTimeTest, HugeAndNonFiniteLivesStayUsable)
{
    auto calendar = std::make_shared<Calendar>(Date{}, Date{});
    LifeTime unknown(calendar, 17, LifeMonths(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_DOUBLE_EQ(Raw(unknown.GetLife()), LifeTime::kDefaultLife);

    LifeTime endless(calendar, 17, LifeMonths(std::numeric_limits<double>::infinity()));
    EXPECT_DOUBLE_EQ(Raw(endless.GetLife()), LifeTime::kLifeBound);
    // The bound must be small enough for a double to register the loss of a single month; with a
    // far larger one the subtraction would round away and life would never fall.
    endless.Update(LifeMonths(1.0));
    EXPECT_LT(Raw(endless.GetLife()), LifeTime::kLifeBound);
    // The quotient is beyond int, so the years stop at the largest int.
    EXPECT_EQ(endless.GetYearsLeft(), std::numeric_limits<int>::max());

    LifeRecorder recorder;
    endless.AddHandler(&recorder);
    // A NaN or infinite loss is dropped before it changes anything, so the recorder stays empty.
    endless.Update(LifeMonths(std::numeric_limits<double>::quiet_NaN()));
    endless.Update(LifeMonths(-std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(recorder.lives.empty());
    // Years beyond the 32-bit product do not wrap.
    LifeTime small(calendar, 17, LifeMonths(0.0));
    small.AddLife(std::numeric_limits<int>::max());
    EXPECT_DOUBLE_EQ(Raw(small.GetLife()), 12.0 * std::numeric_limits<int>::max());
    endless.RemoveHandler(&recorder);
}

TEST(LifeTimeComponentTest, MonthlyStepLowersLifeByTheAgeAndHealthLoss)
{
    const struct
    {
        int age;
        double health;
        double loss;
    } cases[] = {{25, 100, 1.0}, {75, 0, 11.0}, {45, 50, 4.5}};
    for (const auto& c : cases)
    {
        auto calendar = std::make_shared<Calendar>(Date{}, Date{});
        auto lifeTime = std::make_shared<LifeTime>(calendar, c.age, LifeMonths(500.0));
        // The lambda below shares this number and reads it on each call, so the loss is computed
        // from the health at that moment.
        auto health = std::make_shared<double>(c.health);
        LifeTimeComponent component(
            lifeTime,
            MonthlyLifeLoss.GetValue(Age(lifeTime),
                                     MakeValue<HealthPoints>([health]() { return HealthPoints(*health); })));
        LifeRecorder recorder;
        lifeTime->AddHandler(&recorder);
        component.NextMonth();
        EXPECT_DOUBLE_EQ(Raw(lifeTime->GetLife()), 500.0 - c.loss);
        EXPECT_EQ(recorder.lives.size(), 1u);

        // With this value true the month is skipped altogether: life stays put and no second
        // notification is sent, not even one with an unchanged life.
        component.SetLifeForever(QethGames::Utils::Value<bool>(true));
        component.NextMonth();
        EXPECT_DOUBLE_EQ(Raw(lifeTime->GetLife()), 500.0 - c.loss);
        EXPECT_EQ(recorder.lives.size(), 1u);
        lifeTime->RemoveHandler(&recorder);
    }
}

TEST(LifeTimeComponentTest, LifeFallsBelowZeroWithoutClamping)
{
    auto calendar = std::make_shared<Calendar>(Date{}, Date{});
    auto lifeTime = std::make_shared<LifeTime>(calendar, 30, LifeMonths(0.5));
    // A constant loss replaces the age and health formula: 0.5 - 2.0 = -1.5 months, which rounds
    // up to 0 years left.
    LifeTimeComponent component(lifeTime, QethGames::Utils::Value<LifeMonths>(LifeMonths(2.0)));
    component.NextMonth();
    EXPECT_DOUBLE_EQ(Raw(lifeTime->GetLife()), -1.5);
    EXPECT_EQ(lifeTime->GetYearsLeft(), 0);
}

} // namespace
} // namespace Velmora::Game
