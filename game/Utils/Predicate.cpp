/*
 * Caches the conjunction of its conditions, so Get costs nothing and handlers hear only of real
 * changes.
 */
#include "game/Utils/Predicate.h"

#include <algorithm>
#include <utility>

namespace Velmora::Utils
{

void Predicate::Add(QethGames::Utils::Value<bool> condition)
{
    // A true result combined with the new condition is simply that condition's value.
    if (result_)
        result_ = condition.Get();
    // Fetched first, because the condition is moved into the list on the next line.
    auto dispatcher = condition.GetDispatcher();
    conditions_.push_back(Condition{std::move(condition), {}});
    conditions_.back().connection =
        HandlerConnection<QethGames::Utils::IValueDispatcher, QethGames::Utils::IValueHandler>(
            std::move(dispatcher), static_cast<QethGames::Utils::IValueHandler*>(this));
}

void Predicate::OnValueChanged()
{
    const bool result = std::all_of(conditions_.begin(), conditions_.end(),
                                    [](const Condition& condition) { return condition.value.Get(); });
    if (result == result_)
        return;
    result_ = result;
    Notify();
}

} // namespace Velmora::Utils
