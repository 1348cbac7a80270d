#pragma once

#include <type_traits>

namespace QethGames::Utils
{
// True when T is an instance of the class template Template.
template <class T, template <class...> class Template> struct IsSameTemplate : std::false_type
{
};

template <template <class...> class Template, class... Args>
struct IsSameTemplate<Template<Args...>, Template> : std::true_type
{
};

template <class T, template <class...> class Template>
inline constexpr bool IsSameTemplateV = IsSameTemplate<T, Template>::value;
} // namespace QethGames::Utils
