/*
 * Turns the rows of the event catalogue into events whose conditions and effects are small
 * functions over the game model. CreateEvents walks the three row lists and asks ValueFactory for
 * a condition and an effect per row. The functions share ownership of the model parts and look at
 * them at each Get, so an event built once follows the game's later changes. A missing part is
 * checked at that moment too.
 */
#include "game/Events/Values.h"

#include "game/Game/DependencyCategory.h"
#include "game/Game/EducationQueries.h"
#include "game/Game/Expenses.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/IWelfare.h"
#include "game/Quantities/MakeValue.h"
#include "game/Settings/Events.h"

namespace Velmora::Events
{

using QethGames::Utils::Value;

ValueFactory::ValueFactory(std::shared_ptr<Game::IInventory> inventory,
                           std::shared_ptr<Game::IEducation> education,
                           std::shared_ptr<Game::Expenses> expenses, std::shared_ptr<Game::IWelfare> welfare,
                           std::shared_ptr<Game::IJob> job)
    : inventory_(std::move(inventory)), education_(std::move(education)), expenses_(std::move(expenses)),
      welfare_(std::move(welfare)), job_(std::move(job))
{
}

Value<Coins> ValueFactory::CreateEffectValue(int category, double factor) const
{
    const auto scaled = [factor](Coins amount)
    { return Coins(TruncateToInt64(static_cast<double>(RawCoins(amount)) * factor)); };
    if (category == kJobCategory)
        return Game::MakeValue<Coins>([job = job_, scaled]
                                      { return job != nullptr ? scaled(Game::GetSalary(*job)) : Coins(0); });
    if (category >= 0 && category < kDependencyCategoryCount)
        return Game::MakeValue<Coins>(
            [expenses = expenses_, scaled, category]
            {
                return expenses != nullptr ? scaled(expenses->Get(static_cast<DependencyCategory>(category)))
                                           : Coins(0);
            });
    return Value<Coins>(Coins(0));
}

// Both bounds are inclusive. A missing inventory reads as level 0, so a range of 0 to 2 holds
// without one.
Value<bool> ValueFactory::CreateInventoryCondition(InventoryCategory category, int minimum, int maximum) const
{
    if (!IsValidInventoryCategory(category))
        return Value<bool>(false);
    return Game::MakeValue<bool>(
        [inventory = inventory_, category, minimum, maximum]
        {
            const int level = inventory != nullptr ? Game::GetInventoryLevel(*inventory, category) : 0;
            return minimum <= level && level <= maximum;
        });
}

// Both bounds are inclusive. Unlike the inventory condition, this one is false for any range when
// its model is missing.
Value<bool> ValueFactory::CreateHappinessCondition(HappinessPoints minimum, HappinessPoints maximum) const
{
    return Game::MakeValue<bool>(
        [welfare = welfare_, low = Raw(minimum), high = Raw(maximum)]
        {
            if (welfare == nullptr)
                return false;
            const double happiness = welfare->Get(Parameter::Type::Happiness).value;
            return low <= happiness && happiness <= high;
        });
}

// One id in progress is enough. An empty list never holds, so CreateEvents uses the overload
// without ids for a row that names none.
Value<bool> ValueFactory::CreateEducationCondition(const std::vector<std::string>& ids) const
{
    return Game::MakeValue<bool>(
        [education = education_, ids]
        {
            if (education == nullptr)
                return false;
            for (const std::string& id : ids)
                if (Game::IsEducationInProgress(*education, id))
                    return true;
            return false;
        });
}

Value<bool> ValueFactory::CreateEducationCondition() const
{
    return Game::MakeValue<bool>(
        [education = education_]
        { return education != nullptr && Game::FindHighestEducationInProgress(*education) != nullptr; });
}

// Matches one exact level, not a minimum. A missing job reads as Level{}, so a condition for that
// level holds without one.
Value<bool> ValueFactory::CreateJobCondition(Level level) const
{
    return Game::MakeValue<bool>([job = job_, level]
                                 { return (job != nullptr ? Game::GetJobLevel(*job) : Level{}) == level; });
}

// Both values move into the result, which keeps them alive; b is not read while a is false.
Value<bool> And(Value<bool> a, Value<bool> b)
{
    return Game::MakeValue<bool>([a = std::move(a), b = std::move(b)] { return a.Get() && b.Get(); });
}

// The order of the result matters to Selector, which adds up weights from the front: in another
// order the same draw may pick another event.
std::vector<Event> CreateEvents(const Settings::Events& catalogue, const ValueFactory& factory)
{
    std::vector<Event> events;
    events.reserve(static_cast<std::size_t>(catalogue.GetCount()));
    // Kind serves twice, as the inventory category to test and as the category of the effect. If
    // it is no valid inventory category, the condition is a constant false and the event is never
    // picked.
    for (const auto& row : catalogue.Simple)
        events.push_back(Event{
            factory.CreateInventoryCondition(static_cast<InventoryCategory>(row.Kind), row.First, row.Second),
            factory.CreateEffectValue(row.Kind, row.Amount), std::string(row.Name), row.Weight});
    for (const auto& row : catalogue.List)
        events.push_back(Event{row.Values.empty() ? factory.CreateEducationCondition()
                                                  : factory.CreateEducationCondition(row.Values),
                               factory.CreateEffectValue(ValueFactory::kEducationCategory, row.Amount),
                               std::string(row.Name), row.Weight});
    for (const auto& row : catalogue.Ranged)
        events.push_back(
            Event{And(factory.CreateJobCondition(row.Value),
                      factory.CreateHappinessCondition(HappinessPoints(row.From), HappinessPoints(row.To))),
                  factory.CreateEffectValue(ValueFactory::kJobCategory, row.Amount), std::string(row.Name),
                  row.Weight});
    return events;
}

} // namespace Velmora::Events
