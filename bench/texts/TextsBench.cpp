// Loading one language's tables into the text context, over a generated folder of three files.
#include "engine/platform/FileUtils.h"
#include "framework/System/Application.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "platform/filesystem/Bundle.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// A language folder of about 3000 keys: texts, lists and dictionaries.
std::string MakeBundle()
{
    std::string root = (std::filesystem::temp_directory_path() / "velmora-texts-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer;
    // afterwards root names the folder just made. On failure the caller gets an empty string.
    if (::mkdtemp(root.data()) == nullptr)
        return {};
    const std::filesystem::path folder = std::filesystem::path(root) / "Localization" / "en";
    std::filesystem::create_directories(folder);
    for (int file = 0; file < 3; ++file)
    {
        std::ofstream out(folder / ("texts" + std::to_string(file) + ".json"));
        out << "{\n  // generated\n";
        for (int i = 0; i < 1000; ++i)
        {
            // The file number keeps a key unique over the three files. The last digit of i picks
            // the kind: Key0_20 is a dictionary, Key0_21 a list and Key0_22 a plain text, which
            // gives 100, 100 and 800 of them per file.
            const std::string key = "Key" + std::to_string(file) + "_" + std::to_string(i);
            if (i % 10 == 0)
                out << "  \"" << key << "\": {\"a\": \"first text\", \"b\": \"second text\"},\n";
            else if (i % 10 == 1)
                out << "  \"" << key << "\": [\"one\", \"two\", \"three\"],\n";
            else
                out << "  \"" << key << "\": \"A localized text of moderate length, number " << i
                    << "\", // note\n";
        }
        // Each generated entry ends in a comma, so these fixed ones come last to close the object
        // without a trailing one.
        out << "  \"Years\": [\"year\", \"years\"], \"Months\": [\"month\", \"months\"],\n"
               "  \"MonthsShort\": "
               "[\"Jan\",\"Feb\",\"Mar\",\"Apr\",\"May\",\"Jun\",\"Jul\",\"Aug\",\"Sep\",\"Oct\","
               "\"Nov\",\"Dec\"],\n  \"ItemsTitles\": {\"Food1\": \"Bread\"}\n}\n";
    }
    return root;
}

class FakeApplication : public QethGames::System::IApplication
{
public:
    FakeApplication() : IApplication("bench.velmora", "1.0", "en", "US") {}
    std::string_view GetPreferredLanguage(const std::vector<std::string_view>& supported) override
    {
        // Takes the first supported language whatever it is; front() requires the list not to be
        // empty.
        return supported.front();
    }
    void HandleBackAction() override {}
};

void BM_LoadLanguage(benchmark::State& state)
{
    const std::string root = MakeBundle();
    platform::filesystem::setResourceRoot(root);
    // Dropped after the root changes, so that the next use starts from the new root with nothing
    // kept from an earlier one.
    kiln::FileUtils::destroyInstance();
    auto settings = std::make_shared<Velmora::SettingsContext>();
    auto application = std::make_shared<FakeApplication>();
    for (auto _ : state)
    {
        // Built and destroyed in each iteration, so the time covers both; the settings and the
        // application are made once, outside it.
        Velmora::TextContext context(settings, application);
        benchmark::DoNotOptimize(context.GetLocalization()->GetMemberCount());
    }
    kiln::FileUtils::destroyInstance();
    platform::filesystem::setResourceRoot("");
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadLanguage)->Unit(benchmark::kMillisecond);
} // namespace
