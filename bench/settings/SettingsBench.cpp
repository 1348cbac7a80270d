/*
 * Times building, parsing and querying the game's settings tables. A generated tower text is
 * either written to a file on the search path before whole settings contexts are built, or handed
 * straight to the parser. The remaining cases work on the built-in tables and need no file. Inputs
 * are prepared ahead of each timed loop, and results go through DoNotOptimize so that the work is
 * not removed.
 */
#include "engine/platform/FileUtils.h"
#include "game/Settings/SettingsContext.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using namespace Velmora;

// A tower file of 62 lines with every column filled.
std::string TowerText()
{
    // The header names 30 columns, and each row below must supply as many: the id, 6 decimals, 18
    // integers and 5 closing values. For n = 3 that gives Tower3, 3.1 to 3.6, 300 to 317, then
    // 0.5, 1.25, 3, 6 and 30.
    std::string text =
        "id,mu1,mu2,mu3,mu4,mu5,mu6,co1,co2,co3,co4,co5,co6,ha1,ha2,ha3,ha4,ha5,ha6,he1,he2,he3,he4,he5,"
        "he6,div1,div2,li5,li6,cost\n";
    for (int n = 1; n <= 62; ++n)
    {
        text += "Tower" + std::to_string(n);
        for (int k = 1; k <= 6; ++k)
            text += "," + std::to_string(n) + "." + std::to_string(k);
        for (int column = 0; column < 18; ++column)
            text += "," + std::to_string(n * 100 + column);
        text += ",0.5,1.25," + std::to_string(n) + "," + std::to_string(2 * n) + "," +
                std::to_string(10 * n) + "\n";
    }
    return text;
}

// A resource folder holding "Settings/Towers.csv", set as the only search path.
void UseTowerFile()
{
    // A static initialised by a lambda: the file is written on the first call only, and later
    // calls just set the search path again.
    static const std::filesystem::path root = []
    {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / "velmora_bench_settings";
        std::filesystem::create_directories(folder / "Settings");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything can read the file.
        std::ofstream(folder / "Settings" / "Towers.csv", std::ios::binary) << TowerText();
        return folder;
    }();
    kiln::FileUtils::getInstance()->setSearchPaths({root.string() + "/"});
}

void BM_BuildSettingsContext(benchmark::State& state)
{
    UseTowerFile();
    for (auto _ : state)
    {
        SettingsContext context(Settings::kBuiltIn);
        benchmark::DoNotOptimize(context.library.get());
    }
}
BENCHMARK(BM_BuildSettingsContext)->Unit(benchmark::kMicrosecond);

void BM_ParseTowerFile(benchmark::State& state)
{
    const std::string text = TowerText();
    for (auto _ : state)
    {
        Settings::TowerSettings table = Settings::TowerSettings::Parse(text, "Towers.csv");
        benchmark::DoNotOptimize(table.size());
    }
}
BENCHMARK(BM_ParseTowerFile)->Unit(benchmark::kMicrosecond);

// What every parse costs before the first line: the reader's set-up, then the missing header.
void BM_ParseEmptyTowerFile(benchmark::State& state)
{
    const std::string empty;
    for (auto _ : state)
    {
        // The try sits inside the loop so that an exception ends one pass and not the run;
        // throwing and catching are part of the measured time.
        try
        {
            benchmark::DoNotOptimize(Settings::TowerSettings::Parse(empty, "Towers.csv").size());
        }
        catch (const std::exception& error)
        {
            benchmark::DoNotOptimize(error.what());
        }
    }
}
BENCHMARK(BM_ParseEmptyTowerFile)->Unit(benchmark::kMicrosecond);

void BM_BuildBalanceAndLibrary(benchmark::State& state)
{
    const Settings::TowerSettings towers(Settings::TowerSettings::BuiltInTowers());
    for (auto _ : state)
    {
        const Settings::Balance balance(Settings::kBuiltIn);
        // Declared after the balance it is built from, so it is also destroyed first; both
        // destructions are timed.
        const Settings::Library library(balance, towers);
        benchmark::DoNotOptimize(library.GetOrder().data());
    }
}
BENCHMARK(BM_BuildBalanceAndLibrary)->Unit(benchmark::kMicrosecond);

// One iteration makes all four lookups, so the reported time is their sum.
void BM_LibraryLookups(benchmark::State& state)
{
    const Settings::Balance balance(Settings::kBuiltIn);
    const Settings::TowerSettings towers(Settings::TowerSettings::BuiltInTowers());
    const Settings::Library library(balance, towers);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(library.IsBefore("AdditionalJob5.1", "Job6.1"));
        benchmark::DoNotOptimize(library.FindPrice("Transport12"));
        benchmark::DoNotOptimize(library.GetCategory("InvestPremium3"));
        benchmark::DoNotOptimize(library.FindByLevel(3, 9, 0));
    }
}
BENCHMARK(BM_LibraryLookups);

void BM_FindJob(benchmark::State& state)
{
    const Settings::Balance balance(Settings::kBuiltIn);
    for (auto _ : state)
        benchmark::DoNotOptimize(balance.FindJob("Job7.9"));
}
BENCHMARK(BM_FindJob);

} // namespace
