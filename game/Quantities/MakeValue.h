#pragma once

#include "framework/Utils/Value.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Velmora::Game
{

namespace MakeValueDetail
{

// A getter seen as a value source that never announces a change.
template <class T> class GetterSource final : public QethGames::Utils::IValueDispatcher
{
public:
    explicit GetterSource(std::function<T()> getter) : getter_(std::move(getter)) {}
    void AddHandler(QethGames::Utils::IValueHandler*) override {}
    void RemoveHandler(QethGames::Utils::IValueHandler*) override {}
    T Get() const { return getter_(); }

private:
    std::function<T()> getter_;
};

} // namespace MakeValueDetail

// An observable value over a getter, without change source: it never notifies.
template <class T, class Getter> QethGames::Utils::Value<T> MakeValue(Getter&& getter)
{
    if constexpr (std::is_constructible_v<QethGames::Utils::Value<T>,
                                          std::shared_ptr<QethGames::Utils::IValueDispatcher>,
                                          std::function<T()>>)
    {
        return QethGames::Utils::Value<T>(std::shared_ptr<QethGames::Utils::IValueDispatcher>(),
                                          std::function<T()>(std::forward<Getter>(getter)));
    }
    else
    {
        return QethGames::Utils::Value<T>(std::make_shared<MakeValueDetail::GetterSource<T>>(
            std::function<T()>(std::forward<Getter>(getter))));
    }
}

} // namespace Velmora::Game
