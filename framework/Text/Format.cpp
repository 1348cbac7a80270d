// Localized patterns ("$0", "$name", "$(1:%02d)"): parsing once into pieces and printing with the
// arguments given. A printf conversion taken from a pattern is checked against the argument's type
// first. Patterns and printers own their texts; safe on any thread.

#include "framework/Text/Format.h"

#include "framework/Text/Printf.h"

#include <algorithm>
#include <climits>

namespace QethGames::Text::Format
{
namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsLetterOrDigit(char c)
{
    return IsLetter(c) || IsDigit(c);
}

// Decimal digits from p (at least one), saturating at INT_MAX; p is left after the digits.
int ReadIndex(const char*& p, const char* end)
{
    long long value = 0;
    while (p != end && IsDigit(*p))
    {
        // Clamping after each digit keeps the next step small: INT_MAX * 10 + 9 still fits in a
        // long long, however many digits follow.
        value = value * 10 + (*p - '0');
        if (value > INT_MAX)
            value = INT_MAX;
        ++p;
    }
    return static_cast<int>(value);
}

std::string_view View(const char* first, const char* last)
{
    return {first, static_cast<std::size_t>(last - first)};
}

// Calls `onRecord` for every placeholder and escape of the pattern, in text order.
template <class OnRecord> void Scan(const char* begin, const char* end, OnRecord&& onRecord)
{
    const char* scan = begin;
    int automatic = 0;
    while (scan != end)
    {
        const char* dollar = std::find(scan, end, '$');
        if (dollar == end)
            break;
        // The record covers the backslash alone, so printing drops it and copies the dollar sign
        // as ordinary text. Scanning resumes after the dollar sign, so "\$0" prints as "$0" with
        // no argument. Testing against scan first keeps dollar[-1] inside the part not yet
        // consumed.
        if (dollar > scan && dollar[-1] == '\\')
        {
            Placeholder escape;
            escape.start = dollar - 1;
            escape.end = dollar;
            onRecord(escape);
            scan = dollar + 1;
            continue;
        }
        const Placeholder record = ParsePlaceholder(automatic, dollar, end);
        onRecord(record);
        scan = record.end;
        // Explicit positions and names advance the automatic index too: in "$5 $" the second
        // placeholder takes argument 1. Malformed placeholders and escapes do not count.
        if (record.index >= 0 && automatic < INT_MAX)
            ++automatic;
    }
}

// Moves a pointer to the same offset in another buffer; null stays null.
void Shift(const char*& pointer, const char* oldBase, const char* newBase)
{
    if (pointer != nullptr)
        pointer = newBase + (pointer - oldBase);
}

// An empty view keeps its old data pointer, so only its emptiness may be relied on afterwards.
void Shift(std::string_view& view, const char* oldBase, const char* newBase)
{
    if (!view.empty())
        view = std::string_view(newBase + (view.data() - oldBase), view.size());
}

// Integer and kind must agree: CheckSpec builds the length modifier from kind, and Printf reads an
// argument of exactly that width. An empty or refused spec falls through to plain decimal.
template <class Integer>
void WriteInteger(std::ostream& out, Integer value, std::string_view spec, Details::ArgumentKind kind)
{
    if (!spec.empty())
    {
        const Details::CheckedSpec checked = Details::CheckSpec(spec, kind);
        if (!checked.format.empty())
        {
            using Unsigned = std::make_unsigned_t<Integer>;
            // The unsigned conversions get the same bits as an unsigned value, so an int of -1
            // with "%x" prints as ffffffff.
            const std::string_view text = checked.asUnsigned
                                              ? Printf(checked.format.c_str(), static_cast<Unsigned>(value))
                                              : Printf(checked.format.c_str(), value);
            // The view points into the buffer Printf reuses, so it is written out before anything
            // else is formatted.
            out << text;
            return;
        }
    }
    out << std::to_string(value);
}

// A float arrives here already widened to double, so one argument kind serves both. Without a
// usable spec, std::to_string gives six decimals.
void WriteFloating(std::ostream& out, double value, std::string_view spec)
{
    if (!spec.empty())
    {
        const Details::CheckedSpec checked = Details::CheckSpec(spec, Details::ArgumentKind::Double);
        if (!checked.format.empty())
        {
            out << Printf(checked.format.c_str(), value);
            return;
        }
    }
    out << std::to_string(value);
}
} // namespace

