// The scene graph under load: 1,000 targets running four actions each through the action manager, and
// a sprite sheet of 2,000 frames loaded through the frame cache, with its property-list read beside a
// plain pugixml parse of the same bytes.
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Node.h"
#include "engine/2d/PropertyActions.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Data.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SAXParser.h"
#include "engine/renderer/Texture2D.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace kiln;

// No frame loop runs in these benchmarks to empty the autorelease pool, so they call this
// themselves wherever pooled objects have to go.
void drainPool()
{
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// ---- Actions ------------------------------------------------------------------------------------------

void BM_ActionManagerStep(benchmark::State& state)
{
    // The empty handler is installed before the director is first fetched, so a call to it does
    // nothing to the benchmark process.
    Director::setExitHandler([](int) {});
    Director* director = Director::getInstance();
    ActionManager* manager = director->getActionManager();
    constexpr int kTargets = 1000;
    std::vector<RefPtr<Node>> targets;
    targets.reserve(kTargets);
    for (int i = 0; i < kTargets; ++i)
    {
        // The reference kept here, later moved into targets, holds the node once the pool has
        // dropped its own.
        RefPtr<Node> node(Node::create());
        // Four actions a target: endless so that every step does the same work.
        manager->addAction(RepeatForever::create(RotateBy::create(2.0f, 360.0f)), node.get(), false);
        // The two moves cancel out over a two-second cycle, so the position stays within 50 units
        // however many steps are run.
        manager->addAction(RepeatForever::create(Sequence::create(MoveBy::create(1.0f, Vec2(50, 0)),
                                                                  MoveBy::create(1.0f, Vec2(-50, 0)))),
                           node.get(), false);
        // The scale goes to 2 and back to 1 in one second. Both are absolute targets, so no error
        // builds up from cycle to cycle.
        manager->addAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 2.0f), ScaleTo::create(0.5f, 1.0f))),
            node.get(), false);
        // This cycle lasts 1.5 seconds, so the sequences do not all reach their ends on the same
        // step.
        manager->addAction(
            RepeatForever::create(Sequence::create(FadeTo::create(0.75f, 0), FadeTo::create(0.75f, 255))),
            node.get(), false);
        targets.push_back(std::move(node));
    }
    // Drops the references left by the create calls before timing starts. The nodes survive
    // because targets still holds them.
    drainPool();
    for (auto _ : state)
        manager->update(1.0f / 60.0f);
    // With 1,000 targets, 100 iterations count as 400,000 action steps, which the rate flag
    // divides by the elapsed time.
    state.counters["actions"] = benchmark::Counter(4.0 * kTargets * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    // Actions go first, then the nodes, then whatever is still pooled, all while the director that
    // supplied the manager exists. The manager pointer must not be used after destroyInstance.
    manager->removeAllActions();
    targets.clear();
    drainPool();
    Director::destroyInstance();
    // Releases anything that was put into the pool while the director was torn down.
    drainPool();
}
BENCHMARK(BM_ActionManagerStep)->Unit(benchmark::kMicrosecond);

// ---- Sprite sheets ------------------------------------------------------------------------------------

// A format-3 sheet of `count` frames of 32 x 32 pixels on a 2048 x 2048 texture, every tenth rotated.
std::string makeSheet(int count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (int i = 0; i < count; ++i)
    {
        // Sixty-four cells of 32 pixels fill a 2048-pixel row. Frame 65 lands at x 32, y 32, and
        // frame 1999 at x 480, y 992. Beyond 4,096 frames the cells would run off the bottom of
        // the texture.
        const std::string x = std::to_string(i % 64 * 32);
        const std::string y = std::to_string(i / 64 * 32);
        text += "        <key>frame_" + std::to_string(i) + ".png</key>\n        <dict>\n";
        text += "            <key>aliases</key>\n            <array/>\n";
        text += "            <key>spriteOffset</key>\n            <string>{0,0}</string>\n";
        text += "            <key>spriteSize</key>\n            <string>{32,32}</string>\n";
        text += "            <key>spriteSourceSize</key>\n            <string>{32,32}</string>\n";
        text += "            <key>textureRect</key>\n            <string>{{" + x + "," + y +
                "},{32,32}}</string>\n";
        // The std::string is needed because two C strings cannot be joined with +. Frames 0, 10,
        // 20 and so on are rotated, 200 out of 2,000.
        text += std::string("            <key>textureRotated</key>\n            ") +
                (i % 10 == 0 ? "<true/>" : "<false/>") + "\n        </dict>\n";
    }
    text += "    </dict>\n    <key>metadata</key>\n    <dict>\n"
            "        <key>format</key>\n        <integer>3</integer>\n"
            "        <key>size</key>\n        <string>{2048,2048}</string>\n"
            "        <key>textureFileName</key>\n        <string>sheet.png</string>\n"
            "    </dict>\n</dict>\n</plist>\n";
    return text;
}

