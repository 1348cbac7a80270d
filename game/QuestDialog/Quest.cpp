/*
 * Builds the three kinds of quest from their settings rows and turns the flag fields of garage and
 * win rows into one goal value that the dispatcher tests.
 */
#include "game/QuestDialog/Quest.h"

namespace Velmora::QuestDialog
{

GarageGoal ToGarageGoal(const Settings::QuestGarageItem& row)
{
    // The first field that holds wins: a row with both OneCar and Upgrade set becomes OneOwned.
    if (row.OneCar)
        return GarageGoal::OneOwned;
    if (row.AllCars)
        return GarageGoal::AllOwned;
    if (row.Upgrade)
        return GarageGoal::OneUpgraded;
    if (row.Other)
        return GarageGoal::Fourth;
    // With None, EvaluateGarageQuest makes the quest available but never achieved.
    return GarageGoal::None;
}

WinGoal ToWinGoal(const Settings::QuestWinItem& row)
{
    if (row.GarageGoal)
        return WinGoal::AllUpgraded;
    if (row.JobGoal)
        return WinGoal::Catalogue;
    return WinGoal::None;
}

Quest::Quest(const Settings::QuestItem& row, int index, bool consumed)
    : QuestBase(row.Id, row.Reward, consumed), target_(row.Target), index_(index)
{
}

QuestGarage::QuestGarage(const Settings::QuestGarageItem& row, bool consumed)
    : QuestBase(row.Id, row.Reward, consumed), goal_(ToGarageGoal(row))
{
}

QuestWin::QuestWin(const Settings::QuestWinItem& row, bool consumed)
    : QuestBase(row.Id, row.Reward, consumed), target_(row.Target), goal_(ToWinGoal(row))
{
}

} // namespace Velmora::QuestDialog
