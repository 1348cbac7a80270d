/*
 * Keeps cooldown end times in a map under their full saved keys, so Load and Save copy entries
 * unchanged while Get and Set add the prefix to a button's name.
 */
#include "game/PPass/State.h"

#include <cmath>

#include "game/Storage/Storage.h"

namespace Velmora::PPass
{

std::shared_ptr<State> State::Load(const kiln::ValueMap& dictionary)
{
    auto state = std::make_shared<State>();
    for (const auto& [key, value] : dictionary)
        if (const std::optional<double> time = Storage::ReadNumber(value); time && std::isfinite(*time))
            state->values_[key] = *time;
    return state;
}

double State::Get(std::string_view button) const
{
    const auto found = values_.find(kKeyPrefix + std::string(button));
    return found != values_.end() ? found->second : 0.0;
}

void State::Set(std::string_view button, double endTime)
{
    values_[kKeyPrefix + std::string(button)] = endTime;
}

void State::Save(kiln::ValueMap& document)
{
    // Overwrites only the keys held here; other entries already in the document stay.
    for (const auto& [key, value] : values_)
        document[key] = kiln::Value(value);
}

} // namespace Velmora::PPass
