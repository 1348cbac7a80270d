/*
 * Provides text helpers: printf-style formatting, strict UTF-8 and UTF-32 conversion, character
 * classes, an editable character sequence, number parsing and language lookup. The conversions
 * write to a local buffer and hand it over only on success. UTF8Text has a text validated before
 * it is split, so its edits work on whole characters by index.
 */
#include "engine/base/StringUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <utility>

#include "engine/platform/ConvertUTF.h"

namespace kiln
{
namespace StringUtils
{
namespace
{
constexpr const char* kFormatError = "strfmt: an error is encountered!";
constexpr int kFirstPass = 512;

// Splits well-formed UTF-8 (up to its first NUL) into one string per character; false when ill-formed.
bool splitCharacters(const std::string& text, std::vector<std::string>& out)
{
    const char* c = text.c_str();
    // An empty text also returns false, so callers that treat it as valid have to tell it from
    // ill-formed text themselves.
    if (*c == 0 || utf8Length(c) == 0)
        return false;
    const std::size_t size = std::strlen(c);
    std::size_t i = 0;
    while (i < size)
    {
        // The check above makes the lead byte's length reliable: i lands on a lead byte each time
        // and ends exactly at size.
        const std::size_t n = static_cast<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(c[i])));
        out.emplace_back(c + i, n);
        i += n;
    }
    return true;
}
} // namespace

std::string format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = vformat(format, args);
    va_end(args);
    return result;
}

std::string vformat(const char* format, va_list args)
{
    if (format == nullptr)
        return kFormatError;
    std::string result(kFirstPass, '\0');
    va_list first;
    // vsnprintf uses up the list it is given, so each pass works on its own copy of args.
    va_copy(first, args);
    // The size counts the terminator, which lands on the string's own closing NUL. A result of
    // exactly 512 characters therefore still fits in this pass; 513 need the second.
    const int n = std::vsnprintf(result.data(), kFirstPass + 1, format, first);
    va_end(first);
    if (n < 0)
        return kFormatError;
    if (n <= kFirstPass)
    {
        result.resize(static_cast<std::size_t>(n));
        return result;
    }
    result.assign(static_cast<std::size_t>(n), '\0');
    va_list second;
    va_copy(second, args);
    const int m = std::vsnprintf(result.data(), static_cast<std::size_t>(n) + 1, format, second);
    va_end(second);
    if (m < 0)
        return kFormatError;
    // Trims the unused tail if the second pass wrote less than the first one measured.
    if (m < n)
        result.resize(static_cast<std::size_t>(m));
    return result;
}

bool UTF8ToUTF32(std::string_view utf8, std::u32string& outUtf32)
{
    if (utf8.empty())
    {
        outUtf32.clear();
        return true;
    }
    // A code point takes at least one byte, so the byte count is enough room; a two-byte character
    // leaves one of its two slots to be trimmed below.
    std::u32string buffer(utf8.size(), U'\0');
    const auto* source = reinterpret_cast<const unsigned char*>(utf8.data());
    char32_t* target = buffer.data();
    const ConversionResult result = convertUtf8ToUtf32(
        source, source + utf8.size(), target, buffer.data() + buffer.size(), ConversionFlags::Strict);
    if (result != ConversionResult::Ok)
        return false;
    buffer.resize(static_cast<std::size_t>(target - buffer.data()));
    outUtf32 = std::move(buffer);
    return true;
}

bool UTF32ToUTF8(std::u32string_view utf32, std::string& outUtf8)
{
    if (utf32.empty())
    {
        outUtf8.clear();
        return true;
    }
    // A code point can need 4 bytes; this check keeps the multiplication below from wrapping.
    if (utf32.size() > std::numeric_limits<std::size_t>::max() / 4)
        return false;
    std::string buffer(utf32.size() * 4, '\0');
    const char32_t* source = utf32.data();
    auto* begin = reinterpret_cast<unsigned char*>(buffer.data());
    unsigned char* target = begin;
    const ConversionResult result = convertUtf32ToUtf8(source, source + utf32.size(), target,
                                                       begin + buffer.size(), ConversionFlags::Strict);
    if (result != ConversionResult::Ok)
        return false;
    buffer.resize(static_cast<std::size_t>(target - begin));
    outUtf8 = std::move(buffer);
    return true;
}

long long utf8Length(const char* text)
{
    return utf8StringLength(reinterpret_cast<const unsigned char*>(text));
}

