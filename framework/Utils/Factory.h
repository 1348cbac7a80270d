#pragma once

#include "framework/Text/IsSameTemplate.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace QethGames::Utils
{
namespace Details
{
template <class Object, class R, class... Args>
concept CanCreate = requires(Object& object, Args... args)
{
    {
        object.Create(args...)
        } -> std::convertible_to<R>;
};
} // namespace Details

// Builds an R from the given arguments through any object with a matching Create. Built from an object
// it keeps its own copy; from a shared pointer it shares the object; a factory without arguments can
// also hand out one fixed value. A factory built from another factory is a copy, never a wrapper.
template <class R, class... Args> class Factory
{
public:
    using ResultType = R;

    Factory() = default;

    template <class Object>
    requires(!IsSameTemplateV<std::decay_t<Object>, Factory> &&
             Details::CanCreate<std::decay_t<Object>, R, Args...>) Factory(Object&& object)
        : creator([stored = std::decay_t<Object>(std::forward<Object>(object))](Args... args) mutable -> R
                  { return stored.Create(std::forward<Args>(args)...); })
    {
    }

    template <class Object>
    requires Details::CanCreate<Object, R, Args...> Factory(std::shared_ptr<Object> object)
        : creator([shared = std::move(object)](Args... args) -> R
                  { return shared->Create(std::forward<Args>(args)...); })
    {
    }

    Factory(R value) requires(sizeof...(Args) == 0)
        : creator([value = std::move(value)]() -> R { return value; })
    {
    }

    // Throws std::bad_function_call for an empty factory.
    R Create(Args... args) const { return creator(std::forward<Args>(args)...); }
    R operator()(Args... args) const { return creator(std::forward<Args>(args)...); }

    explicit operator bool() const { return static_cast<bool>(creator); }

private:
    std::function<R(Args...)> creator;
};
} // namespace QethGames::Utils
