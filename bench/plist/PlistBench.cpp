// Property-list reading against a plain pugixml parse of the same bytes, and writing, over a generated
// save-like document of about 1 MB.
#include "engine/platform/FileUtils.h"
#include "engine/platform/SAXParser.h"
#include "platform/filesystem/Bundle.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace
{
// Values come only from the indices, so the same game count gives the same data on each run. Every
// game also carries eight nested businesses, which puts dictionaries inside arrays inside
// dictionaries.
kiln::ValueMap makeSaveDocument(std::size_t games)
{
    kiln::ValueVector list;
    for (std::size_t g = 0; g < games; ++g)
    {
        kiln::ValueMap game;
        // Multiplied as long long because the product outgrows 32 bits at game 2148
        // (2,148,006,444).
        game["Coins"] = kiln::Value(static_cast<long long>(g) * 1000003LL);
        game["Level"] = kiln::Value(static_cast<int>(g % 100));
        game["Rate"] = kiln::Value(0.1 * static_cast<double>(g));
        game["Premium"] = kiln::Value(g % 2 == 0);
        // The ampersand cannot stand bare in XML text, so each name also exercises entity
        // handling.
        game["Name"] = kiln::Value("Player " + std::to_string(g) + " & friends");
        kiln::ValueVector businesses;
        for (int b = 0; b < 8; ++b)
        {
            kiln::ValueMap business;
            business["Id"] = kiln::Value(b);
            business["Income"] = kiln::Value(1.5 * b);
            business["Bought"] = kiln::Value(b % 3 == 0);
            businesses.emplace_back(std::move(business));
        }
        game["Businesses"] = kiln::Value(std::move(businesses));
        list.emplace_back(std::move(game));
    }
    kiln::ValueMap save;
    save["Games"] = kiln::Value(std::move(list));
    save["Defaults"] = kiln::Value(kiln::ValueMap{{"Sound", kiln::Value(true)}});
    return save;
}

// Holds one document in two forms: the map that was written and the bytes read back from disk.
// Owns its temporary folder.
struct Document
{
    std::string folder;
    std::string path;
    std::string bytes;
    kiln::ValueMap map;

    Document()
    {
        // mkdtemp fills in the X characters in place, so the pattern must be a writable string. If
        // it fails, the shared /tmp is used instead.
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string("/tmp");
        platform::filesystem::setDocumentsDirectory(folder);
        path = folder + "/Save";
        // Grow the document until it reaches about 1 MB.
        std::size_t games = 400;
        for (;;)
        {
            map = makeSaveDocument(games);
            if (!kiln::FileUtils::getInstance()->writeToFile(map, path))
                throw std::runtime_error("the benchmark cannot write " + path);
            bytes = kiln::FileUtils::getInstance()->getStringFromFile(path);
            // The second test ends the growth past 100000 games even if the size was not reached.
            if (bytes.size() >= 1000000 || games > 100000)
                break;
            // Scales the count by target over actual size: 400 games in 500000 bytes give 799 + 1
            // = 800. The divisor's 1 rules out division by zero; the last 1 makes up for
            // truncation, so the count rises on every pass.
            games = games * 1000000 / (bytes.size() + 1) + 1;
        }
    }
    ~Document()
    {
        std::error_code error;
        // The fallback folder is not ours to delete. The error code overload keeps a failed
        // removal from throwing out of the destructor.
        if (folder != "/tmp")
            std::filesystem::remove_all(folder, error);
    }
};

// Built on the first call, which each benchmark makes before its timed loop, so generating the
// document is not measured.
Document& document()
{
    static Document instance;
    return instance;
}

void BM_ReadPlist(benchmark::State& state)
{
    const Document& doc = document();
    kiln::FileUtils* files = kiln::FileUtils::getInstance();
    for (auto _ : state)
    {
        // Declared inside the loop, so building and freeing the whole map are both timed.
        kiln::ValueMap map = files->readValueMapFromData(doc.bytes.data(), doc.bytes.size());
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(doc.bytes.size()));
    state.counters["bytes"] = static_cast<double>(doc.bytes.size());
}
BENCHMARK(BM_ReadPlist)->Unit(benchmark::kMillisecond);

void BM_PugixmlParseOnly(benchmark::State& state)
{
    const Document& doc = document();
    for (auto _ : state)
    {
        // A new tree each time; load_buffer parses a private copy, leaving the shared bytes intact
        // for the next iteration.
        pugi::xml_document xml;
        benchmark::DoNotOptimize(xml.load_buffer(doc.bytes.data(), doc.bytes.size()));
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(doc.bytes.size()));
}
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMillisecond);

// The event parser alone, with a delegator that ignores every event.
void BM_SaxParseOnly(benchmark::State& state)
{
    // Declared before the parser, which is handed its address, so it outlives the parser.
    struct Ignore : kiln::SAXDelegator
    {
        void startElement(void*, const char*, const char**) override {}
        void endElement(void*, const char*) override {}
        void characters(void*, const char*, std::size_t) override {}
    } ignore;
    const Document& doc = document();
    kiln::SAXParser parser;
    parser.setDelegator(&ignore);
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.parseBuffer(doc.bytes.data(), doc.bytes.size()));
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(doc.bytes.size()));
}
BENCHMARK(BM_SaxParseOnly)->Unit(benchmark::kMillisecond);

// Overwrites the same file with the same map, so the size of the bytes read at setup serves as the
// amount written per iteration. File system time is included.
void BM_WritePlist(benchmark::State& state)
{
    const Document& doc = document();
    kiln::FileUtils* files = kiln::FileUtils::getInstance();
    for (auto _ : state)
        benchmark::DoNotOptimize(files->writeToFile(doc.map, doc.path));
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(doc.bytes.size()));
}
BENCHMARK(BM_WritePlist)->Unit(benchmark::kMillisecond);

} // namespace
