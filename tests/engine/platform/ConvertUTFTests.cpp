#include "engine/platform/ConvertUTF.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kiln
{
namespace
{

using Bytes = std::vector<unsigned char>;

struct Utf8Result
{
    ConversionResult result;
    std::u32string output;
    std::size_t consumed;
};

// Converts from a heap copy of exactly the input, so an over-read is caught.
Utf8Result toUtf32(const Bytes& input, ConversionFlags flags, bool partial = false, std::size_t room = 64)
{
    const auto source = std::make_unique<unsigned char[]>(input.size() + 1);
    std::copy(input.begin(), input.end(), source.get());
    std::u32string target(room, U'\0');
    const unsigned char* from = source.get();
    char32_t* to = target.data();
    const ConversionResult result =
        convertUtf8ToUtf32Impl(from, source.get() + input.size(), to, target.data() + room, flags, partial);
    target.resize(static_cast<std::size_t>(to - target.data()));
    return {result, target, static_cast<std::size_t>(from - source.get())};
}

struct Utf32Result
{
    ConversionResult result;
    Bytes output;
    std::size_t consumed;
};

Utf32Result toUtf8(const std::u32string& input, ConversionFlags flags, std::size_t room = 64)
{
    Bytes target(room, 0);
    const char32_t* from = input.data();
    unsigned char* to = target.data();
    const ConversionResult result =
        convertUtf32ToUtf8(from, input.data() + input.size(), to, target.data() + room, flags);
    target.resize(static_cast<std::size_t>(to - target.data()));
    return {result, target, static_cast<std::size_t>(from - input.data())};
}

constexpr auto Strict = ConversionFlags::Strict;
constexpr auto Lenient = ConversionFlags::Lenient;
constexpr char32_t kFFFD = 0xFFFD;

TEST(ConvertUtf8ToUtf32, WellFormedRoundTrips)
{
    const Bytes text = {0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0xF4, 0x8F, 0xBF, 0xBF};
    const std::u32string expected = {U'a', 0xE9, 0x20AC, 0x1F600, 0x10FFFF};
    for (const auto flags : {Strict, Lenient})
    {
        const Utf8Result r = toUtf32(text, flags);
        EXPECT_EQ(r.result, ConversionResult::Ok);
        EXPECT_EQ(r.output, expected);
        EXPECT_EQ(r.consumed, text.size());
        const Utf32Result back = toUtf8(expected, flags);
        EXPECT_EQ(back.result, ConversionResult::Ok);
        EXPECT_EQ(back.output, text);
    }
}

TEST(ConvertUtf8ToUtf32, IllFormedInput)
{
    const struct
    {
        Bytes input;
        std::size_t strictConsumed; // where a strict conversion stops
        ConversionResult strictResult;
        std::u32string lenientOutput;
    } cases[] = {
        // Overlong NUL: the lead byte is a subpart of one byte, the lone continuation another.
        {{0xC0, 0x80}, 0, ConversionResult::SourceIllegal, {kFFFD, kFFFD}},
        // A surrogate, and a value above U+10FFFF.
        {{0xED, 0xA0, 0x80}, 0, ConversionResult::SourceIllegal, {kFFFD, kFFFD, kFFFD}},
        {{0xF4, 0x90, 0x80, 0x80}, 0, ConversionResult::SourceIllegal, {kFFFD, kFFFD, kFFFD, kFFFD}},
        // Lone continuation after text.
        {{0x41, 0x80, 0x42}, 1, ConversionResult::SourceIllegal, {U'A', kFFFD, U'B'}},
        // Truncated three-byte sequence at the end of complete input: one subpart of two bytes.
        {{0x41, 0xE2, 0x82}, 1, ConversionResult::SourceExhausted, {U'A', kFFFD}},
        // Truncated sequence followed by ASCII: only the good prefix is skipped.
        {{0xE2, 0x82, 0x41}, 0, ConversionResult::SourceIllegal, {kFFFD, U'A'}},
        {{0xF0, 0x9F, 0x98, 0x41}, 0, ConversionResult::SourceIllegal, {kFFFD, U'A'}},
        // Five- and six-byte forms are never well-formed.
        {{0xF8, 0x88, 0x80, 0x80, 0x80},
         0,
         ConversionResult::SourceIllegal,
         {kFFFD, kFFFD, kFFFD, kFFFD, kFFFD}},
        {{0xFE}, 0, ConversionResult::SourceExhausted, {kFFFD}},
        {{0xC1, 0xBF}, 0, ConversionResult::SourceIllegal, {kFFFD, kFFFD}},
        {{0xE0, 0x9F, 0x80}, 0, ConversionResult::SourceIllegal, {kFFFD, kFFFD, kFFFD}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.input));
        const Utf8Result strict = toUtf32(c.input, Strict);
        EXPECT_EQ(strict.result, c.strictResult);
        EXPECT_EQ(strict.consumed, c.strictConsumed);
        EXPECT_EQ(strict.output.size(), c.strictConsumed); // only the ASCII prefix was produced

        const Utf8Result lenient = toUtf32(c.input, Lenient);
        EXPECT_EQ(lenient.result, ConversionResult::SourceIllegal);
        EXPECT_EQ(lenient.output, c.lenientOutput);
        EXPECT_EQ(lenient.consumed, c.input.size());
    }
}

TEST(ConvertUtf8ToUtf32, PartialInputStopsOnACutSequence)
{
    for (const auto flags : {Strict, Lenient})
    {
        const Utf8Result r = toUtf32({0x41, 0xE2, 0x82}, flags, true);
        EXPECT_EQ(r.result, ConversionResult::SourceExhausted);
        EXPECT_EQ(r.consumed, 1u);
        EXPECT_EQ(r.output, U"A");
    }
}

TEST(ConvertUtf8ToUtf32, TargetExhaustedKeepsPositions)
{
    const Utf8Result full = toUtf32({0x41, 0xC3, 0xA9}, Strict, false, 1);
    EXPECT_EQ(full.result, ConversionResult::TargetExhausted);
    EXPECT_EQ(full.consumed, 1u);
    EXPECT_EQ(full.output, U"A");

    // The room check comes before a replacement character is written.
    const Utf8Result lenient = toUtf32({0x41, 0x80}, Lenient, false, 1);
    EXPECT_EQ(lenient.result, ConversionResult::TargetExhausted);
    EXPECT_EQ(lenient.consumed, 1u);

    const Utf8Result none = toUtf32({0x41}, Strict, false, 0);
    EXPECT_EQ(none.result, ConversionResult::TargetExhausted);
    EXPECT_EQ(none.consumed, 0u);
}

TEST(ConvertUtf32ToUtf8, EncodesAndRefuses)
{
    EXPECT_EQ(toUtf8(U"\U0001F600", Strict).output, (Bytes{0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_EQ(toUtf8(U"\u07FF\u0800", Strict).output, (Bytes{0xDF, 0xBF, 0xE0, 0xA0, 0x80}));

    for (const auto flags : {Strict, Lenient})
    {
        const Utf32Result above = toUtf8({U'a', char32_t(0x110000), U'b'}, flags);
        EXPECT_EQ(above.result, ConversionResult::SourceIllegal);
        EXPECT_EQ(above.output, (Bytes{0x61, 0xEF, 0xBF, 0xBD, 0x62}));
        EXPECT_EQ(above.consumed, 3u);
    }

    const Utf32Result strictSurrogate = toUtf8({U'a', char32_t(0xD800), U'b'}, Strict);
    EXPECT_EQ(strictSurrogate.result, ConversionResult::SourceIllegal);
    EXPECT_EQ(strictSurrogate.consumed, 1u);
    EXPECT_EQ(strictSurrogate.output, Bytes{0x61});

    const Utf32Result lenientSurrogate = toUtf8({char32_t(0xD800)}, Lenient);
    EXPECT_EQ(lenientSurrogate.result, ConversionResult::Ok);
    EXPECT_EQ(lenientSurrogate.output, (Bytes{0xED, 0xA0, 0x80}));

    // One byte short of a three-byte sequence: nothing of it is written.
    const Utf32Result shortTarget = toUtf8({U'a', char32_t(0x20AC)}, Strict, 3);
    EXPECT_EQ(shortTarget.result, ConversionResult::TargetExhausted);
    EXPECT_EQ(shortTarget.consumed, 1u);
    EXPECT_EQ(shortTarget.output, Bytes{0x61});
}

TEST(Utf8Legality, SequencesAndSubparts)
{
    const struct
    {
        Bytes bytes;
        bool legal;
    } legality[] = {
        {{0x00}, true},
        {{0x7F}, true},
        {{0x80}, false},
        {{0xC2, 0x80}, true},
        {{0xC1, 0xBF}, false},
        {{0xC3}, false},
        {{0xE0, 0xA0, 0x80}, true},
        {{0xE0, 0x9F, 0x80}, false},
        {{0xED, 0x9F, 0xBF}, true},
        {{0xED, 0xA0, 0x80}, false},
        {{0xEF, 0xBF, 0xC0}, false},
        {{0xF0, 0x90, 0x80, 0x80}, true},
        {{0xF0, 0x8F, 0xBF, 0xBF}, false},
        {{0xF4, 0x8F, 0xBF, 0xBF}, true},
        {{0xF4, 0x90, 0x80, 0x80}, false},
        {{0xF5, 0x80, 0x80, 0x80}, false},
        {{0x41, 0x80}, false}, // the length must match the lead byte
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, false},
    };
    for (const auto& c : legality)
        EXPECT_EQ(isLegalUtf8(c.bytes.data(), static_cast<int>(c.bytes.size())), c.legal)
            << testing::PrintToString(c.bytes);
    EXPECT_FALSE(isLegalUtf8(nullptr, 1));

    const struct
    {
        unsigned char lead;
        int length;
    } lengths[] = {{0x00, 1}, {0xBF, 1}, {0xC0, 2}, {0xDF, 2}, {0xE0, 3}, {0xEF, 3},
                   {0xF0, 4}, {0xF7, 4}, {0xF8, 5}, {0xFB, 5}, {0xFC, 6}, {0xFF, 6}};
    for (const auto& c : lengths)
        EXPECT_EQ(utf8SequenceLength(c.lead), c.length) << int(c.lead);

    const struct
    {
        Bytes bytes;
        int subpart;
    } subparts[] = {
        {{}, 0},
        {{0x80, 0x80}, 1},
        {{0xC1, 0x80}, 1},
        {{0xF5, 0x80}, 1},
        {{0xE2}, 1},
        {{0xC3, 0x41}, 1},
        {{0xE0, 0xA0}, 2},
        {{0xE0, 0x80}, 1},
        {{0xED, 0x9F}, 2},
        {{0xED, 0xA0}, 1},
        {{0xE1, 0xBF}, 2},
        {{0xE1, 0x41}, 1},
        {{0xF0, 0x8F, 0x80}, 1},
        {{0xF0, 0x90}, 2},
        {{0xF0, 0x90, 0x41}, 2},
        {{0xF0, 0x90, 0x80}, 3},
        {{0xF3, 0xBF, 0xBF, 0x41}, 3},
        {{0xF4, 0x90, 0x80}, 1},
        {{0xF4, 0x8F, 0x80}, 3},
    };
    for (const auto& c : subparts)
    {
        const auto bytes = std::make_unique<unsigned char[]>(c.bytes.size() + 1);
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.get());
        EXPECT_EQ(maximalIllFormedSubpartLength(bytes.get(), bytes.get() + c.bytes.size()), c.subpart)
            << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8Legality, StringLengthStopsAtTheTerminator)
{
    const struct
    {
        const char* text;
        long long length;
    } cases[] = {
        {"\x61\xC3\xA9\xE2\x82\xAC", 3}, {"a\xC3", 0}, {"", 0}, {"\xF0\x9F\x98", 0}, {"\xED\xA0\x80", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(utf8StringLength(reinterpret_cast<const unsigned char*>(c.text)), c.length);
    EXPECT_EQ(utf8StringLength(nullptr), 0);
}

} // namespace
} // namespace kiln
