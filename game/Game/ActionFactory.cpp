/*
 * Turns requests for a change into function objects that can be stored and run later. Making an
 * action changes nothing; the change happens on each run. The lambdas capture the shared pointer
 * of the component they act on and copies of their arguments, never the factory itself. An action
 * therefore stays usable after the factory is gone, and it keeps its component alive.
 */
#include "game/Game/ActionFactory.h"

#include "game/Game/Characters.h"
#include "game/Game/EducationItem.h"
#include "game/Game/Findings.h"
#include "game/Game/Garage.h"
#include "game/Game/IBalance.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/IWelfare.h"
#include "game/Game/InventoryItem.h"
#include "game/Game/Investition.h"
#include "game/Game/LifeTime.h"

namespace Velmora::Game
{

// All components an action uses must be non-null: the pointers are stored unchecked and
// dereferenced when the action runs.
ActionFactory::ActionFactory(std::shared_ptr<IBalance> balance, std::shared_ptr<IWelfare> welfare,
                             std::shared_ptr<LifeTime> lifeTime, std::shared_ptr<Scheduler> scheduler,
                             std::shared_ptr<IInventory> inventory, std::shared_ptr<IEducation> education,
                             std::shared_ptr<Investition> investments, std::shared_ptr<IJob> job,
                             std::shared_ptr<Garage> garage, std::shared_ptr<IFindings> findings,
                             std::shared_ptr<Characters> characters)
    : balance_(std::move(balance)), welfare_(std::move(welfare)), lifeTime_(std::move(lifeTime)),
      scheduler_(std::move(scheduler)), inventory_(std::move(inventory)), education_(std::move(education)),
      investments_(std::move(investments)), job_(std::move(job)), garage_(std::move(garage)),
      findings_(std::move(findings)), characters_(std::move(characters))
{
}

// The price is passed as a positive amount and negated on the run: paying 50 adds -50 to the
// balance. The last argument, the balance handlers' flag, is always false here.
IActionFactory::ActionType ActionFactory::Pay(Coins amount, bool notifyPayHandlers) const
{
    return [balance = balance_, amount, notifyPayHandlers]
    { balance->Add(-amount, notifyPayHandlers, false); };
}

// The pay-handler switch is fixed at false, so this action does not ask for pay handlers to be
// notified, whatever the sign of the amount.
IActionFactory::ActionType ActionFactory::Add(Coins amount, bool handlerFlag) const
{
    return [balance = balance_, amount, handlerFlag] { balance->Add(amount, false, handlerFlag); };
}

IActionFactory::ActionType ActionFactory::Set(Parameter parameter) const
{
    return [welfare = welfare_, parameter] { welfare->Add(parameter); };
}

// The step function is copied, but the age is read on each run. One stored action can thus give
// different values as the character grows older.
IActionFactory::ActionType ActionFactory::Buff(Parameter::Type type,
                                               const Utils::StepFunction<int, double>& steps) const
{
    return [welfare = welfare_, lifeTime = lifeTime_, type, steps]
    {
        // A step function without steps has nothing to give.
        const auto* step = steps.Find(lifeTime->GetAge());
        if (step == nullptr)
            return;
        welfare->Add(Parameter{type, step->value});
    };
}

// The name is copied into an owned string, because the characters behind a string_view may be gone
// by the time the action runs.
IActionFactory::ActionType ActionFactory::Cooldown(std::string_view name, TimeUnits duration) const
{
    return [scheduler = scheduler_, name = std::string(name), duration]
    { scheduler->Activate(name, duration); };
}

// The item is captured by value, as in the overloads below, so later changes to the caller's
// object do not reach the action.
IActionFactory::ActionType ActionFactory::Activate(const InventoryItem& item) const
{
    return [inventory = inventory_, item] { inventory->Set(item); };
}

IActionFactory::ActionType ActionFactory::Activate(const EducationItem& item) const
{
    return [education = education_, item] { education->Start(item); };
}

IActionFactory::ActionType ActionFactory::Activate(const JobItem& item) const
{
    return [job = job_, item] { job->Set(item); };
}

IActionFactory::ActionType ActionFactory::Activate(const InvestitionItem& item) const
{
    return [investments = investments_, item] { investments->Set(item); };
}

// Completion needs only the id, so just that is copied rather than the whole item.
IActionFactory::ActionType ActionFactory::Complete(const EducationItem& item) const
{
    return [education = education_, id = item.id] { education->Complete(id); };
}

// The id is moved into the lambda and passed from there on each run, so the action can run more
// than once.
IActionFactory::ActionType ActionFactory::SetGarage(std::string id) const
{
    return [garage = garage_, id = std::move(id)] { garage->Set(id); };
}

IActionFactory::ActionType ActionFactory::AddLifeYears(int years) const
{
    return [lifeTime = lifeTime_, years] { lifeTime->AddLife(years); };
}

IActionFactory::ActionType ActionFactory::AddLifeMonths(int months) const
{
    return [lifeTime = lifeTime_, months] { lifeTime->AddLifeMonth(months); };
}

IActionFactory::ActionType ActionFactory::SetCharacters(std::string id) const
{
    return [characters = characters_, id = std::move(id)] { characters->Set(id); };
}

// Adds to the findings counter and does not touch the balance, unlike the two-argument Add.
IActionFactory::ActionType ActionFactory::Add(int findings) const
{
    return [counter = findings_, findings] { counter->Add(findings); };
}

} // namespace Velmora::Game
