/*
 * Checks the two welfare parameters, health and happiness, and their monthly decline. Welfare
 * holds the values, clamps them to 0..100 and reports additions to handlers. WelfareComponent
 * works out a loss for each parameter, applies buffs, and feeds the result to Welfare on
 * NextMonth. The two losses are coupled: low health speeds up the fall of happiness and the
 * reverse, so the order of reading and applying them shows in the results.
 */
#include "game/Game/AgeDependentRangeParameter.h"
#include "game/Game/Welfare.h"
#include "game/Game/WelfareComponent.h"
#include "game/Quantities/MakeValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Records which parameter changed, the value seen during the call and the reported direction.
// std::to_string prints a double with six decimals, hence "0.000000" in the expectations.
struct WelfareRecorder : IWelfareHandler
{
    std::vector<std::string> events;
    void OnHealthChanged(const IWelfare& welfare, bool increased) override
    {
        events.push_back("health " + std::to_string(welfare.Get(Parameter::Type::Health).value) +
                         (increased ? " up" : " down"));
    }
    void OnHappinessChanged(const IWelfare& welfare, bool increased) override
    {
        events.push_back("happiness " + std::to_string(welfare.Get(Parameter::Type::Happiness).value) +
                         (increased ? " up" : " down"));
    }
};

TEST(WelfareTest, ConstructionClampsAndReplacesNaNByTheDefault)
{
    // Infinities are clamped like large numbers, but NaN has no nearest limit and becomes the
    // default 100 for both parameters.
    const struct
    {
        double health, happiness, expectedHealth, expectedHappiness;
    } cases[] = {
        {120, -5, 100, 0},
        {50.5, 20.25, 50.5, 20.25},
        {kInf, -kInf, 100, 0},
        {kNaN, kNaN, 100, 100},
    };
    for (const auto& c : cases)
    {
        Welfare welfare(c.health, c.happiness);
        EXPECT_EQ(welfare.Get(Parameter::Type::Health).type, Parameter::Type::Health);
        EXPECT_DOUBLE_EQ(welfare.Get(Parameter::Type::Health).value, c.expectedHealth);
        EXPECT_EQ(welfare.Get(Parameter::Type::Happiness).type, Parameter::Type::Happiness);
        EXPECT_DOUBLE_EQ(welfare.Get(Parameter::Type::Happiness).value, c.expectedHappiness);
    }
}

TEST(WelfareTest, AddClampsAndAlwaysNotifiesWithTheRequestedDirection)
{
    Welfare welfare(20, 95);
    WelfareRecorder recorder;
    welfare.AddHandler(&recorder);
    // 20 - 30 stops at 0, and 95 + 15 stops at 100. The next +10 changes nothing yet still reports
    // up, because the direction follows the requested amount; an amount of 0 reports down.
    welfare.Add({Parameter::Type::Health, -30});
    welfare.Add({Parameter::Type::Happiness, 15});
    welfare.Add({Parameter::Type::Happiness, 10});
    welfare.Add({Parameter::Type::Health, 0});
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"health 0.000000 down", "happiness 100.000000 up",
                                                         "happiness 100.000000 up", "health 0.000000 down"}));
    // The recorder was passed as a raw pointer and is destroyed before welfare, so it is taken off
    // while both still exist.
    welfare.RemoveHandler(&recorder);
}

TEST(WelfareTest, NonFiniteAmountsAndUnknownTypesAreIgnored)
{
    Welfare welfare(50, 50);
    WelfareRecorder recorder;
    welfare.AddHandler(&recorder);
    // Infinity is clamped by the constructor but ignored here as an amount: the value stays 50 and
    // no event is sent.
    welfare.Add({Parameter::Type::Health, kNaN});
    welfare.Add({Parameter::Type::Happiness, kInf});
    welfare.Add({Parameter::Type::Happiness, -kInf});
    welfare.Add({static_cast<Parameter::Type>(7), 10});
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_DOUBLE_EQ(welfare.Get(Parameter::Type::Health).value, 50);
    EXPECT_DOUBLE_EQ(welfare.Get(Parameter::Type::Happiness).value, 50);
    // Reading an unknown type gives 0 instead of failing.
    EXPECT_DOUBLE_EQ(welfare.Get(static_cast<Parameter::Type>(7)).value, 0);
    welfare.RemoveHandler(&recorder);
}

