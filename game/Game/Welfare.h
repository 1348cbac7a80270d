#pragma once

#include "base/HandlerList.h"
#include "framework/Utils/Value.h"
#include "game/Game/IWelfare.h"
#include "game/Quantities/Coins.h"

#include <array>
#include <memory>

namespace Velmora::Game
{

// Health and happiness kept within 0 to 100.
class Welfare : public IWelfare
{
public:
    static constexpr double kMinimum = 0.0;
    static constexpr double kMaximum = 100.0;
    // What a new game starts with; also what a value that is not a number is read as.
    static constexpr double kDefault = 100.0;

    // Both values are clamped to 0 to 100; NaN takes the default. Nobody is told.
    Welfare(double health, double happiness);

    // The stored record of the type; an unknown type answers a value of 0.
    Parameter Get(Parameter::Type type) const override;
    // Adds the amount, clamps and tells every handler, even when clamping left the value as it
    // was. Amounts that are not finite, and unknown types, are ignored.
    void Add(Parameter parameter) override;
    void AddHandler(IWelfareHandler* handler) override;
    void RemoveHandler(IWelfareHandler* handler) override;

    static double Sanitize(double value);

private:
    std::array<Parameter, 2> parameters_;
    HandlerList<IWelfareHandler> handlers_;
};

// Observable health and happiness of a welfare, read afresh on every read.
QethGames::Utils::Value<HealthPoints> Health(std::shared_ptr<const IWelfare> welfare);
QethGames::Utils::Value<HappinessPoints> Happiness(std::shared_ptr<const IWelfare> welfare);

} // namespace Velmora::Game
