/*
 * Converts between UTF-8 and UTF-32 and tests UTF-8 for well-formedness. Both converters work on
 * local copies of the positions, check for room before writing a character, and write the
 * positions back at a single exit, so a stop leaves them at the first character not converted.
 * Decoding takes the length from the lead byte, has the whole sequence checked, and only then
 * assembles the bits; in lenient mode a failed sequence is skipped by its ill-formed part and
 * replaced.
 */
#include "engine/platform/ConvertUTF.h"

namespace kiln
{
namespace
{
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxLegal = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;

constexpr bool isContinuation(unsigned char b)
{
    return b >= 0x80 && b <= 0xBF;
}
constexpr bool isSurrogate(char32_t c)
{
    return c >= kSurrogateFirst && c <= kSurrogateLast;
}
// The second byte of a sequence: a continuation byte, narrowed after the leads that could otherwise start
// an overlong form, a surrogate or a code point above U+10FFFF.
constexpr bool secondByteFits(unsigned char lead, unsigned char second)
{
    // For example, E0 9F BF would spell U+07FF in three bytes instead of two, ED A0 80 would be
    // the surrogate U+D800, and F4 90 80 80 would be U+110000.
    switch (lead)
    {
    case 0xE0:
        return second >= 0xA0 && second <= 0xBF;
    case 0xED:
        return second >= 0x80 && second <= 0x9F;
    case 0xF0:
        return second >= 0x90 && second <= 0xBF;
    case 0xF4:
        return second >= 0x80 && second <= 0x8F;
    default:
        return isContinuation(second);
    }
}
} // namespace

// Looks at the lead alone and validates nothing: a stray continuation byte gives 1, and leads from
// F8 up give 5 or 6, which isLegalUtf8 then refuses.
int utf8SequenceLength(unsigned char leadByte)
{
    if (leadByte < 0xC0)
        return 1;
    if (leadByte < 0xE0)
        return 2;
    if (leadByte < 0xF0)
        return 3;
    if (leadByte < 0xF8)
        return 4;
    if (leadByte < 0xFC)
        return 5;
    return 6;
}

bool isLegalUtf8(const unsigned char* source, int length)
{
    // The caller must make sure that all `length` bytes are readable; nothing here knows where the
    // buffer ends.
    if (source == nullptr || length < 1 || length > 4)
        return false;
    const unsigned char lead = source[0];
    if (utf8SequenceLength(lead) != length)
        return false;
    // Refuses stray continuation bytes, C0 and C1, which could only start overlong forms, and
    // leads from F5 up, which would pass U+10FFFF.
    if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4))
        return false;
    for (int i = 1; i < length; ++i)
    {
        if (!isContinuation(source[i]))
            return false;
    }
    return length < 2 || secondByteFits(lead, source[1]);
}

// Meant for a position already found to be ill-formed or cut; it does not recognise a good
// sequence. In E2 82 41 the first two bytes could begin a character, so the result is 2 and the 41
// is read afresh as "A".
int maximalIllFormedSubpartLength(const unsigned char* position, const unsigned char* end)
{
    if (position == nullptr || position >= end)
        return 0;
    const unsigned char lead = position[0];
    const long left = end - position;
    if (lead <= 0xC1 || lead >= 0xF5 || left == 1)
        return 1;
    // A two-byte lead lands here only when its second byte is wrong, so the lead alone is skipped.
    if (lead <= 0xDF)
        return 1;
    if (!secondByteFits(lead, position[1]))
        return 1;
    if (lead <= 0xEF || left == 2 || !isContinuation(position[2]))
        return 2;
    return 3;
}

