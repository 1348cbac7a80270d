#pragma once

#include <optional>
#include <string_view>

namespace QethGames::Text
{
// A source of localized texts by key.
class ILocalization
{
public:
    virtual ~ILocalization() = default;
    // The text stored under the key, or nothing.
    virtual std::optional<std::string_view> Find(std::string_view key) const = 0;
};
} // namespace QethGames::Text
