#pragma once

#include "game/Quantities/Parameter.h"

namespace Velmora::Game
{

class IWelfare;

// Told after every Add; by default forwards to the per-type notification.
class IWelfareHandler
{
public:
    virtual ~IWelfareHandler() = default;
    virtual void OnParameterChanged(const IWelfare& welfare, Parameter::Type type, bool increased)
    {
        if (type == Parameter::Type::Health)
            OnHealthChanged(welfare, increased);
        else
            OnHappinessChanged(welfare, increased);
    }
    virtual void OnHealthChanged(const IWelfare&, bool) {}
    virtual void OnHappinessChanged(const IWelfare&, bool) {}
};

// Health and happiness, each from 0 to 100.
class IWelfare
{
public:
    virtual ~IWelfare() = default;
    virtual Parameter Get(Parameter::Type type) const = 0;
    virtual void Add(Parameter parameter) = 0;
    virtual void AddHandler(IWelfareHandler* handler) = 0;
    virtual void RemoveHandler(IWelfareHandler* handler) = 0;
};

} // namespace Velmora::Game
