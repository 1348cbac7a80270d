// UTF-8 and UTF-32 conversion in both modes, the strict string helpers and the per-character text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/StringUtils.h"
#include "engine/platform/ConvertUTF.h"

using namespace kiln;

namespace
{
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Surrogates D800 to DFFF stand for nothing on their own in UTF-32: D7FF and E000 pass, D800 and
// 110000 fail.
bool validCodePoint(char32_t c)
{
    return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// Decodes into a target of `room` UTF-32 units, which may be too few, so a full target or bad
// bytes are normal outcomes. The checks rest on where the converter leaves its two cursors, and on
// the result code only when it is Ok.
void convertUtf8(const std::uint8_t* data, std::size_t size, ConversionFlags flags, bool partial,
                 std::size_t room)
{
    auto target = std::make_unique<char32_t[]>(room + 1);
    const unsigned char* from = data;
    char32_t* to = target.get();
    const ConversionResult result =
        convertUtf8ToUtf32Impl(from, data + size, to, target.get() + room, flags, partial);
    check(from >= data && from <= data + size);
    check(to >= target.get() && to <= target.get() + room);
    if (result == ConversionResult::Ok)
        check(from == data + size);
    for (const char32_t* p = target.get(); p < to; ++p)
        check(validCodePoint(*p));

    // What was produced encodes back to exactly what a strict pass consumed.
    if (flags == ConversionFlags::Strict)
    {
        const std::size_t produced = static_cast<std::size_t>(to - target.get());
        const std::size_t consumed = static_cast<std::size_t>(from - data);
        // UTF-8 needs at most four bytes per code point, so this target cannot fill up and
        // encoding back has to end in Ok.
        auto bytes = std::make_unique<unsigned char[]>(produced * 4 + 1);
        const char32_t* back = target.get();
        unsigned char* out = bytes.get();
        check(convertUtf32ToUtf8(back, to, out, bytes.get() + produced * 4, ConversionFlags::Strict) ==
              ConversionResult::Ok);
        check(static_cast<std::size_t>(out - bytes.get()) == consumed);
        check(consumed == 0 || std::memcmp(bytes.get(), data, consumed) == 0);
    }
}

void convertUtf32(const std::uint8_t* data, std::size_t size, ConversionFlags flags, std::size_t room)
{
    // A tail of one to three bytes is dropped: 11 bytes give two units.
    const std::size_t units = size / 4;
    auto source = std::make_unique<char32_t[]>(units + 1);
    if (units > 0)
        std::memcpy(source.get(), data, units * 4);
    auto target = std::make_unique<unsigned char[]>(room + 1);
    const char32_t* from = source.get();
    unsigned char* to = target.get();
    // The result code is not tested, since a bad unit or a full target may end the conversion
    // early; the cursors must stay in range either way.
    convertUtf32ToUtf8(from, source.get() + units, to, target.get() + room, flags);
    check(from >= source.get() && from <= source.get() + units);
    check(to >= target.get() && to <= target.get() + room);
    // The output is well-formed UTF-8 unless lenient mode let a surrogate through.
    if (flags == ConversionFlags::Strict)
    {
        std::string text(reinterpret_cast<const char*>(target.get()),
                         static_cast<std::size_t>(to - target.get()));
        std::u32string decoded;
        check(StringUtils::UTF8ToUTF32(text, decoded));
    }
}
} // namespace

// The first byte sets the options and the rest is the text. Bit 0 picks lenient mode, bit 1
// partial input, and bit 2 a room of one unit per input byte; without bit 2 the room is the upper
// five bits. Control 42 means strict, partial and a room of 5 units, or 20 bytes for the UTF-32
// pass.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
    {
        // Starts non-empty, so a conversion that reports success but leaves its output untouched
        // is caught.
        std::u32string empty32 = U"x";
        check(StringUtils::UTF8ToUTF32(std::string_view(), empty32) && empty32.empty());
        return 0;
    }
    const std::uint8_t control = data[0];
    const std::uint8_t* body = data + 1;
    const std::size_t length = size - 1;
    // Exact-size heap copy of the body, so reading past it is caught.
    auto input = std::make_unique<std::uint8_t[]>(length + 1);
    if (length > 0)
        std::memcpy(input.get(), body, length);
    const auto flags = (control & 1) ? ConversionFlags::Lenient : ConversionFlags::Strict;
    const bool partial = (control & 2) != 0;
    const std::size_t room = (control & 4) ? length : (control >> 3);

    convertUtf8(input.get(), length, flags, partial, room);
    convertUtf32(input.get(), length, flags, room * 4);
    check(maximalIllFormedSubpartLength(input.get(), input.get() + length) <= 3);
    if (length > 0)
    {
        // The length comes from the lead byte alone, so the sequence has to fit in the input
        // before it is examined.
        const int sequence = utf8SequenceLength(input[0]);
        if (static_cast<std::size_t>(sequence) <= length && sequence <= 4)
            (void)isLegalUtf8(input.get(), sequence);
    }

    const std::string text(reinterpret_cast<const char*>(input.get()), length);
    std::u32string utf32;
    if (StringUtils::UTF8ToUTF32(text, utf32))
    {
        std::string back;
        check(StringUtils::UTF32ToUTF8(utf32, back) && back == text);
    }
    // Counting stops at the first NUL: "ab", NUL, "c" counts 2, and UTF8Text must make the same
    // cut.
    const long long characters = StringUtils::utf8Length(text.c_str());
    StringUtils::UTF8Text chars(text);
    check(static_cast<long long>(chars.length()) == characters);
    check(chars.toString() == (characters > 0 ? std::string(text.c_str()) : std::string()));
    // Runs from 0 to one beyond the end: with 3 characters the positions are 0 to 4, and insert
    // must refuse 4.
    const std::size_t position = control % (chars.length() + 2);
    (void)chars.substring(position, control >> 4);
    const std::size_t before = chars.length();
    const bool inserted = chars.insert(position, text);
    // Zero characters can mean two things: empty text inserts successfully and adds nothing, while
    // text that starts with a non-NUL byte yet counts no characters must be refused.
    check(inserted == (position <= before && (characters > 0 || text.c_str()[0] == 0)));
    check(chars.length() == before + (inserted ? static_cast<std::size_t>(characters) : 0));
    (void)chars.eraseAt(position);
    for (char32_t c : utf32)
        (void)(StringUtils::isWhiteSpace(c) || StringUtils::isCJK(c) || StringUtils::isNonBreakingSpace(c));
    (void)utils::atof(text.c_str());
    (void)utils::languageTypeFromCode(text);
    return 0;
}
