/*
 * Shortens numbers to an integer part, a few fraction digits and a suffix for the power of ten
 * removed. Both MakeShortNumber overloads find the position of the leading digit, let
 * AbbreviateDigits choose the suffix and split the scaled value; WriteNumber prints the parts. The
 * suffix is a view into one shared string, so a ShortNumber should be written before the next one
 * is made.
 */
#include "framework/Text/ShortNumber.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

namespace QethGames::Text
{
namespace
{
constexpr long long SmallPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
// Must match the length of SmallPowers, which is indexed by powers below this count.
constexpr int SmallPowerCount = 7;

std::string& SuffixBuffer()
{
    static std::string* buffer = new std::string(); // program lifetime
    return *buffer;
}

// Meant for factors that are not negative, as any overflow gives the largest positive value.
long long SaturatingMultiply(long long a, long long b)
{
    long long result = 0;
    if (__builtin_mul_overflow(a, b, &result))
        return LLONG_MAX;
    return result;
}

// 10^19 is the largest power of ten that fits in 64 unsigned bits, so higher powers stop there.
unsigned long long PowerOfTenUnsigned(int power)
{
    unsigned long long result = 1;
    for (int i = 0; i < power && i < 19; ++i)
        result *= 10;
    return result;
}

int ClampFractionDigits(int digits)
{
    if (digits < 0)
        return 0;
    return digits > MaxShortNumberFractionDigits ? MaxShortNumberFractionDigits : digits;
}

// Drops trailing zero digits of the fraction while digits remain.
void TrimFraction(unsigned long long& rest, int& digits)
{
    // 50 with two digits becomes 5 with one; a zero fraction ends with no digits.
    while (digits > 0 && rest % 10 == 0)
    {
        rest /= 10;
        --digits;
    }
}
} // namespace

template <> long long PowerOfTen<long long>(int power)
{
    if (power <= 0)
        return 1;
    if (power < SmallPowerCount)
        return SmallPowers[power];
    // Squares the half power: 10^7 is 10^3 squared, times 10. Powers above 18 saturate at
    // LLONG_MAX.
    const long long half = PowerOfTen<long long>(power / 2);
    long long result = SaturatingMultiply(half, half);
    if (power % 2 != 0)
        result = SaturatingMultiply(result, 10);
    return result;
}

template <> double PowerOfTen<double>(int power)
{
    if (power <= 0)
        return 1.0;
    if (power < SmallPowerCount)
        return static_cast<double>(SmallPowers[power]);
    const double half = PowerOfTen<double>(power / 2);
    double result = half * half;
    if (power % 2 != 0)
        result *= 10.0;
    return result;
}

// Returns the power of ten the suffix stands for, and the suffix. Position 4 gives 3 and "K",
// leaving two digits before the point; position 18 gives 18 and "QK".
std::pair<int, std::string_view> AbbreviateDigits(int digitPosition)
{
    static constexpr const char* Suffixes[] = {"K", "M", "B", "T", "Q"};
    std::string& suffix = SuffixBuffer();
    suffix.clear();
    const int d = digitPosition < 0 ? 0 : digitPosition;
    int r = d;
    // Position 15 is left to the table, whose last entry is "Q"; from 16 on, each full 15 adds a
    // "Q" and the remainder picks the rest.
    if (d >= 16)
    {
        suffix.append(static_cast<std::size_t>(d / 15), 'Q');
        r = d % 15;
    }
    if (r > 2)
    {
        suffix += Suffixes[r / 3 - 1];
        r %= 3;
    }
    return {d - r, suffix};
}

// Works in integers and cuts extra digits off instead of rounding: 1999 with one fraction digit
// gives 1.9K.
ShortNumber MakeShortNumber(long long value, int maxFractionDigits)
{
    ShortNumber number;
    number.sign = value < 0 ? -1 : 1;
    // The magnitude of the smallest value still fits in the unsigned type.
    const unsigned long long a =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    int d = 0;
    if (a >= 2)
    {
        d = static_cast<int>(std::log10(static_cast<double>(a)));
        // log10 in double precision can land on the next integer for values just below a power of ten.
        while (d > 0 && a < PowerOfTenUnsigned(d))
            --d;
        while (d < 19 && a >= PowerOfTenUnsigned(d + 1))
            ++d;
    }
    const auto [c, suffix] = AbbreviateDigits(d);
    number.suffix = suffix;
    const unsigned long long u = PowerOfTenUnsigned(c);
    number.integerPart = static_cast<int>(a / u);
    const int m = ClampFractionDigits(maxFractionDigits);
    if (m > 0)
    {
        unsigned long long rest = a % u;
        // Only c digits lie below the suffix's unit, so no more can be shown; 950 has c = 0 and
        // gets no fraction.
        int k = m < c ? m : c;
        if (k < c)
            rest /= PowerOfTenUnsigned(c - k);
        TrimFraction(rest, k);
        number.fraction = static_cast<int>(rest);
        number.fractionDigits = k;
    }
    return number;
}

// Unlike the integer overload this one rounds: 1960 with one fraction digit is scaled to 19.6,
// rounded to 20, and printed as 2K.
ShortNumber MakeShortNumber(double value, int maxFractionDigits)
{
    ShortNumber number;
    // Neither NaN nor infinity has a digit position that can be cast to int, so they become 0 and
    // the largest finite value.
    if (std::isnan(value))
        value = 0.0;
    else if (std::isinf(value))
        value = value < 0 ? -DBL_MAX : DBL_MAX;
    double a = value;
    number.sign = 1;
    if (value < 0)
    {
        number.sign = -1;
        a = -value;
    }
    const int d = a > 1 ? static_cast<int>(std::log10(a)) : 0;
    const auto [c, suffix] = AbbreviateDigits(d);
    number.suffix = suffix;
    const int m = ClampFractionDigits(maxFractionDigits);
    double scaled = 0.0;
    // Scales once by the difference of the powers so that the wanted fraction digits end up before
    // the point, then rounds the whole number. A carry from the fraction thus reaches the integer
    // part by itself.
    if (m < c)
        scaled = std::rint(a / PowerOfTen<double>(c - m));
    else if (m > c)
        scaled = std::rint(a * PowerOfTen<double>(m - c));
    else
        scaled = std::rint(a);
    // a / 10^c stays below 1000 and m is bounded, so the scaled value fits; the guard only keeps
    // the conversion defined.
    const unsigned long long s =
        scaled >= 18446744073709551615.0 ? ULLONG_MAX : static_cast<unsigned long long>(scaled);
    const unsigned long long f = PowerOfTenUnsigned(m);
    const unsigned long long integerPart = s / f;
    number.integerPart = integerPart > INT_MAX ? INT_MAX : static_cast<int>(integerPart);
    if (m > 0)
    {
        unsigned long long rest = s % f;
        int k = m;
        TrimFraction(rest, k);
        number.fraction = static_cast<int>(rest);
        number.fractionDigits = k;
    }
    // A negative value that rounds to zero is written as 0, not -0.
    if (s == 0)
        number.sign = 1;
    return number;
}

void WriteNumber(std::ostream& stream, const ShortNumber& number)
{
    if (number.sign < 0)
        stream << '-';
    stream << number.integerPart;
    if (number.fraction > 0)
    {
        const std::string digits = std::to_string(number.fraction);
        stream << '.';
        // The fraction is stored as an integer and loses its leading zeros: 5 with two digits must
        // print as .05.
        for (std::size_t i = digits.size(); i < static_cast<std::size_t>(number.fractionDigits); ++i)
            stream << '0';
        stream << digits;
    }
    stream << number.suffix;
}
} // namespace QethGames::Text
