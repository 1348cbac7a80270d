#pragma once

#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace QethGames::Text::Format
{
// One placeholder of a pattern: "$0", "$name", "$(1:%02d)", or an escaped dollar sign "\$".
struct Placeholder
{
    const char* start = nullptr; // the dollar sign, or the backslash of an escape
    const char* end = nullptr;   // one past the last character
    std::string_view name;       // empty when the placeholder has none
    std::string_view spec;       // the printf conversion after the colon; empty when there is none
    int index = -1;              // the argument position; -1 for an escape or a malformed placeholder
};

// Reads the placeholder whose dollar sign is at `dollar` (before `end`), taking `automaticIndex` when it
// names no position. Never reads at or past `end`.
Placeholder ParsePlaceholder(int automaticIndex, const char* dollar, const char* end);

// A localized pattern such as "$0/$1" or "$(0:%02d):$(1:%02d)", parsed once and printed many times.
// Printing writes only arguments that were given; a printf conversion from the pattern is used only when
// it suits the argument's type, otherwise the argument is written in its default form.
class Parsed
{
public:
    Parsed() = default;
    explicit Parsed(std::string_view pattern);
    Parsed(const Parsed& other);
    Parsed(Parsed&& other) noexcept;
    Parsed& operator=(const Parsed& other);
    Parsed& operator=(Parsed&& other) noexcept;
    ~Parsed() = default;

    template <class... Args> std::string Print(const Args&... args) const
    {
        std::ostringstream out;
        const char* position = text.data();
        for (const Placeholder& record : placeholders)
        {
            out.write(position, record.start - position);
            if constexpr (sizeof...(Args) > 0)
            {
                if (record.name.empty() && record.index >= 0 &&
                    static_cast<std::size_t>(record.index) < sizeof...(Args))
                {
                    std::size_t i = 0;
                    ((i++ == static_cast<std::size_t>(record.index) ? WriteArgument(out, args, record.spec)
                                                                    : void()),
                     ...);
                }
            }
            position = record.end;
        }
        out.write(position, text.data() + text.size() - position);
        return out.str();
    }

    static void WriteArgument(std::ostream& out, int value, std::string_view spec);
    static void WriteArgument(std::ostream& out, long value, std::string_view spec);
    static void WriteArgument(std::ostream& out, long long value, std::string_view spec);
    static void WriteArgument(std::ostream& out, float value, std::string_view spec);
    static void WriteArgument(std::ostream& out, double value, std::string_view spec);
    static void WriteArgument(std::ostream& out, std::string_view value, std::string_view spec);
    static void WriteArgument(std::ostream& out, const std::string& value, std::string_view spec);
    static void WriteArgument(std::ostream& out, const char* value, std::string_view spec);

    const std::string& GetText() const { return text; }
    const std::vector<Placeholder>& GetPlaceholders() const { return placeholders; }

private:
    void Rebase(const char* oldBase);

    std::string text;
    std::vector<Placeholder> placeholders;
};

// Formats a pattern with one text argument in a single pass, with the rules of Parsed.
std::string PrintText(std::string_view pattern, std::string_view argument);

namespace Details
{
enum class ArgumentKind
{
    Int,
    LongLong,
    Double,
};

struct CheckedSpec
{
    std::string format;      // empty when the conversion does not suit the argument
    bool asUnsigned = false; // u, x and X take the integer as the unsigned type of its size
};

// The printf format to use for a conversion written in data, rebuilt with the length modifier the
// argument's kind needs. It must hold exactly one conversion with flags, width and precision only; any
// other text is kept literally ("%%" included). Anything else gives an empty format.
CheckedSpec CheckSpec(std::string_view spec, ArgumentKind kind);

// The largest width or precision a conversion from data may ask for.
inline constexpr int MaxSpecField = 256;
} // namespace Details
} // namespace QethGames::Text::Format