// Fills a record in one forward pass. "$(1:%02d)" gives index 1 and spec "%02d"; "$(name)" gives
// the name and the automatic index. Name and spec are views into the pattern, so the record is
// valid only as long as that text is.
Placeholder ParsePlaceholder(int automaticIndex, const char* dollar, const char* end)
{
    Placeholder record;
    record.start = dollar;
    record.end = dollar;
    if (dollar == nullptr || end == nullptr || dollar >= end)
        return record; // no dollar sign to read: stands for nothing
    const char* p = dollar + 1;
    // A dollar sign that ends the pattern still counts as a placeholder with the automatic index.
    if (p >= end)
    {
        record.end = end;
        record.index = automaticIndex;
        return record;
    }
    if (*p == '(')
    {
        const char* body = p + 1;
        if (body == end)
        {
            record.end = end;
            record.index = -1;
            return record;
        }
        // Without a closing parenthesis the body runs to the end of the pattern, so "$(1" still
        // reads as index 1 and nothing after it is printed as text.
        const char* bodyEnd = std::find(body, end, ')');
        record.end = bodyEnd == end ? end : bodyEnd + 1;
        const char* q = body;
        std::string_view name;
        int index = automaticIndex;
        if (IsDigit(*q))
            index = ReadIndex(q, bodyEnd);
        else if (IsLetter(*q))
        {
            const char* nameStart = q;
            while (q != bodyEnd && IsLetterOrDigit(*q))
                ++q;
            name = View(nameStart, q);
        }
        // An empty body also ends up here: "$()" has no name and takes the automatic index.
        if (q == bodyEnd)
        {
            record.name = name;
            record.index = index;
        }
        else if (*q == ':')
        {
            record.name = name;
            record.spec = View(q + 1, bodyEnd);
            // The number or name may be missing before the colon: "$(:%d)" applies the spec to the
            // automatic index.
            record.index = index;
        }
        else
            record.index = -1;
        // A body with other characters after its number or name, such as "$(1x)", keeps index -1.
        // Its end is already set, so the whole of it is skipped in the output rather than shown.
        return record;
    }
    if (IsDigit(*p))
    {
        record.index = ReadIndex(p, end);
        record.end = p;
        return record;
    }
    if (IsLetter(*p))
    {
        const char* nameStart = p;
        while (p != end && IsLetterOrDigit(*p))
            ++p;
        // The name takes letters and digits greedily, so "$name2" is one name. Print and PrintText
        // write nothing for a named record, but it still uses up an automatic index.
        record.name = View(nameStart, p);
        record.index = automaticIndex;
        record.end = p;
        return record;
    }
    // Before any other character the dollar sign stands alone: in "$-$" the two take successive
    // automatic indexes and the dash stays text.
    record.end = dollar + 1;
    record.index = automaticIndex;
    return record;
}

// Scans the member copy, not the caller's pattern, so that the records point into text owned by
// this object.
Parsed::Parsed(std::string_view pattern) : text(pattern)
{
    // Each record uses up at least one dollar sign, so this count is an upper bound and push_back
    // does not reallocate.
    placeholders.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '$')));
    const char* begin = text.data();
    Scan(begin, begin + text.size(), [this](const Placeholder& record) { placeholders.push_back(record); });
}

// The copied records still point into the other object's text until Rebase moves them to this one.
Parsed::Parsed(const Parsed& other) : text(other.text), placeholders(other.placeholders)
{
    Rebase(other.text.data());
}

Parsed::Parsed(Parsed&& other) noexcept
{
    *this = std::move(other);
}

