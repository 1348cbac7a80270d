#pragma once

#include "framework/Utils/Value.h"
#include "game/Quantities/MakeValue.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Velmora::Utils
{

// Steps of ascending keys, each with a value. A key chooses the last step whose key is at most
// the key (the first step for keys below every step); of equal keys the one placed last wins.
template <class K, class V> class StepFunction
{
public:
    struct Step
    {
        K key{};
        V value{};
    };

    StepFunction() = default;
    StepFunction(std::initializer_list<Step> steps) : steps_(steps) {}
    explicit StepFunction(std::vector<Step> steps) : steps_(std::move(steps)) {}

    const std::vector<Step>& GetSteps() const { return steps_; }
    bool IsEmpty() const { return steps_.empty(); }

    // The chosen step, or null for an empty function.
    const Step* Find(const K& key) const
    {
        if (steps_.empty())
            return nullptr;
        const auto after =
            std::upper_bound(steps_.begin(), steps_.end(), key,
                             [](const K& wanted, const Step& step) { return wanted < step.key; });
        return after == steps_.begin() ? &steps_.front() : &*(after - 1);
    }

private:
    std::vector<Step> steps_;
};

// A value that reads the key and answers the current value of the chosen step. An empty step
// function answers a default value.
template <class K, class T>
QethGames::Utils::Value<T> StepValue(const QethGames::Utils::Value<K>& key,
                                     StepFunction<K, QethGames::Utils::Value<T>>&& steps)
{
    return Velmora::Game::MakeValue<T>(
        [key, steps = std::move(steps)]() -> T
        {
            const auto* step = steps.Find(key.Get());
            return step == nullptr ? T{} : step->value.Get();
        });
}

template <class K>
QethGames::Utils::Value<double> StepValue(const QethGames::Utils::Value<K>& key,
                                          const StepFunction<K, double>& steps)
{
    return Velmora::Game::MakeValue<double>(
        [key, steps]() -> double
        {
            const auto* step = steps.Find(key.Get());
            return step == nullptr ? 0.0 : step->value;
        });
}

} // namespace Velmora::Utils
