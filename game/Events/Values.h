#pragma once

#include "framework/Utils/Value.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/InventoryCategory.h"
#include "game/Quantities/Level.h"

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Settings
{
class Events;
} // namespace Velmora::Settings

namespace Velmora::Game
{
class Expenses;
class IEducation;
class IInventory;
class IJob;
class IWelfare;
} // namespace Velmora::Game

namespace Velmora::Events
{

// One random life event: whether it may happen now, the coins it brings now, its id and weight.
struct Event
{
    QethGames::Utils::Value<bool> condition;
    QethGames::Utils::Value<Coins> effect;
    std::string id;
    double weight = 0.0;
};

// Conditions and effects over the game model, read on demand and never notifying.
class ValueFactory
{
public:
    static constexpr int kEducationCategory = 5;
    static constexpr int kJobCategory = 7;

    ValueFactory(std::shared_ptr<Game::IInventory> inventory, std::shared_ptr<Game::IEducation> education,
                 std::shared_ptr<Game::Expenses> expenses, std::shared_ptr<Game::IWelfare> welfare,
                 std::shared_ptr<Game::IJob> job);

    // The factor times the job's salary (category 7) or the category's monthly expense (0 to 6),
    // truncated; 0 for any other category.
    QethGames::Utils::Value<Coins> CreateEffectValue(int category, double factor) const;
    // The owned level of the category within the bounds; never true for a category outside 0 to 4.
    QethGames::Utils::Value<bool> CreateInventoryCondition(InventoryCategory category, int minimum,
                                                           int maximum) const;
    QethGames::Utils::Value<bool> CreateHappinessCondition(HappinessPoints minimum,
                                                           HappinessPoints maximum) const;
    // Any of the educations in progress.
    QethGames::Utils::Value<bool> CreateEducationCondition(const std::vector<std::string>& ids) const;
    // Some education in progress.
    QethGames::Utils::Value<bool> CreateEducationCondition() const;
    QethGames::Utils::Value<bool> CreateJobCondition(Level level) const;

private:
    std::shared_ptr<Game::IInventory> inventory_;
    std::shared_ptr<Game::IEducation> education_;
    std::shared_ptr<Game::Expenses> expenses_;
    std::shared_ptr<Game::IWelfare> welfare_;
    std::shared_ptr<Game::IJob> job_;
};

// a, then b only while a holds.
QethGames::Utils::Value<bool> And(QethGames::Utils::Value<bool> a, QethGames::Utils::Value<bool> b);

// Inventory rows, then education rows, then job rows, each in catalogue order.
std::vector<Event> CreateEvents(const Settings::Events& catalogue, const ValueFactory& factory);

} // namespace Velmora::Events
