// The framework's layout loader on a 1,001-node layout: the plain engine loader on the file's bytes, the
// same file through a NodeLoader with the game's factories for "Layout" and "Button" and handlers named on
// every leaf (each attaches a component that loads and lays out), and the load and layout passes over
// the loaded tree. The engine loader runs first: the first NodeLoader of the process replaces the engine's
// readers with the framework's.
#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/framework/PassCounter.h"
#include "bench/support/DirectorFixture.h"
#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Data.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"

namespace
{

using kilnstudio::testing::LayoutBuilder;
using QethGames::KilnStudio::NodeLoader;
namespace schema = kilnstudio::schema;

// The root, 40 panels and 40 × 24 leaves: 1 + 40 + 960. It must follow the loops in
// thousandNodeLayout, since the reported rate is computed from it and not from the loaded tree.
constexpr double NODES = 1001.0;

// T's standard creation: allocate, construct, init, autorelease; null when init fails.
template <class T> T* Created()
{
    auto* made = new T();
    // init runs before autorelease so that a failed object can be deleted on the spot; once in the
    // pool, it would be released again after the delete.
    if (!made->init())
    {
        delete made;
        return nullptr;
    }
    made->autorelease();
    return made;
}

// Adds nothing to the engine's layout but a create() that makes the derived type, which
// RegisterFactory puts behind the name "Layout". GameButton does the same for "Button".
class GameLayout : public kiln::ui::Layout
{
public:
    static GameLayout* create() { return Created<GameLayout>(); }
};

class GameButton : public kiln::ui::Button
{
public:
    static GameButton* create() { return Created<GameButton>(); }
};

// A root node, 40 panels, and in each 12 plain nodes naming two handlers and 12 buttons naming one.
std::vector<std::uint8_t> thousandNodeLayout()
{
    LayoutBuilder b;
    std::vector<flatbuffers::Offset<schema::NodeTree>> panels;
    // A flatbuffer is written from the bottom up: a parent stores offsets of children already in
    // the buffer. So the leaves are finished before their panel, and the panels before the root.
    for (int p = 0; p < 40; ++p)
    {
        std::vector<flatbuffers::Offset<schema::NodeTree>> leaves;
        for (int l = 0; l < 12; ++l)
        {
            LayoutBuilder::Common node;
            node.name = "cell";
            node.x = static_cast<float>(l * 20);
            node.width = 20.f;
            node.height = 20.f;
            // Handlers are separated by semicolons, with the argument in parentheses: the fourth
            // cell carries "Count; Tag(3)", and the Tag handler receives "3".
            node.userData = "Count; Tag(" + std::to_string(l) + ")";
            leaves.push_back(b.plain(node));

            LayoutBuilder::Common button;
            button.name = "buy";
            button.width = 200.f;
            button.height = 80.f;
            button.userData = "Count";
            schema::ButtonOptionBuilder option(b.fbb);
            auto common = b.common(button);
            option.add_nodeOptions(common);
            leaves.push_back(b.node("Button", option.Finish()));
        }
        LayoutBuilder::Common panel;
        panel.name = "panel";
        panel.width = 1242.f;
        panel.height = 60.f;
        panels.push_back(b.node("Layout", schema::CreateLayoutOption(b.fbb, b.common(panel)), leaves));
    }
    LayoutBuilder::Common root;
    root.name = "screen";
    root.width = 1242.f;
    root.height = 2688.f;
    // The root is counted as well, so the loaded tree carries 961 counters: this one and one on
    // each of the 960 leaves. The panels name no handler.
    root.userData = "Count";
    return b.finish(b.plain(root, panels));
}

struct Stage
{
    // The director is set up before anything else, as the file utilities and both loaders run on
    // top of it. The layout is written to disk and read back, so the plain loader gets the very
    // bytes NodeLoader finds under the path.
    Stage()
    {
        velmora::bench::setUpRecordingDirector();
        path = (std::filesystem::temp_directory_path() / "node_loader_bench.ksb").string();
        (void)kilnstudio::testing::writeFile(path, thousandNodeLayout());
        document = kiln::FileUtils::getInstance()->getDataFromFile(path);
    }
    std::string path;
    kiln::Data document;
};

// A function-local static: the first caller pays for the director and the file, and later
// benchmarks share them. Callers fetch it before their timed loop to keep that cost out.
Stage& stage()
{
    static Stage instance;
    return instance;
}

// Made on first use, after the engine loader's benchmark.
NodeLoader& gameLoader()
{
    // Held through a pointer, so no destructor runs for it at exit, when engine singletons may
    // already be gone. The lambda runs on the first call only.
    static NodeLoader* loader = []
    {
        auto* made = new NodeLoader();
        // The names must match the class names thousandNodeLayout writes into its nodes, or these
        // factories would not be picked.
        made->RegisterFactory<GameLayout>("Layout");
        made->RegisterFactory<GameButton>("Button");
        made->RegisterHandler("Count", [](kiln::Node* node, std::string_view, std::string_view)
                              { node->addComponent(velmora::bench::PassCounter::create()); });
        made->RegisterHandler("Tag",
                              [](kiln::Node* node, std::string_view, std::string_view argument)
                              {
                                  // from_chars leaves the value untouched when it finds no number
                                  // or one too large for an int, so the 0 set here is what
                                  // remains. "7" gives 7, and "7x" gives 7 too, as it stops at the
                                  // first non-digit.
                                  int tag = 0;
                                  (void)std::from_chars(argument.data(), argument.data() + argument.size(),
                                                        tag); // 0 unless a number
                                  node->setTag(tag);
                              });
        return made;
    }();
    return *loader;
}

void drainPool()
{
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
}

void reportNodes(benchmark::State& state)
{
    // The library multiplies the count by the iterations and divides by the time: at 2 ms per
    // iteration, 1,001 nodes give 500,500 nodes/s.
    state.counters["nodes/s"] = benchmark::Counter(NODES, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_StudioLoaderPlain1000Nodes(benchmark::State& state)
{
    const kiln::Data& document = stage().document;
    for (auto _ : state)
    {
        kiln::RefPtr<kiln::Node> root(kiln::StudioLoader::createNode(document));
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        // Both steps are needed to free the tree: this drops the benchmark's reference, and
        // draining drops the one left by autorelease. The clock is stopped meanwhile, so only
        // creation counts, and trees do not pile up across iterations.
        root = nullptr;
        drainPool();
        state.ResumeTiming();
    }
    reportNodes(state);
}
// Benchmarks run in the order they are registered, so this one has to stay above those that call
// gameLoader().
BENCHMARK(BM_StudioLoaderPlain1000Nodes)->Unit(benchmark::kMillisecond);

void BM_NodeLoaderLoad1000Nodes(benchmark::State& state)
{
    // Load is given the path, where the plain benchmark hands over bytes already in memory;
    // getting from path to document is part of this figure.
    const std::string& path = stage().path;
    // Fetched ahead of the loop so that registering the factories and handlers is not timed.
    NodeLoader& loader = gameLoader();
    for (auto _ : state)
    {
        kiln::RefPtr<kiln::Node> root(loader.Load(path));
        if (root == nullptr)
        {
            state.SkipWithError("the layout did not load");
            return;
        }
        state.PauseTiming();
        root = nullptr;
        drainPool();
        state.ResumeTiming();
    }
    reportNodes(state);
}
BENCHMARK(BM_NodeLoaderLoad1000Nodes)->Unit(benchmark::kMillisecond);

kiln::RefPtr<kiln::Node> loadedTree()
{
    // The size passed equals the root's own in the layout, 1242 × 2688. The RefPtr takes its
    // reference before the pool is drained, which leaves it the root's owner.
    kiln::RefPtr<kiln::Node> root(gameLoader().Create(stage().path, kiln::Vec2(1242.f, 2688.f)));
    drainPool();
    return root;
}

// Loading happens once, before the clock starts; the rate here is nodes walked per second, not
// nodes created.
void BM_NodeLoaderTreeLoadPass(benchmark::State& state)
{
    kiln::RefPtr<kiln::Node> root = loadedTree();
    for (auto _ : state)
        QethGames::Kiln::RunLoadPass(root.get());
    reportNodes(state);
}
BENCHMARK(BM_NodeLoaderTreeLoadPass)->Unit(benchmark::kMicrosecond);

// Walks the same kind of tree for its layout components, among them the 961 counters the "Count"
// handler attached.
void BM_NodeLoaderTreeLayoutPass(benchmark::State& state)
{
    kiln::RefPtr<kiln::Node> root = loadedTree();
    for (auto _ : state)
        QethGames::Kiln::RunLayoutPass(root.get());
    reportNodes(state);
}
BENCHMARK(BM_NodeLoaderTreeLayoutPass)->Unit(benchmark::kMicrosecond);

} // namespace