const std::string& sheetBytes()
{
    // Built on the first call and then shared, so the sheet benchmarks all work on identical
    // bytes. Each of them calls this before its loop, which keeps the building out of the timing.
    static const std::string bytes = makeSheet(2000);
    return bytes;
}

void BM_SheetLoad2000Frames(benchmark::State& state)
{
    Director::setExitHandler([](int) {});
    (void)Director::getInstance();
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    // The size_t operand makes the whole product a size_t; it comes to 16,777,216 zeroed bytes,
    // four for each pixel.
    const std::vector<std::uint8_t> pixels(std::size_t{2048} * 2048 * 4);
    (void)texture->initWithData(pixels.data(), pixels.size(), backend::PixelFormat::RGBA8,
                                backend::PixelFormat::RGBA8, 2048, 2048,
                                false); // the frames need only its size
    const std::string& bytes = sheetBytes();
    Data content;
    // resize returns the start of the storage, which the copy then fills with the sheet.
    std::copy(bytes.begin(), bytes.end(), content.resize(static_cast<long long>(bytes.size())));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (auto _ : state)
    {
        cache->addSpriteFramesWithFileContent(content, texture.get());
        // Only the load above is timed. The check and the clean-up run with the clock stopped.
        state.PauseTiming();
        // The count has to be read before clear empties the cache.
        if (cache->getFrameCount() != 2000)
            state.SkipWithError("the sheet did not give 2000 frames");
        // Emptying the cache makes the next pass load all the frames again instead of finding them
        // there.
        cache->clear();
        drainPool();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    // The frame cache is destroyed before the director, with the pool drained after each so that
    // nothing pending carries over into the next benchmark.
    SpriteFrameCache::destroyInstance();
    drainPool();
    Director::destroyInstance();
    drainPool();
}
BENCHMARK(BM_SheetLoad2000Frames)->Unit(benchmark::kMillisecond);

void BM_SheetPlistRead(benchmark::State& state)
{
    const std::string& bytes = sheetBytes();
    FileUtils* files = FileUtils::getInstance();
    for (auto _ : state)
    {
        // The map is local to the pass, so the time includes freeing the whole tree of values as
        // well as building it.
        ValueMap map = files->readValueMapFromData(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(map);
    }
    // Throughput is given over the same sheet size here and in the two parser benchmarks below, so
    // the three figures compare directly.
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(bytes.size()));
}
BENCHMARK(BM_SheetPlistRead)->Unit(benchmark::kMicrosecond);

void BM_SheetPugixmlParse(benchmark::State& state)
{
    const std::string& bytes = sheetBytes();
    for (auto _ : state)
    {
        // A new document each pass puts its allocation and release into the time. load_buffer
        // parses a private copy, so the shared bytes stay unchanged for the other benchmarks.
        pugi::xml_document xml;
        benchmark::DoNotOptimize(xml.load_buffer(bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(bytes.size()));
}
BENCHMARK(BM_SheetPugixmlParse)->Unit(benchmark::kMicrosecond);

// The event parser alone over a copy of the sheet, with a delegator that ignores every event.
void BM_SheetSaxParse(benchmark::State& state)
{
    // Empty overrides leave the parser's own work and the cost of the callbacks as all that is
    // measured.
    struct Ignore : SAXDelegator
    {
        void startElement(void*, const char*, const char**) override {}
        void endElement(void*, const char*) override {}
        void characters(void*, const char*, std::size_t) override {}
    } ignore;
    const std::string& bytes = sheetBytes();
    // One parser and one delegator serve every pass, so setting them up is not timed.
    SAXParser parser;
    parser.setDelegator(&ignore);
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.parseBuffer(bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(bytes.size()));
}
BENCHMARK(BM_SheetSaxParse)->Unit(benchmark::kMicrosecond);

} // namespace
