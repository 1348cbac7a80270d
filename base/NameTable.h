#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Velmora
{

// The names of an enumeration whose values are 0 to N - 1, and the values ordered by name for the
// reverse lookup. Names compare byte-wise as unsigned bytes, a prefix before every longer name that
// begins with it. A table declared constexpr is built at compile time and never changes.
template <class Enum, std::size_t N> class NameTable
{
public:
    struct Entry
    {
        Enum value;
        const char* name;
    };

    // Every value 0 to N - 1 must appear exactly once.
    constexpr explicit NameTable(const std::array<Entry, N>& entries)
    {
        for (const Entry& entry : entries)
            names_[static_cast<std::size_t>(entry.value)] = entry.name;
        for (std::size_t i = 0; i < N; ++i)
            byName_[i] = static_cast<Enum>(i);
        std::sort(byName_.begin(), byName_.end(), [this](Enum a, Enum b) { return NameOf(a) < NameOf(b); });
    }

    // The zero-terminated name; "" for a value outside the enumeration.
    constexpr const char* Name(Enum value) const
    {
        const auto index = static_cast<long long>(value);
        return index >= 0 && index < static_cast<long long>(N) ? names_[static_cast<std::size_t>(index)] : "";
    }

    // The value whose name is exactly the text, or nothing.
    constexpr std::optional<Enum> Find(std::string_view name) const
    {
        const auto found =
            std::lower_bound(byName_.begin(), byName_.end(), name,
                             [this](Enum value, std::string_view key) { return NameOf(value) < key; });
        if (found == byName_.end() || NameOf(*found) != name)
            return std::nullopt;
        return *found;
    }

    static constexpr std::size_t Size() { return N; }

private:
    constexpr std::string_view NameOf(Enum value) const { return names_[static_cast<std::size_t>(value)]; }

    std::array<const char*, N> names_{};
    std::array<Enum, N> byName_{};
};

} // namespace Velmora