struct Age
{
    int years = 30;
};

// Wires a component to a welfare object and an age that the test can still reach. At age 30 the
// figures in the tests below fit a loss of 6 - 0.05 * x, where x is the other parameter: 1 at 100,
// 3.5 at 50 and 6 at 0.
struct ComponentFixture
{
    std::shared_ptr<Welfare> welfare;
    std::shared_ptr<Age> age = std::make_shared<Age>();
    std::unique_ptr<WelfareComponent> component;

    ComponentFixture(double health, double happiness, int years)
        : welfare(std::make_shared<Welfare>(health, happiness))
    {
        age->years = years;
        // The lambda shares ownership of the age and reads it on each call, so the value stays
        // usable and follows later changes.
        const auto ageValue = MakeValue<int>([a = age]() { return a->years; });
        // The inputs are crossed: the happiness loss depends on health, and the health loss on
        // happiness.
        component = std::make_unique<WelfareComponent>(
            welfare, MonthlyHappinessLoss.GetValue(ageValue, Health(welfare)),
            MonthlyHealthLoss.GetValue(ageValue, Happiness(welfare)));
    }
};

TEST(WelfareComponentTest, ReadsBothLossesThenLowersHappinessThenHealth)
{
    // Ages 59 and 60 mark a threshold: at full happiness the monthly health loss jumps from 1 to
    // 22, while the happiness loss stays 1.
    const struct
    {
        double health, happiness;
        int age;
        double expectedHealth, expectedHappiness;
    } cases[] = {
        {100, 100, 30, 99, 99},
        {50, 50, 30, 46.5, 46.5},
        {100, 100, 60, 78, 99},
        {100, 100, 59, 99, 99},
        // The health loss at happiness 3 is 5.85; the happiness loss at health 10 is 5.5 and empties it.
        {10, 3, 30, 4.15, 0},
    };
    for (const auto& c : cases)
    {
        ComponentFixture fixture(c.health, c.happiness, c.age);
        WelfareRecorder recorder;
        fixture.welfare->AddHandler(&recorder);
        fixture.component->NextMonth();
        // Compared with a tolerance, since the losses are computed in floating point.
        EXPECT_NEAR(fixture.welfare->Get(Parameter::Type::Health).value, c.expectedHealth, 1e-9);
        EXPECT_NEAR(fixture.welfare->Get(Parameter::Type::Happiness).value, c.expectedHappiness, 1e-9);
        ASSERT_EQ(recorder.events.size(), 2u);
        // rfind with position 0 tests for a prefix, so these two lines fix the order: happiness
        // first, then health.
        EXPECT_EQ(recorder.events[0].rfind("happiness", 0), 0u);
        EXPECT_EQ(recorder.events[1].rfind("health", 0), 0u);
        fixture.welfare->RemoveHandler(&recorder);
    }
}

TEST(WelfareComponentTest, BothAddsRunEvenWhenTheFirstEmptiesAParameter)
{
    ComponentFixture fixture(50, 1, 30);
    struct Watcher : IWelfareHandler
    {
        std::vector<Parameter::Type> zeros;
        // One override receives both parameters, so the list shows which of them reached zero and
        // in what order.
        void OnParameterChanged(const IWelfare& welfare, Parameter::Type type, bool) override
        {
            if (welfare.Get(type).value <= 0.0)
                zeros.push_back(type);
        }
    } watcher;
    fixture.welfare->AddHandler(&watcher);
    fixture.component->NextMonth();
    // Happiness loses 3.5 at health 50 and falls from 1 to 0. Health is still lowered afterwards
    // but stays above zero, so it is not listed.
    EXPECT_EQ(watcher.zeros, std::vector<Parameter::Type>{Parameter::Type::Happiness});
    // Health was lowered by the loss read before happiness fell (at happiness 1): 5.95.
    EXPECT_NEAR(fixture.welfare->Get(Parameter::Type::Health).value, 50 - 5.95, 1e-9);
    fixture.welfare->RemoveHandler(&watcher);
}