Parsed& Parsed::operator=(const Parsed& other)
{
    if (this != &other)
    {
        // The copy is made first, so an exception while allocating leaves this object as it was.
        Parsed copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Parsed& Parsed::operator=(Parsed&& other) noexcept
{
    if (this != &other)
    {
        // Taken before the move: the records point into whichever buffer held the text then.
        const char* oldBase = other.text.data();
        text = std::move(other.text);
        placeholders = std::move(other.placeholders);
        // A short string may be stored inside the string object itself, so even a move can change
        // the address of the characters. When the heap buffer was handed over, the bases are equal
        // and Rebase returns at once.
        Rebase(oldBase);
        // Both are emptied together, leaving the source a valid empty pattern without records into
        // text it gave away.
        other.text.clear();
        other.placeholders.clear();
    }
    return *this;
}

// Requires text to hold the same characters as the old buffer, since only the base changes and the
// offsets are kept.
void Parsed::Rebase(const char* oldBase)
{
    const char* newBase = text.data();
    if (oldBase == newBase)
        return;
    for (Placeholder& record : placeholders)
    {
        Shift(record.start, oldBase, newBase);
        Shift(record.end, oldBase, newBase);
        Shift(record.name, oldBase, newBase);
        Shift(record.spec, oldBase, newBase);
    }
}

void Parsed::WriteArgument(std::ostream& out, int value, std::string_view spec)
{
    WriteInteger(out, value, spec, Details::ArgumentKind::Int);
}

void Parsed::WriteArgument(std::ostream& out, long value, std::string_view spec)
{
    // The width of long differs between platforms; widening it lets the "ll" modifier fit
    // everywhere.
    WriteInteger(out, static_cast<long long>(value), spec, Details::ArgumentKind::LongLong);
}

void Parsed::WriteArgument(std::ostream& out, long long value, std::string_view spec)
{
    WriteInteger(out, value, spec, Details::ArgumentKind::LongLong);
}

void Parsed::WriteArgument(std::ostream& out, float value, std::string_view spec)
{
    WriteFloating(out, static_cast<double>(value), spec);
}

void Parsed::WriteArgument(std::ostream& out, double value, std::string_view spec)
{
    WriteFloating(out, value, spec);
}

// Text ignores the spec, so a conversion from a pattern is never applied to a string.
void Parsed::WriteArgument(std::ostream& out, std::string_view value, std::string_view)
{
    out << value;
}

void Parsed::WriteArgument(std::ostream& out, const std::string& value, std::string_view)
{
    out << value;
}

void Parsed::WriteArgument(std::ostream& out, const char* value, std::string_view)
{
    // A null pointer prints as nothing; streaming it would be undefined.
    if (value != nullptr)
        out << value;
}

// Uses each record as soon as Scan finds it and stores none. With argument "X", "a$0b$1" gives
// "aXb": index 0 is replaced, index 1 has no argument and disappears.
std::string PrintText(std::string_view pattern, std::string_view argument)
{
    std::string out;
    out.reserve(pattern.size() + argument.size());
    // A default string_view has null data; the empty literal gives the scan and the appends a real
    // address.
    const char* begin = pattern.data() != nullptr ? pattern.data() : "";
    const char* end = begin + pattern.size();
    const char* position = begin;
    Scan(begin, end,
         [&](const Placeholder& record)
         {
             out.append(position, record.start);
             if (record.name.empty() && record.index == 0)
                 out.append(argument);
             position = record.end;
         });
    out.append(position, end);
    return out;
}

namespace Details
{
namespace
{
// Copies an optional width or precision; no digits at all is accepted. The limit of three digits
// comes before the conversion, so value cannot overflow: 256 passes, 257 is refused.
bool ReadField(std::string_view spec, std::size_t& i, std::string& format)
{
    const std::size_t first = i;
    while (i < spec.size() && IsDigit(spec[i]))
        ++i;
    if (i - first > 3)
        return false;
    int value = 0;
    for (std::size_t k = first; k < i; ++k)
        value = value * 10 + (spec[k] - '0');
    if (value > MaxSpecField)
        return false;
    format.append(spec.substr(first, i - first));
    return true;
}
} // namespace

// Copies the spec piece by piece into a new format and gives up with an empty one at the first
// unsuitable part. For a LongLong, "%5ld" becomes "%5lld"; for an Int the same spec is refused.
CheckedSpec CheckSpec(std::string_view spec, ArgumentKind kind)
{
    CheckedSpec result;
    std::string format;
    bool converted = false;
    std::size_t i = 0;
    while (i < spec.size())
    {
        const char c = spec[i];
        // Printf takes a C string, so a zero byte would cut the format short.
        if (c == '\0')
            return {};
        if (c != '%')
        {
            format += c;
            ++i;
            continue;
        }
        if (i + 1 < spec.size() && spec[i + 1] == '%')
        {
            format += "%%";
            i += 2;
            continue;
        }
        // Only one argument is passed, so a second conversion would read one that does not exist.
        if (converted)
            return {}; // two conversions for one argument
        converted = true;
        format += '%';
        ++i;
        bool alternate = false;
        while (i < spec.size() &&
               (spec[i] == '-' || spec[i] == '+' || spec[i] == ' ' || spec[i] == '#' || spec[i] == '0'))
        {
            alternate = alternate || spec[i] == '#';
            format += spec[i++];
        }
        // A "*" is not a digit, so it is later taken as the conversion character and refused; it
        // would otherwise consume an extra argument.
        if (!ReadField(spec, i, format))
            return {};
        if (i < spec.size() && spec[i] == '.')
        {
            format += spec[i++];
            if (!ReadField(spec, i, format))
                return {};
        }
        std::string_view length;
        const std::size_t lengthStart = i;
        while (i < spec.size() && (spec[i] == 'l' || spec[i] == 'h' || spec[i] == 'L' || spec[i] == 'j' ||
                                   spec[i] == 'z' || spec[i] == 't' || spec[i] == 'q'))
            ++i;
        // The length modifier is checked but not copied; the one that fits the real argument is
        // added below.
        length = spec.substr(lengthStart, i - lengthStart);
        if (i >= spec.size())
            return {};
        const char conversion = spec[i++];
        switch (kind)
        {
        case ArgumentKind::Int:
        case ArgumentKind::LongLong:
        {
            if (std::string_view("diuxX").find(conversion) == std::string_view::npos)
                return {};
            if (alternate && (conversion == 'd' || conversion == 'i' || conversion == 'u'))
                return {}; // "#" is undefined for decimal conversions
            if (kind == ArgumentKind::Int ? !length.empty()
                                          : !(length.empty() || length == "l" || length == "ll"))
                return {};
            if (kind == ArgumentKind::LongLong)
                format += "ll";
            result.asUnsigned = conversion == 'u' || conversion == 'x' || conversion == 'X';
            break;
        }
        case ArgumentKind::Double:
            if (std::string_view("fFeEgG").find(conversion) == std::string_view::npos)
                return {};
            // "L" is refused because the argument is a double, not a long double. "l" has no
            // effect here and is dropped.
            if (!(length.empty() || length == "l"))
                return {};
            break;
        }
        format += conversion;
    }
    // Text without a conversion would hide the value, so the caller falls back to the default
    // form.
    if (!converted)
        return {};
    result.format = std::move(format);
    return result;
}
} // namespace Details
} // namespace QethGames::Text::Format