ConversionResult convertUtf32ToUtf8(const char32_t*& sourceStart, const char32_t* sourceEnd,
                                    unsigned char*& targetStart, unsigned char* targetEnd,
                                    ConversionFlags flags)
{
    ConversionResult result = ConversionResult::Ok;
    const char32_t* source = sourceStart;
    unsigned char* target = targetStart;
    while (source < sourceEnd)
    {
        char32_t ch = *source;
        if (flags == ConversionFlags::Strict && isSurrogate(ch))
        {
            result = ConversionResult::SourceIllegal;
            break;
        }
        int bytes;
        if (ch < 0x80)
            bytes = 1;
        else if (ch < 0x800)
            bytes = 2;
        else if (ch < 0x10000)
            bytes = 3;
        else if (ch <= kMaxLegal)
            bytes = 4;
        else
        {
            // A value above U+10FFFF is replaced in both modes and the loop goes on, with
            // SourceIllegal kept as the result unless the target runs out later.
            bytes = 3;
            ch = kReplacement;
            result = ConversionResult::SourceIllegal;
        }
        // Checked before the first byte is written, so a character is never left half written and
        // the source still points at it.
        if (targetEnd - target < bytes)
        {
            result = ConversionResult::TargetExhausted;
            break;
        }
        static constexpr unsigned char kLeadMarks[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
        // Fills the sequence from its last byte, six bits at a time. U+00E9 takes two bytes: the
        // low bits 0x29 give A9, and the remaining 3 joined with the mark C0 gives C3.
        for (int i = bytes - 1; i > 0; --i)
        {
            target[i] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
            ch >>= 6;
        }
        target[0] = static_cast<unsigned char>(ch | kLeadMarks[bytes]);
        target += bytes;
        ++source;
    }
    sourceStart = source;
    targetStart = target;
    return result;
}

ConversionResult convertUtf8ToUtf32Impl(const unsigned char*& sourceStart, const unsigned char* sourceEnd,
                                        char32_t*& targetStart, char32_t* targetEnd, ConversionFlags flags,
                                        bool inputIsPartial)
{
    ConversionResult result = ConversionResult::Ok;
    const unsigned char* source = sourceStart;
    char32_t* target = targetStart;
    const bool strict = flags == ConversionFlags::Strict;
    while (source < sourceEnd)
    {
        const int length = utf8SequenceLength(*source);
        const bool cut = sourceEnd - source < length;
        // Tested before the target's room, so a cut tail reports SourceExhausted even when the
        // target is full. In lenient mode with complete input it is replaced below instead.
        if (cut && (strict || inputIsPartial))
        {
            result = ConversionResult::SourceExhausted;
            break;
        }
        if (target >= targetEnd)
        {
            result = ConversionResult::TargetExhausted;
            break;
        }
        // The cut test must come first: it keeps isLegalUtf8 from reading past the source end.
        if (cut || !isLegalUtf8(source, length))
        {
            if (strict)
            {
                result = ConversionResult::SourceIllegal;
                break;
            }
            source += maximalIllFormedSubpartLength(source, sourceEnd);
            *target++ = kReplacement;
            result = ConversionResult::SourceIllegal;
            continue;
        }
        // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
        // bytes. E2 82 AC goes 0x2, 0x82, 0x20AC.
        char32_t ch = length == 1 ? source[0] : source[0] & (0x7F >> length);
        for (int i = 1; i < length; ++i)
            ch = (ch << 6) | (source[i] & 0x3F);
        if (ch > kMaxLegal)
        {
            ch = kReplacement;
            result = ConversionResult::SourceIllegal;
        }
        else if (isSurrogate(ch))
        {
            if (strict)
            {
                result = ConversionResult::SourceIllegal;
                break;
            }
            ch = kReplacement;
            result = ConversionResult::SourceIllegal;
        }
        *target++ = ch;
        source += length;
    }
    sourceStart = source;
    targetStart = target;
    return result;
}

ConversionResult convertUtf8ToUtf32(const unsigned char*& sourceStart, const unsigned char* sourceEnd,
                                    char32_t*& targetStart, char32_t* targetEnd, ConversionFlags flags)
{
    return convertUtf8ToUtf32Impl(sourceStart, sourceEnd, targetStart, targetEnd, flags, false);
}

long long utf8StringLength(const unsigned char* text)
{
    if (text == nullptr)
        return 0;
    long long count = 0;
    const unsigned char* p = text;
    while (*p != 0)
    {
        const int length = utf8SequenceLength(*p);
        // Looks for the terminator inside the announced sequence first, so a text that ends in
        // mid-character is not read beyond its NUL.
        for (int i = 1; i < length; ++i)
        {
            if (p[i] == 0)
                return 0;
        }
        // One bad sequence makes the whole count 0, the same answer as for an empty text.
        if (!isLegalUtf8(p, length))
            return 0;
        p += length;
        ++count;
    }
    return count;
}

} // namespace kiln