TEST(WelfareComponentTest, BuffsMultiplyTheLossAndAreReadEachMonth)
{
    // Happiness 0 makes the unbuffed health loss 6, and health 100 makes the happiness loss 1.
    ComponentFixture fixture(100, 0, 30);
    auto factor = std::make_shared<double>(0.5);
    fixture.component->AddHealthBuff(MakeValue<double>([factor]() { return *factor; }));
    EXPECT_DOUBLE_EQ(fixture.component->GetMonthlyLoss(Parameter::Type::Health), 3.0);
    // Buffs multiply together: 6 * 0.5 * 0.5 = 1.5. Raising the shared factor to 1.0 then gives 3
    // without adding the buff again.
    fixture.component->AddHealthBuff(QethGames::Utils::Value<double>(0.5));
    EXPECT_DOUBLE_EQ(fixture.component->GetMonthlyLoss(Parameter::Type::Health), 1.5);
    *factor = 1.0;
    EXPECT_DOUBLE_EQ(fixture.component->GetMonthlyLoss(Parameter::Type::Health), 3.0);
    fixture.component->AddHappinessBuff(QethGames::Utils::Value<double>(2.0));
    EXPECT_DOUBLE_EQ(fixture.component->GetMonthlyLoss(Parameter::Type::Happiness), 2.0);
    EXPECT_DOUBLE_EQ(fixture.component->GetMonthlyLoss(static_cast<Parameter::Type>(5)), 0.0);
    // Read before the step, because NextMonth changes the parameters on which the loss depends.
    const double expected = fixture.component->GetMonthlyLoss(Parameter::Type::Health);
    fixture.component->NextMonth();
    EXPECT_DOUBLE_EQ(fixture.welfare->Get(Parameter::Type::Health).value, 100 - expected);
}

TEST(WelfareComponentTest, AnInfiniteBuffDoesNotStopTheGameFromEnding)
{
    ComponentFixture fixture(50, 50, 30);
    // The loss becomes infinite, and the expected result is unchanged health, in line with Welfare
    // ignoring infinite amounts.
    fixture.component->AddHealthBuff(QethGames::Utils::Value<double>(kInf));
    fixture.component->NextMonth();
    EXPECT_FALSE(std::isnan(fixture.welfare->Get(Parameter::Type::Health).value));
    EXPECT_DOUBLE_EQ(fixture.welfare->Get(Parameter::Type::Health).value, 50);
}

TEST(WelfareComponentTest, LifeForeverStopsTheStepButNotActions)
{
    ComponentFixture fixture(80, 80, 30);
    fixture.component->SetLifeForever(QethGames::Utils::Value<bool>(true));
    WelfareRecorder recorder;
    fixture.welfare->AddHandler(&recorder);
    // With life forever set, the monthly step sends no event at all, not even one with a zero
    // amount.
    fixture.component->NextMonth();
    EXPECT_TRUE(recorder.events.empty());
    // The switch belongs to the component, so a direct Add still works: 80 + 5 = 85, with one
    // event.
    fixture.welfare->Add({Parameter::Type::Health, 5});
    EXPECT_EQ(recorder.events.size(), 1u);
    EXPECT_DOUBLE_EQ(fixture.welfare->Get(Parameter::Type::Health).value, 85);
    fixture.welfare->RemoveHandler(&recorder);
}

} // namespace
} // namespace Velmora::Game
