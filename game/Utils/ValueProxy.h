#pragma once

#include "framework/Utils/Value.h"
#include "game/Utils/ValueDispatcher.h"

#include <utility>

namespace Velmora::Utils
{

// Forwards another value: one subscription on the source however many handlers listen here, ended when
// the proxy goes. A constant source gives a proxy that never notifies. Always create it shared.
template <class T> class ValueProxy : public ValueDispatcher, public QethGames::Utils::IValueHandler
{
public:
    explicit ValueProxy(QethGames::Utils::Value<T> source) : source_(std::move(source))
    {
        source_.AddHandler(this);
    }
    ~ValueProxy() override { source_.RemoveHandler(this); }

    ValueProxy(const ValueProxy&) = delete;
    ValueProxy& operator=(const ValueProxy&) = delete;

    // Throws std::bad_function_call for a source without getter.
    T Get() const { return source_.Get(); }
    void OnValueChanged() override { Notify(); }

private:
    QethGames::Utils::Value<T> source_;
};

} // namespace Velmora::Utils
