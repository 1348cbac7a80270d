/*
 * Connects the composition as a handler to both dispatchers on construction, so that a change in
 * either one reaches its own handlers through OnValueChanged.
 */
#include "game/Utils/ValueDispatcherComposition.h"

#include <utility>

namespace Velmora::Utils
{

ValueDispatcherComposition::ValueDispatcherComposition(
    std::shared_ptr<QethGames::Utils::IValueDispatcher> first,
    std::shared_ptr<QethGames::Utils::IValueDispatcher> second)
    : first_(std::move(first), static_cast<QethGames::Utils::IValueHandler*>(this)),
      second_(std::move(second), static_cast<QethGames::Utils::IValueHandler*>(this))
{
}

} // namespace Velmora::Utils