bool isWhiteSpace(char32_t ch)
{
    // U+00A0, U+2007 and U+202F also satisfy isNonBreakingSpace, so code that breaks lines at
    // white space has to test for those separately.
    return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 || ch == 0x1680 ||
           (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F ||
           ch == 0x3000;
}

bool isCJK(char32_t ch)
{
    return (ch >= 0x2E80 && ch <= 0x2FDF) || (ch >= 0x2FF0 && ch <= 0x9FBF) ||
           (ch >= 0xAC00 && ch <= 0xD7AF) || (ch >= 0xF900 && ch <= 0xFAFF) ||
           (ch >= 0xFE30 && ch <= 0xFE4F) || (ch >= 0x1F004 && ch <= 0x1F682);
}

bool isNonBreakingSpace(char32_t ch)
{
    return ch == 0x00A0 || ch == 0x2007 || ch == 0x202F || ch == 0x2060;
}

UTF8Text::UTF8Text(const std::string& text)
{
    replace(text);
}

void UTF8Text::replace(const std::string& text)
{
    _chars.clear();
    std::vector<std::string> chars;
    if (splitCharacters(text, chars))
        _chars = std::move(chars);
}

std::string UTF8Text::toString() const
{
    std::string out;
    for (const std::string& c : _chars)
        out += c;
    return out;
}

std::string UTF8Text::substring(std::size_t position, std::size_t count) const
{
    std::string out;
    // Comparing i - position avoids the overflow of position + count, so a huge count simply means
    // up to the end; a position past the end gives an empty text.
    for (std::size_t i = position; i < _chars.size() && i - position < count; ++i)
        out += _chars[i];
    return out;
}

bool UTF8Text::eraseAt(std::size_t position)
{
    if (position >= _chars.size())
        return false;
    _chars.erase(_chars.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

bool UTF8Text::insert(std::size_t position, const std::string& text)
{
    // A position equal to the length is allowed and appends.
    if (position > _chars.size())
        return false;
    std::vector<std::string> chars;
    if (!splitCharacters(text, chars))
        return text.c_str()[0] == 0; // inserting nothing succeeds; ill-formed text is refused
    _chars.insert(_chars.begin() + static_cast<std::ptrdiff_t>(position),
                  std::make_move_iterator(chars.begin()), std::make_move_iterator(chars.end()));
    return true;
}

} // namespace StringUtils

namespace utils
{

double atof(const char* text)
{
    if (text == nullptr)
        return 0.0;
    constexpr std::size_t kBuffer = 256;
    // A dot at index 247 can be followed by 7 digits at 248 to 254, which leaves index 255, the
    // last one, for the terminator.
    constexpr std::size_t kLastCutPoint = 247;
    constexpr std::size_t kFractionDigits = 7;
    char buffer[kBuffer];
    std::size_t length = 0;
    // Text beyond 255 characters is ignored.
    while (length < kBuffer - 1 && text[length] != 0)
        ++length;
    std::memcpy(buffer, text, length);
    buffer[length] = 0;

    const char* dot = static_cast<const char*>(std::memchr(buffer, '.', length));
    if (dot != nullptr && static_cast<std::size_t>(dot - buffer) <= kLastCutPoint)
    {
        // Keep at most 7 fraction digits, drop the rest of the digits, keep what follows (the exponent).
        std::size_t keep = static_cast<std::size_t>(dot - buffer) + 1;
        std::size_t digits = 0;
        while (keep < length && digits < kFractionDigits && buffer[keep] >= '0' && buffer[keep] <= '9')
        {
            ++keep;
            ++digits;
        }
        std::size_t skip = keep;
        while (skip < length && buffer[skip] >= '0' && buffer[skip] <= '9')
            ++skip;
        // Moves the exponent and the terminator down over the surplus digits, without rounding:
        // "3.14159265e2" becomes "3.1415926e2", which is 314.15926.
        std::memmove(buffer + keep, buffer + skip, length - skip + 1);
    }
    // The C locale's decimal point, whatever locale the process runs in.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // cLocale is created once and kept for the life of the process; if that fails, the process
    // locale decides the decimal point.
    return cLocale != static_cast<locale_t>(0) ? strtod_l(buffer, nullptr, cLocale)
                                               : std::strtod(buffer, nullptr);
}

LanguageType languageTypeFromCode(std::string_view code)
{
    struct Entry
    {
        const char* code;
        LanguageType type;
    };
    static constexpr Entry kCodes[] = {
        {"zh", LanguageType::Chinese},    {"ja", LanguageType::Japanese}, {"fr", LanguageType::French},
        {"it", LanguageType::Italian},    {"de", LanguageType::German},   {"es", LanguageType::Spanish},
        {"nl", LanguageType::Dutch},      {"ru", LanguageType::Russian},  {"hu", LanguageType::Hungarian},
        {"pt", LanguageType::Portuguese}, {"ko", LanguageType::Korean},   {"ar", LanguageType::Arabic},
        {"nb", LanguageType::Norwegian},  {"pl", LanguageType::Polish},   {"tr", LanguageType::Turkish},
        {"uk", LanguageType::Ukrainian},  {"ro", LanguageType::Romanian}, {"bg", LanguageType::Bulgarian},
        {"be", LanguageType::Belarusian},
    };
    if (code.size() < 2)
        return LanguageType::English;
    // Only the first two bytes count and case matters: "zh-Hans" is Chinese, "ZH" falls through to
    // English.
    const std::string_view prefix = code.substr(0, 2);
    for (const Entry& entry : kCodes)
    {
        if (prefix == entry.code)
            return entry.type;
    }
    return LanguageType::English;
}

LanguageType languageTypeFromCode(const char* code)
{
    // A string_view must not be built from a null pointer, so null is answered here.
    return code == nullptr ? LanguageType::English : languageTypeFromCode(std::string_view(code));
}

} // namespace utils
} // namespace kiln
