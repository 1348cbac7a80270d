#pragma once

#include "base/Date.h"
#include "engine/base/Value.h"
#include "game/Text/Localization.h"

#include <string>
#include <string_view>

namespace Velmora::Text
{
// The text stored under the key (exact match), or an empty view.
std::string_view Find(const TextDictionary& dictionary, std::string_view key);

// Prints a game date with a C-library time pattern (strftime conversions).
class SystemDateFormatter
{
public:
    SystemDateFormatter() = default;
    explicit SystemDateFormatter(std::string pattern);

    // Day, month and calendar year from the date, every other field zero. A rendering longer than
    // 255 bytes gives an empty text.
    std::string Print(const Date& date) const;

    const std::string& GetPattern() const { return pattern; }

private:
    std::string pattern;
};

// Containers nested deeper than this become the empty value when JSON is converted.
inline constexpr int kMaxJsonNesting = 128;

// The elements of a JSON array as values: texts, vectors and maps; numbers, booleans and null give the
// empty value. Anything but an array at the root (or a parse error) gives an empty vector.
kiln::ValueVector ParseValues(std::string_view json);
} // namespace Velmora::Text
