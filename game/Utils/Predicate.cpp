#include "game/Utils/Predicate.h"

#include <utility>

namespace Velmora::Utils
{

void Predicate::Add(QethGames::Utils::Value<bool> condition)
{
    if (result_)
        result_ = condition.Get();
    auto dispatcher = condition.GetDispatcher();
    conditions_.push_back(Condition{std::move(condition), {}});
    conditions_.back().connection =
        HandlerConnection<QethGames::Utils::IValueDispatcher, QethGames::Utils::IValueHandler>(
            std::move(dispatcher), static_cast<QethGames::Utils::IValueHandler*>(this));
}

void Predicate::OnValueChanged()
{
    bool result = true;
    for (const Condition& condition : conditions_)
    {
        if (!condition.value.Get())
        {
            result = false;
            break;
        }
    }
    if (result == result_)
        return;
    result_ = result;
    Notify();
}

} // namespace Velmora::Utils
