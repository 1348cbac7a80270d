#pragma once

#include "framework/Utils/Value.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace Velmora::ItemsScene
{

namespace Details
{

// Announces the changes of its source and answers the function of the source's current content.
template <class S, class F> class MappedSource final : public QethGames::Utils::IValueDispatcher
{
public:
    MappedSource(QethGames::Utils::Value<S> source, F map) : source_(std::move(source)), map_(std::move(map))
    {
    }

    void AddHandler(QethGames::Utils::IValueHandler* handler) override { source_.AddHandler(handler); }
    void RemoveHandler(QethGames::Utils::IValueHandler* handler) override { source_.RemoveHandler(handler); }
    auto Get() const { return map_(source_.Get()); }

private:
    QethGames::Utils::Value<S> source_;
    F map_;
};

} // namespace Details

// A value that notifies exactly when the source does and reads the function of the source on every read;
// nothing is cached. A source without change source gives a value that never notifies.
template <class T, class S, class F>
QethGames::Utils::Value<T> MapValue(QethGames::Utils::Value<S> source, F map)
{
    static_assert(std::is_invocable_r_v<T, const F&, S>);
    return QethGames::Utils::Value<T>(
        std::make_shared<Details::MappedSource<S, F>>(std::move(source), std::move(map)));
}

} // namespace Velmora::ItemsScene
