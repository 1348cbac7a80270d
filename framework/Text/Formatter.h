#pragma once

#include "framework/Text/IsSameTemplate.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace QethGames::Text
{
namespace Details
{
template <class Object, class... Args>
concept CanPrint = requires(Object& object, Args... args)
{
    {
        object.Print(args...)
        } -> std::convertible_to<std::string>;
};
} // namespace Details

// Turns values into text through any object with a matching Print. Built from an object it keeps its
// own copy; built from a shared pointer it shares the object. A formatter built from another formatter
// is a copy of it, never a wrapper around it.
template <class... Args> class Formatter
{
public:
    Formatter() = default;

    template <class Object>
    requires(!Utils::IsSameTemplateV<std::decay_t<Object>, Formatter> &&
             Details::CanPrint<std::decay_t<Object>, Args...>) Formatter(Object&& object)
        : printer([stored = std::decay_t<Object>(std::forward<Object>(object))](Args... args) mutable
                  { return std::string(stored.Print(std::forward<Args>(args)...)); })
    {
    }

    template <class Object>
    requires Details::CanPrint<Object, Args...> Formatter(std::shared_ptr<Object> object)
        : printer([shared = std::move(object)](Args... args)
                  { return std::string(shared->Print(std::forward<Args>(args)...)); })
    {
    }

    // Throws std::bad_function_call when the formatter is empty.
    std::string Print(Args... args) const { return printer(std::forward<Args>(args)...); }
    std::string operator()(Args... args) const { return printer(std::forward<Args>(args)...); }

    explicit operator bool() const { return static_cast<bool>(printer); }

private:
    std::function<std::string(Args...)> printer;
};
} // namespace QethGames::Text
