#pragma once

#include "framework/Utils/Value.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/Parameter.h"
#include "game/Quantities/Property.h"

#include <string_view>

namespace Velmora::ItemsScene
{

// The conditions behind an item's requirements, each an observable truth that notifies through the
// dispatcher of the model value it reads. The items screen's game context implements it over the model.
class IRequirementsFactory
{
public:
    virtual ~IRequirementsFactory() = default;

    // The age in whole years is at least `age`.
    virtual QethGames::Utils::Value<bool> IsOlder(int age) = 0;
    // The education is completed.
    virtual QethGames::Utils::Value<bool> IsEducated(std::string_view education) = 0;
    // The category's current (level, sublevel) is at least the property's.
    virtual QethGames::Utils::Value<bool> IsFullfiled(const Property& property) = 0;
    // The business exists and is owned.
    virtual QethGames::Utils::Value<bool> IsBusiness(std::string_view business) = 0;
    virtual QethGames::Utils::Value<bool> HasEnough(Coins coins) = 0;
    // Health for type 0, happiness otherwise, at least the parameter's value.
    virtual QethGames::Utils::Value<bool> HasEnough(const Parameter& parameter) = 0;
    // The experience recorded for the job is at least `months`.
    virtual QethGames::Utils::Value<bool> HasEnoughExperience(std::string_view job, int months) = 0;
};

} // namespace Velmora::ItemsScene
