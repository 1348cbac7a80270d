#pragma once

// Conversion between UTF-8 and UTF-32 buffers, and UTF-8 well-formedness tests.
//
// Source and target are given as a start position, advanced past what was consumed or produced, and an
// end position. On SourceExhausted, TargetExhausted and the strict SourceIllegal stops the positions show
// exactly how far the conversion got.

namespace kiln
{

enum class ConversionResult
{
    Ok = 0,
    SourceExhausted = 1, // the source ends inside a sequence
    TargetExhausted = 2, // no room left in the target
    SourceIllegal = 3,   // ill-formed or out-of-range input
};

enum class ConversionFlags
{
    Strict = 0,
    Lenient = 1, // ill-formed input becomes U+FFFD and the conversion goes on
};

ConversionResult convertUtf32ToUtf8(const char32_t*& sourceStart, const char32_t* sourceEnd,
                                    unsigned char*& targetStart, unsigned char* targetEnd,
                                    ConversionFlags flags);

// The input counts as complete.
ConversionResult convertUtf8ToUtf32(const unsigned char*& sourceStart, const unsigned char* sourceEnd,
                                    char32_t*& targetStart, char32_t* targetEnd, ConversionFlags flags);

// With `inputIsPartial`, a sequence cut by the source end stops the conversion with SourceExhausted in
// both modes, so the caller can continue once more bytes arrive.
ConversionResult convertUtf8ToUtf32Impl(const unsigned char*& sourceStart, const unsigned char* sourceEnd,
                                        char32_t*& targetStart, char32_t* targetEnd, ConversionFlags flags,
                                        bool inputIsPartial);

// True when the `length` bytes (1 to 4, matching the lead byte) form one well-formed sequence.
bool isLegalUtf8(const unsigned char* source, int length);

// Sequence length announced by a lead byte, 1 to 6.
int utf8SequenceLength(unsigned char leadByte);

// Number of code points of a NUL-terminated text; 0 when it is null or not well-formed.
long long utf8StringLength(const unsigned char* text);

// Bytes to skip before a replacement character at `position` (0 at the end, else 1 to 3).
int maximalIllFormedSubpartLength(const unsigned char* position, const unsigned char* end);

} // namespace kiln
