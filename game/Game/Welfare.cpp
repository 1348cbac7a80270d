/*
 * Keeps health and happiness in an array indexed by parameter type and holds both in range on each
 * write. Changes arrive through Add as signed amounts and go on to the handlers, while two free
 * functions wrap the getter as readable values.
 */
#include "game/Game/Welfare.h"
#include "game/Quantities/MakeValue.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Game
{

double Welfare::Sanitize(double value)
{
    // NaN needs its own check because clamp would return it unchanged; infinities simply clamp to
    // 0 or 100.
    if (std::isnan(value))
        return kDefault;
    return std::clamp(value, kMinimum, kMaximum);
}

Welfare::Welfare(double health, double happiness)
    : parameters_{Parameter{Parameter::Type::Health, Sanitize(health)},
                  Parameter{Parameter::Type::Happiness, Sanitize(happiness)}}
{
}

Parameter Welfare::Get(Parameter::Type type) const
{
    if (!IsValidParameterType(type))
        return Parameter{type, 0.0};
    return parameters_[static_cast<std::size_t>(type)];
}

void Welfare::Add(Parameter parameter)
{
    if (!IsValidParameterType(parameter.type) || !std::isfinite(parameter.value))
        return;
    Parameter& stored = parameters_[static_cast<std::size_t>(parameter.type)];
    stored.value = std::clamp(stored.value + parameter.value, kMinimum, kMaximum);
    // The flag follows the sign of the requested amount, not the resulting change: adding 5 at 100
    // leaves 100 but reports an increase.
    const bool increased = parameter.value > 0.0;
    const Parameter::Type type = parameter.type;
    handlers_.Notify([this, type, increased](IWelfareHandler* handler)
                     { handler->OnParameterChanged(*this, type, increased); });
}

void Welfare::AddHandler(IWelfareHandler* handler)
{
    handlers_.Add(handler, 0);
}
void Welfare::RemoveHandler(IWelfareHandler* handler)
{
    handlers_.Remove(handler);
}

QethGames::Utils::Value<HealthPoints> Health(std::shared_ptr<const IWelfare> welfare)
{
    // The lambda shares ownership, so the welfare lives as long as the returned value; the pointer
    // must not be null.
    return Velmora::Game::MakeValue<HealthPoints>(
        [welfare]() { return HealthPoints(welfare->Get(Parameter::Type::Health).value); });
}

QethGames::Utils::Value<HappinessPoints> Happiness(std::shared_ptr<const IWelfare> welfare)
{
    return Velmora::Game::MakeValue<HappinessPoints>(
        [welfare]() { return HappinessPoints(welfare->Get(Parameter::Type::Happiness).value); });
}

} // namespace Velmora::Game
