#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace kiln
{

enum class LanguageType
{
    English = 0,
    Chinese = 1,
    French = 2,
    Italian = 3,
    German = 4,
    Spanish = 5,
    Dutch = 6,
    Russian = 7,
    Korean = 8,
    Japanese = 9,
    Hungarian = 10,
    Portuguese = 11,
    Arabic = 12,
    Norwegian = 13,
    Polish = 14,
    Turkish = 15,
    Ukrainian = 16,
    Romanian = 17,
    Bulgarian = 18,
    Belarusian = 19,
};

namespace StringUtils
{

// printf-style formatting into a string. A formatting error gives "strfmt: an error is encountered!".
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Strict conversions; on failure the output is left untouched and false is returned.
bool UTF8ToUTF32(std::string_view utf8, std::u32string& outUtf32);
bool UTF32ToUTF8(std::u32string_view utf32, std::string& outUtf8);

// Number of UTF-8 characters of a NUL-terminated text, 0 when it is not well-formed (or null).
long long utf8Length(const char* text);

bool isWhiteSpace(char32_t ch);
bool isCJK(char32_t ch);
bool isNonBreakingSpace(char32_t ch);

// A text held as one string per UTF-8 character, for editing.
class UTF8Text
{
public:
    UTF8Text() = default;
    explicit UTF8Text(const std::string& text);

    // Splits the text (up to its first NUL byte); ill-formed text leaves the sequence empty.
    void replace(const std::string& text);

    std::size_t length() const noexcept { return _chars.size(); }
    std::string toString() const;
    std::string substring(std::size_t position, std::size_t count) const;
    bool eraseAt(std::size_t position);
    bool insert(std::size_t position, const std::string& text);

    const std::vector<std::string>& characters() const noexcept { return _chars; }

private:
    std::vector<std::string> _chars;
};

} // namespace StringUtils

namespace utils
{

// Decimal parsing that keeps at most 7 digits after the point (and the exponent). Null gives 0.
double atof(const char* text);

// Maps a language code by its first two characters; anything unknown is English.
LanguageType languageTypeFromCode(const char* code);
LanguageType languageTypeFromCode(std::string_view code);

} // namespace utils

} // namespace kiln
