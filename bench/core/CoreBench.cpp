// Value conversion and UTF-8 decoding.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/base/StringUtils.h"
#include "engine/base/Value.h"
#include "engine/platform/ConvertUTF.h"

namespace
{
using kiln::Value;

// Cycles i % 6 through int, long long, float, double, bool and string, so neighbouring values
// differ in type and a conversion loop switches branch at each step. 256 is not a multiple of six:
// the first four types get 43 values each, bool and string 42.
std::vector<Value> mixedValues()
{
    std::vector<Value> values;
    for (int i = 0; i < 256; ++i)
    {
        switch (i % 6)
        {
        case 0:
            values.emplace_back(i * 7919);
            break;
        case 1:
            // The cast must come before the shift, since shifting a 32-bit int by 35 is undefined.
            // i = 1 gives 34359738368, already beyond the range of int.
            values.emplace_back(static_cast<long long>(i) << 35);
            break;
        case 2:
            values.emplace_back(static_cast<float>(i) * 0.37f);
            break;
        case 3:
            values.emplace_back(static_cast<double>(i) * 1.0e-3);
            break;
        case 4:
            values.emplace_back(i % 2 == 0);
            break;
        default:
            // Yields decimal text such as "5.125" for i = 5, so numeric conversions have a string
            // to parse.
            values.emplace_back(std::to_string(i) + ".125");
            break;
        }
    }
    return values;
}

void BM_ValueAsString(benchmark::State& state)
{
    const std::vector<Value> values = mixedValues();
    for (auto _ : state)
    {
        // Each returned string goes to DoNotOptimize, which stops the compiler from dropping the
        // conversion as unused.
        for (const Value& v : values)
            benchmark::DoNotOptimize(v.asString());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(values.size()));
}
BENCHMARK(BM_ValueAsString);

void BM_ValueAsIntAndDouble(benchmark::State& state)
{
    const std::vector<Value> values = mixedValues();
    for (auto _ : state)
    {
        // Both totals start afresh in each pass and are consumed after the inner loop, which keeps
        // the conversions alive with just two sinks per 256 values.
        long long sum = 0;
        double total = 0;
        for (const Value& v : values)
        {
            sum += v.asInt();
            total += v.asDouble();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(values.size()));
}
BENCHMARK(BM_ValueAsIntAndDouble);

// A record shaped like a saved game: a map of scalars with a few nested lists and maps.
kiln::ValueMap savedRecord()
{
    kiln::ValueMap record;
    const std::vector<Value> values = mixedValues();
    for (std::size_t i = 0; i < values.size(); ++i)
        record["key" + std::to_string(i)] = values[i];
    // Takes the first 32 values, so mixedValues() must keep returning at least that many.
    kiln::ValueVector list(values.begin(), values.begin() + 32);
    for (int i = 0; i < 8; ++i)
    {
        kiln::ValueMap inner{{"list", Value(list)}, {"name", Value("entry")}, {"count", Value(i)}};
        // Adds "nested0" to "nested7" beside "key0" to "key255", which makes 264 top-level
        // entries. The local map can be moved from because it is not read again.
        record["nested" + std::to_string(i)] = std::move(inner);
    }
    return record;
}

void BM_ValueMapCopy(benchmark::State& state)
{
    const Value record(savedRecord());
    for (auto _ : state)
    {
        // The copy dies at the end of each pass, so the measured time covers destroying the map as
        // well as copying it.
        Value copy(record);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_ValueMapCopy);

// The piece is 40 bytes and 28 code points, with UTF-8 sequences of one, two, three and four
// bytes. Only whole pieces are appended, so no sequence is cut at the end: 1639 repeats give 65560
// bytes, the first multiple of 40 to reach 65536.
std::string longText()
{
    // Latin, Cyrillic, CJK and emoji, about 64 KiB.
    const std::string piece =
        "Velmora town \xD0\x93\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB4 \xE5\x9F\x8E\xE5\xB8\x82 "
        "\xF0\x9F\x8F\xA0 caf\xC3\xA9 ";
    std::string text;
    while (text.size() < 64 * 1024)
        text += piece;
    return text;
}

void BM_Utf8ToUtf32(benchmark::State& state)
{
    const std::string text = longText();
    // Lives outside the loop, so the same string object receives the result of each pass.
    std::u32string out;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(kiln::StringUtils::UTF8ToUTF32(text, out));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK(BM_Utf8ToUtf32);

void BM_Utf8ToUtf32Lenient(benchmark::State& state)
{
    std::string text = longText();
    // 97 and 40 share no factor, so successive hits fall on different offsets within the 40-byte
    // piece and, over 40 hits, reach each one: lead bytes, continuation bytes and ASCII. 0x80 is a
    // continuation byte and cannot begin a character.
    for (std::size_t i = 0; i < text.size(); i += 97)
        text[i] = '\x80'; // scattered ill-formed bytes
    // One char32_t per input byte is enough room, because a code point takes at least one byte of
    // UTF-8.
    std::u32string out(text.size(), U'\0');
    for (auto _ : state)
    {
        // Source and target pointers are set again in each pass, so each conversion starts at the
        // beginning of both buffers.
        const auto* from = reinterpret_cast<const unsigned char*>(text.data());
        char32_t* to = out.data();
        benchmark::DoNotOptimize(kiln::convertUtf8ToUtf32(
            from, from + text.size(), to, out.data() + out.size(), kiln::ConversionFlags::Lenient));
        benchmark::DoNotOptimize(to);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK(BM_Utf8ToUtf32Lenient);

void BM_Utf8Length(benchmark::State& state)
{
    const std::string text = longText();
    for (auto _ : state)
        benchmark::DoNotOptimize(kiln::StringUtils::utf8Length(text.c_str()));
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK(BM_Utf8Length);

void BM_Utf32ToUtf8(benchmark::State& state)
{
    std::u32string utf32;
    // Prepares the input once, ahead of the timed loop, so decoding is not part of this
    // measurement.
    kiln::StringUtils::UTF8ToUTF32(longText(), utf32);
    std::string out;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(kiln::StringUtils::UTF32ToUTF8(utf32, out));
        benchmark::DoNotOptimize(out.data());
    }
    // Counts UTF-32 code units, unlike the decoding benchmarks, which report UTF-8 input bytes;
    // the two rates are not directly comparable.
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(utf32.size()));
}
BENCHMARK(BM_Utf32ToUtf8);

} // namespace
