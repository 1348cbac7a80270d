// One 1,001-node layout (40 groups of 24 sprites showing sheet frames, under one root) loaded from its
// JSON text against its ".ksb" form, both from memory: parsing and typed reads against reading the
// tables in place, with the same node creation behind both.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/DirectorFixture.h"
#include "engine/2d/Node.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/TextureCache.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"

namespace
{

using kilnstudio::testing::LayoutBuilder;
namespace schema = kilnstudio::schema;

const std::filesystem::path FIXTURES = VELMORA_STUDIO_FIXTURES;
constexpr int GROUPS = 40;
constexpr int SPRITES = 24;
// 1 + 40 * (1 + 24) = 1,001, derived from the constants that both builders loop over, so a changed
// count carries through to the rate.
constexpr double NODES = 1.0 + GROUPS * (1.0 + SPRITES);

// The sprite's place in its group.
float spriteX(int index)
{
    // Both builders take the place from here, so that the two documents agree. The result is a
    // whole number, 230 for the last sprite, so the JSON side's cast to int drops nothing.
    return static_cast<float>(index * 10);
}

std::vector<std::uint8_t> binaryLayout()
{
    LayoutBuilder b;
    std::vector<flatbuffers::Offset<schema::NodeTree>> groups;
    for (int g = 0; g < GROUPS; ++g)
    {
        std::vector<flatbuffers::Offset<schema::NodeTree>> sprites;
        for (int s = 0; s < SPRITES; ++s)
        {
            LayoutBuilder::Common sprite;
            sprite.x = spriteX(s);
            sprite.y = 4.f;
            sprite.tag = s;
            // Runs through the whole layout, from 0 to 39 * 24 + 23 = 959, while the tag starts
            // again at 0 in each group.
            sprite.actionTag = g * SPRITES + s;
            sprite.anchorX = 0.5f;
            sprite.anchorY = 0.5f;
            auto common = b.common(sprite);
            auto frame = b.resource(s % 2 == 0 ? "dot" : "square", 1);
            sprites.push_back(b.node("Sprite", schema::CreateSpriteOption(b.fbb, common, frame)));
        }
        LayoutBuilder::Common group;
        group.y = static_cast<float>(g * 20);
        group.tag = g;
        groups.push_back(b.plain(group, sprites));
    }
    LayoutBuilder::Common root;
    root.width = 1242.f;
    root.height = 2688.f;
    return b.finish(b.plain(root, groups), {(FIXTURES / "sheet.plist").string()});
}

// Writes the groups and sprites of binaryLayout by hand, so a change to one has to be made in the
// other, or the two benchmarks load different trees. Its texture lists are empty: the frames have
// to be in the cache before this text is loaded.
std::string jsonLayout()
{
    std::string text =
        R"({"kilnVersion":"3.x","textures":[],"texturesPng":[],"nodeTree":{"classname":"Node",)"
        R"("options":{"width":1242,"height":2688,"anchorPointX":0,"anchorPointY":0,"visible":true},)"
        R"("children":[)";
    for (int g = 0; g < GROUPS; ++g)
    {
        // The comma goes before each group but the first, as JSON allows none after the last.
        text += std::string(g == 0 ? "" : ",") + R"({"classname":"Node","options":{"y":)" +
                std::to_string(g * 20) + R"(,"tag":)" + std::to_string(g) +
                R"(,"anchorPointX":0,"anchorPointY":0,"visible":true},"children":[)";
        for (int s = 0; s < SPRITES; ++s)
        {
            text += std::string(s == 0 ? "" : ",") + R"({"classname":"Sprite","options":{"fileName":")" +
                    (s % 2 == 0 ? "dot" : "square") + R"(","x":)" +
                    std::to_string(static_cast<int>(spriteX(s))) + R"(,"y":4,"tag":)" + std::to_string(s) +
                    R"(,"actionTag":)" + std::to_string(g * SPRITES + s) + R"(,"visible":true}})";
        }
        // Closes the group's children and the group; the "]}}" at the end closes the root's
        // children, the root and the document.
        text += "]}";
    }
    return text + "]}}";
}

struct Stage
{
    Stage()
    {
        velmora::bench::setUpRecordingDirector();
        const std::vector<std::uint8_t> bytes = binaryLayout();
        binary.resize(static_cast<long long>(bytes.size()));
        std::memcpy(binary.getBytes(), bytes.data(), bytes.size());
        json = jsonLayout();
        // Both forms find the frames in the cache: the binary document's sheet loads them once, its
        // texture taken from the texture cache.
        (void)kiln::Director::getInstance()->getTextureCache()->addImage((FIXTURES / "ball.png").string());
        kiln::RefPtr<kiln::Node> warm(kiln::StudioLoader::createNode(binary));
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        // The sprites ask for their frames by name, and run checks the number of groups only, so
        // this log line is what tells of a sheet that was not found.
        if (!kiln::SpriteFrameCache::getInstance()->hasFrame("dot"))
            kiln::log(kiln::LogLevel::error,
                      "BENCH: the sheet's frames are missing: the sprites show no frame");
    }
    kiln::Data binary;
    std::string json;
};

Stage& stage()
{
    static Stage instance;
    return instance;
}

template <typename Load> void run(benchmark::State& state, std::size_t documentBytes, Load&& load)
{
    for (auto _ : state)
    {
        kiln::RefPtr<kiln::Node> root(load());
        if (root == nullptr || root->getChildrenCount() != GROUPS)
            state.SkipWithError("the layout gave no tree");
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root = nullptr;
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    // The library multiplies the count by the iterations and divides by the time: 2 ms a load
    // gives 500,500 nodes a second.
    state.counters["nodes/s"] = benchmark::Counter(NODES, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["doc_bytes"] = static_cast<double>(documentBytes);
}

void BM_LayoutFromBinary(benchmark::State& state)
{
    // The first call of stage(), here or in the JSON benchmark, builds both documents and fills
    // the cache before run enters its loop, so the set-up is in neither time.
    const kiln::Data& binary = stage().binary;
    run(state, static_cast<std::size_t>(binary.getSize()),
        [&] { return kiln::StudioLoader::createNode(binary); });
}
BENCHMARK(BM_LayoutFromBinary)->Unit(benchmark::kMillisecond);

void BM_LayoutFromJson(benchmark::State& state)
{
    const std::string& json = stage().json;
    // The text is parsed anew in each iteration, so parsing is part of the time, as the comparison
    // needs.
    run(state, json.size(), [&] { return kiln::StudioLoader::getInstance()->buildFromJsonText(json); });
}
BENCHMARK(BM_LayoutFromJson)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
