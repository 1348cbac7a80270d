#pragma once

#include <string>

namespace Velmora::Game
{

// One business, built from its table row and its saved values.
struct Business
{
    static constexpr int kDaysPerMonth = 30;
    static constexpr double kIncomeGrowth = 1.027;
    static constexpr double kUpgradeShare = 0.675;

    int id = 0;
    std::string name;
    long long price = 0;
    double income = 0.0;
    double upgradePrice = 0.0;
    long long managerPrice = 0;
    int timer = 0;
    int duration = 0;
    bool hasManager = false;
    bool isBought = false;
    int level = 0;
    unsigned int upgradeBase = 0;

    // Days of a full cycle (duration × 30, never negative).
    int GetCycleDays() const;
    bool IsCycleComplete() const { return timer == GetCycleDays(); }

    double GetNextIncome() const { return income * kIncomeGrowth; }
    long long GetIncomePerCycle() const;
    double GetIncome() const { return income; }
    // income ÷ 30 × timer, truncated.
    long long GetAccumulatedIncome() const;
    long long GetUpgradePrice() const;
};

} // namespace Velmora::Game
