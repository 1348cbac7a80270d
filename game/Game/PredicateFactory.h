/*
 * Collects the models of one play-through behind a single factory, whose const methods each
 * combine a few arguments with those models into a Value<bool>. Callers receive a condition object
 * instead of a plain bool, so they can keep it and read it again after the models change. The
 * factory shares ownership of the models it is given, and its methods name a rule by amount,
 * identifier, parameter or property rather than exposing the model that answers it.
 */
#pragma once

#include "game/Quantities/Coins.h"
#include "game/Quantities/InventoryCategory.h"
#include "game/Quantities/Parameter.h"
#include "game/Quantities/Property.h"

#include "framework/Utils/Value.h"

#include <memory>
#include <string>
#include <string_view>

namespace Velmora
{
class IBalance;
} // namespace Velmora

namespace Velmora::Game
{

// Forward declarations are enough here because the models are held only through shared_ptr; code
// that calls into one needs its full header.
class LifeTime;
class IEducation;
class PropertyManager;
class IWelfare;
class Experience;
class Scheduler;
class Calendar;
class IBusinessManager;

// Makes the observable yes/no conditions over one play-through that decide what may be taken.
// Every condition has its own adapter as change source and evaluates the live model on each read.
class PredicateFactory
{
public:
    PredicateFactory(std::shared_ptr<IBalance> balance, std::shared_ptr<LifeTime> lifeTime,
                     std::shared_ptr<IEducation> education, std::shared_ptr<PropertyManager> propertyManager,
                     std::shared_ptr<IWelfare> welfare, std::shared_ptr<Experience> experience,
                     std::shared_ptr<Scheduler> scheduler, std::shared_ptr<Calendar> calendar,
                     std::shared_ptr<IBusinessManager> businessManager);

    // Both amounts have the type Coins, so the compiler accepts them in swapped order without
    // complaint.
    QethGames::Utils::Value<bool> IsPaymentAvailable(Coins first, Coins second) const;
    QethGames::Utils::Value<bool> IsPaymentAvailable(InventoryCategory category, Coins first,
                                                     Coins second) const;
    QethGames::Utils::Value<bool> IsCharacterOlder(int years) const;
    QethGames::Utils::Value<bool> NotInCooldown(std::string_view key) const;
    QethGames::Utils::Value<bool> IsPropertyFullfiled(const Property& property) const;
    QethGames::Utils::Value<bool> IsBusinessBuyed(std::string name) const;
    QethGames::Utils::Value<bool> HasEnoughWelfare(Parameter parameter) const;
    QethGames::Utils::Value<bool> HasEnoughExperience(std::string_view key, int amount) const;
    QethGames::Utils::Value<bool> IsEducationCompleted(std::string_view id) const;

private:
    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<LifeTime> lifeTime_;
    std::shared_ptr<IEducation> education_;
    std::shared_ptr<PropertyManager> propertyManager_;
    std::shared_ptr<IWelfare> welfare_;
    std::shared_ptr<Experience> experience_;
    std::shared_ptr<Scheduler> scheduler_;
    std::shared_ptr<Calendar> calendar_;
    std::shared_ptr<IBusinessManager> businessManager_;
};

} // namespace Velmora::Game
