// Loading a 1,000-node mixed layout (panels, list views of rows holding an image, a text and a button):
// the first load of the process, then repeated loads, and as many plain nodes for the loader's own share;
// allocations per node are reported as counters. The widgets' labels render their text with FreeType as
// they are made, which is most of a mixed load.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"
#include "bench/support/DirectorFixture.h"
#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLView.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"

namespace
{

using kilnstudio::testing::LayoutBuilder;
namespace schema = kilnstudio::schema;

const std::string IMAGE =
    (std::filesystem::path(__FILE__).parent_path() / "../../tests/extensions/kilnstudio/fixtures/panel.png")
        .string();

// Returns one Layout of four nodes: the panel and its image, text and button. The children are
// written first, since a FlatBuffers table can only point at what is already in the buffer.
flatbuffers::Offset<schema::NodeTree> row(LayoutBuilder& b, int index)
{
    LayoutBuilder::Common image;
    image.name = "icon";
    image.width = 80.f;
    image.height = 80.f;
    auto imageNode =
        b.node("ImageView", schema::CreateImageViewOption(b.fbb, b.common(image), b.resource(IMAGE)));

    LayoutBuilder::Common label;
    label.name = "label";
    label.x = 100.f;
    auto textNode = b.text(label, "Row " + std::to_string(index), 28);

    LayoutBuilder::Common button;
    button.name = "buy";
    button.x = 900.f;
    button.width = 200.f;
    button.height = 80.f;
    button.callBackType = "Click";
    button.callBackName = "onBuy";
    // The options, title and picture are finished before the ButtonOptionBuilder opens:
    // FlatBuffers cannot write a string or another table while a table is open.
    auto buttonCommon = b.common(button);
    auto title = b.fbb.CreateString("Buy");
    auto normal = b.resource(IMAGE);
    schema::ButtonOptionBuilder buttonOption(b.fbb);
    buttonOption.add_nodeOptions(buttonCommon);
    buttonOption.add_normalFileData(normal);
    buttonOption.add_buttonText(title);
    buttonOption.add_fontSize(24);
    auto buttonNode = b.node("Button", buttonOption.Finish());

    LayoutBuilder::Common panel;
    panel.name = "row";
    panel.width = 1242.f;
    panel.height = 100.f;
    return b.node("Layout", schema::CreateLayoutOption(b.fbb, b.common(panel)),
                  {imageNode, textNode, buttonNode});
}

// 1 root + 40 sections of a list view with 6 rows of 4 nodes: 1,001 nodes.
std::vector<std::uint8_t> mixedLayout()
{
    LayoutBuilder b;
    std::vector<flatbuffers::Offset<schema::NodeTree>> sections;
    for (int s = 0; s < 40; ++s)
    {
        std::vector<flatbuffers::Offset<schema::NodeTree>> rows;
        // Rows are numbered through the whole layout, so that no two labels show the same text:
        // section 0 starts at "Row 0" and section 39 ends at 39 * 6 + 5, "Row 239".
        for (int r = 0; r < 6; ++r)
            rows.push_back(row(b, s * 6 + r));
        LayoutBuilder::Common list;
        list.name = "list";
        list.width = 1242.f;
        list.height = 600.f;
        auto common = b.common(list);
        auto vertical = b.fbb.CreateString("Vertical");
        auto empty = b.fbb.CreateString("");
        schema::ListViewOptionBuilder option(b.fbb);
        option.add_nodeOptions(common);
        option.add_directionType(vertical);
        option.add_horizontalType(empty);
        option.add_verticalType(empty);
        sections.push_back(b.node("ListView", option.Finish(), rows));
    }
    LayoutBuilder::Common root;
    root.name = "screen";
    root.width = 1242.f;
    root.height = 2688.f;
    return b.finish(b.node("Layout", schema::CreateLayoutOption(b.fbb, b.common(root)), sections));
}

// The same count of plain nodes: what the loader and the common options cost without the widgets.
std::vector<std::uint8_t> plainLayout()
{
    // The count is 1 + 40 * (1 + 24) = 1,001: the 24 leaves of a section stand for the 6 rows of 4
    // nodes in the mixed layout, so NODES holds for both documents.
    LayoutBuilder b;
    std::vector<flatbuffers::Offset<schema::NodeTree>> sections;
    for (int s = 0; s < 40; ++s)
    {
        std::vector<flatbuffers::Offset<schema::NodeTree>> rows;
        for (int r = 0; r < 24; ++r)
        {
            LayoutBuilder::Common node;
            node.name = "node";
            node.x = static_cast<float>(r);
            node.userData = "Fit(parent)";
            rows.push_back(b.plain(node));
        }
        sections.push_back(b.plain({}, rows));
    }
    return b.finish(b.plain({}, sections));
}

// A double, so that the divisions in load keep their fractions. It is written out and not derived:
// changing a loop in either layout means changing it here too, or both counters go wrong.
constexpr double NODES = 1001.0;

// Copies the bytes, so the vector may be a temporary, as it is in Stage. The resize has to come
// first, as memcpy writes straight into the storage it makes.
kiln::Data toEngineData(const std::vector<std::uint8_t>& bytes)
{
    kiln::Data data;
    data.resize(static_cast<long long>(bytes.size()));
    std::memcpy(data.getBytes(), bytes.data(), bytes.size());
    return data;
}

struct Stage
{
    Stage()
    {
        velmora::bench::setUpRecordingDirector();
        document = toEngineData(mixedLayout());
        plain = toEngineData(plainLayout());
    }
    kiln::Data document;
    kiln::Data plain;
};

// Built on the first call and kept: the library may call a benchmark function several times while
// it looks for an iteration count, and the documents are not built again for each.
Stage& stage()
{
    static Stage instance;
    return instance;
}

void load(benchmark::State& state, const kiln::Data& document)
{
    long long allocations = 0;
    for (auto _ : state)
    {
        // The count is read on both sides of the load and before the pause, so that anything
        // allocated while the tree is taken down stays out of the sum.
        const long long before = CountedAllocations();
        kiln::RefPtr<kiln::Node> root(kiln::StudioLoader::createNode(document));
        allocations += CountedAllocations() - before;
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        root = nullptr;
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    // Divided by nodes and by loads: 30,030 allocations over 3 loads give 30,030 / 1,001 / 3 = 10
    // a node.
    state.counters["allocs/node"] = benchmark::Counter(static_cast<double>(allocations) / NODES /
                                                       static_cast<double>(state.iterations()));
    state.counters["nodes/s"] = benchmark::Counter(NODES, benchmark::Counter::kIsIterationInvariantRate);
}

// Registered first: the process's first load (readers, textures and fonts made on the way).
void BM_StudioLoaderFirstLoad(benchmark::State& state)
{
    load(state, stage().document);
}
// Held to one iteration: a second would find the textures and fonts made, and the average would
// hide the cost of the first.
BENCHMARK(BM_StudioLoaderFirstLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StudioLoaderRepeatedLoad(benchmark::State& state)
{
    load(state, stage().document);
}
BENCHMARK(BM_StudioLoaderRepeatedLoad)->Unit(benchmark::kMillisecond);

void BM_StudioLoaderPlainNodes(benchmark::State& state)
{
    load(state, stage().plain);
}
BENCHMARK(BM_StudioLoaderPlainNodes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
