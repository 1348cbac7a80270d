#pragma once

#include "base/HandlerList.h"
#include "framework/Utils/Value.h"

#include <utility>

namespace Velmora::Utils
{

// The base of the game's observable values: an ordered list of value handlers with a re-entrant
// notification (handlers may add, remove and notify again from OnValueChanged).
class ValueDispatcher : public QethGames::Utils::IValueDispatcher
{
public:
    ValueDispatcher() = default;
    ValueDispatcher(const ValueDispatcher&) = delete;
    ValueDispatcher& operator=(const ValueDispatcher&) = delete;

    // Order 0: after every handler of order 0 or less.
    void AddHandler(QethGames::Utils::IValueHandler* handler) override { handlers_.Add(handler, 0); }
    void AddHandler(QethGames::Utils::IValueHandler* handler, int order) { handlers_.Add(handler, order); }
    void RemoveHandler(QethGames::Utils::IValueHandler* handler) override { handlers_.Remove(handler); }

    // Calls OnValueChanged on every handler present when the outermost notification began.
    void Notify() { handlers_.Notify(&QethGames::Utils::IValueHandler::OnValueChanged); }

    const HandlerList<QethGames::Utils::IValueHandler>& GetHandlers() const { return handlers_; }

private:
    HandlerList<QethGames::Utils::IValueHandler> handlers_;
};

// An observable stored value: the owner writes `value` and then calls Notify.
template <class T> class SharedValue : public ValueDispatcher
{
public:
    SharedValue() = default;
    explicit SharedValue(T initial) : value(std::move(initial)) {}

    const T& Get() const { return value; }

    T value{};
};

} // namespace Velmora::Utils
