/*
 * Declares the interface for making deferred model changes and the implementation that binds them
 * to the model's components. Callers choose a change and its values now and receive a callable
 * without parameters or result to run later. Overloads select the component by the argument's
 * type. The methods are const because making an action leaves the factory as it was.
 */
#pragma once

#include "game/Game/Scheduler.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/Parameter.h"
#include "game/Quantities/StepFunction.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Velmora
{
// Declared in the outer namespace, unlike the other components; Game code finds it by ordinary
// name lookup.
class IBalance;
} // namespace Velmora

namespace Velmora::Game
{

class IWelfare;
class LifeTime;
class IInventory;
class IEducation;
class Investition;
class IJob;
class Garage;
class IFindings;
class Characters;
// Declarations are enough here, since the items appear only as references. The source file needs
// the full types to copy them into actions.
struct InventoryItem;
struct EducationItem;
struct JobItem;
struct InvestitionItem;

// Makes actions: function objects that, when run, apply one change to one component of the model.
class IActionFactory
{
public:
    using ActionType = std::function<void()>;

    virtual ~IActionFactory() = default;

    // Takes a positive price. The flag decides whether the balance is asked to tell its pay
    // handlers as well as its balance handlers.
    virtual ActionType Pay(Coins amount, bool notifyPayHandlers) const = 0;
    // The flag is handed through to the balance handlers and has no effect on pay handlers.
    virtual ActionType Add(Coins amount, bool handlerFlag) const = 0;
    // Despite the name, the implementation adds the parameter to the welfare rather than replacing
    // a value.
    virtual ActionType Set(Parameter parameter) const = 0;
    // The amount comes from the step that matches the age at the time of the run, not at the time
    // of this call.
    virtual ActionType Buff(Parameter::Type type, const Utils::StepFunction<int, double>& steps) const = 0;
    // Running the action activates the named scheduler entry for the given duration.
    virtual ActionType Cooldown(std::string_view name, TimeUnits duration) const = 0;
    virtual ActionType Activate(const InventoryItem& item) const = 0;
    // Starts the education; Complete below finishes it by id. They are separate actions, so the
    // caller decides when each one runs.
    virtual ActionType Activate(const EducationItem& item) const = 0;
    virtual ActionType Activate(const JobItem& item) const = 0;
    virtual ActionType Activate(const InvestitionItem& item) const = 0;
    virtual ActionType Complete(const EducationItem& item) const = 0;
    virtual ActionType SetGarage(std::string id) const = 0;
    // Years and months go to separate life-time calls, and neither value is converted or
    // range-checked here.
    virtual ActionType AddLifeYears(int years) const = 0;
    virtual ActionType AddLifeMonths(int months) const = 0;
    virtual ActionType SetCharacters(std::string id) const = 0;
    // Told apart from the coin overload by its argument count: Add(3) counts findings, while
    // Add(Coins(3), false) adds coins.
    virtual ActionType Add(int findings) const = 0;
};

// Holds the components only to hand them to actions. It makes no change to the model itself and
// keeps no record of the actions it has made.
class ActionFactory : public IActionFactory
{
public:
    ActionFactory(std::shared_ptr<IBalance> balance, std::shared_ptr<IWelfare> welfare,
                  std::shared_ptr<LifeTime> lifeTime, std::shared_ptr<Scheduler> scheduler,
                  std::shared_ptr<IInventory> inventory, std::shared_ptr<IEducation> education,
                  std::shared_ptr<Investition> investments, std::shared_ptr<IJob> job,
                  std::shared_ptr<Garage> garage, std::shared_ptr<IFindings> findings,
                  std::shared_ptr<Characters> characters);

    ActionType Pay(Coins amount, bool notifyPayHandlers) const override;
    ActionType Add(Coins amount, bool handlerFlag) const override;
    ActionType Set(Parameter parameter) const override;
    ActionType Buff(Parameter::Type type, const Utils::StepFunction<int, double>& steps) const override;
    ActionType Cooldown(std::string_view name, TimeUnits duration) const override;
    ActionType Activate(const InventoryItem& item) const override;
    ActionType Activate(const EducationItem& item) const override;
    ActionType Activate(const JobItem& item) const override;
    ActionType Activate(const InvestitionItem& item) const override;
    ActionType Complete(const EducationItem& item) const override;
    ActionType SetGarage(std::string id) const override;
    ActionType AddLifeYears(int years) const override;
    ActionType AddLifeMonths(int months) const override;
    ActionType SetCharacters(std::string id) const override;
    ActionType Add(int findings) const override;

private:
    // Ownership is shared with every action made from these pointers, so a component lives at
    // least as long as the last action that uses it.
    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<IWelfare> welfare_;
    std::shared_ptr<LifeTime> lifeTime_;
    std::shared_ptr<Scheduler> scheduler_;
    std::shared_ptr<IInventory> inventory_;
    std::shared_ptr<IEducation> education_;
    std::shared_ptr<Investition> investments_;
    std::shared_ptr<IJob> job_;
    std::shared_ptr<Garage> garage_;
    std::shared_ptr<IFindings> findings_;
    std::shared_ptr<Characters> characters_;
};

} // namespace Velmora::Game
