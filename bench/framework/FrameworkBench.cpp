// Hot paths of the text helpers: bound labels print their patterns and short numbers every frame.
#include "framework/Text/Format.h"
#include "framework/Text/Printf.h"
#include "framework/Text/ShortNumber.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace
{
using namespace QethGames::Text;

void PatternClock(benchmark::State& state)
{
    // Parsed once outside the loop, so the timing covers Print alone.
    const Format::Parsed pattern("$(0:%02d):$(1:%02d):$(2:%02d)");
    int seconds = 0;
    for (auto _ : state)
    {
        // Counts from 1: the first pass prints 0, 0, 1 as 00:00:01, and 3661 gives 01:01:01. The %
        // 24 keeps the hours at two digits.
        ++seconds;
        benchmark::DoNotOptimize(pattern.Print(seconds / 3600 % 24, seconds / 60 % 60, seconds % 60));
    }
}
BENCHMARK(PatternClock);

void PatternPlain(benchmark::State& state)
{
    const Format::Parsed pattern("Level $0 of $1");
    for (auto _ : state)
        benchmark::DoNotOptimize(pattern.Print(7, 40));
}
BENCHMARK(PatternPlain);

void PatternParse(benchmark::State& state)
{
    // The parser sees \$ here, an escaped dollar among formatted, plain and named placeholders.
    const std::string text = "You earned $(0:%d) coins in $1 days, \\$ bonus $(name) $2";
    for (auto _ : state)
        benchmark::DoNotOptimize(Format::Parsed(text));
}
BENCHMARK(PatternParse);

void ShortNumberInteger(benchmark::State& state)
{
    long long value = 1234567;
    std::ostringstream out;
    for (auto _ : state)
    {
        // Empties the reused stream; without this each pass would append, and the copy made by
        // out.str() would keep growing.
        out.str(std::string());
        WriteNumber(out, MakeShortNumber(value, 2));
        value += 7919;
        benchmark::DoNotOptimize(out.str());
    }
}
BENCHMARK(ShortNumberInteger);

void ShortNumberDouble(benchmark::State& state)
{
    double value = 1234567.5;
    std::ostringstream out;
    for (auto _ : state)
    {
        out.str(std::string());
        WriteNumber(out, MakeShortNumber(value, 2));
        // The quarter moves the fraction too: 1234567.5, then 1242486.75, then 1250406.
        value += 7919.25;
        benchmark::DoNotOptimize(out.str());
    }
}
BENCHMARK(ShortNumberDouble);

void PrintfShort(benchmark::State& state)
{
    // Padded to five digits from 00001 on; past 99999 the text grows longer.
    int value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Printf("%05d", ++value));
}
BENCHMARK(PrintfShort);
} // namespace
