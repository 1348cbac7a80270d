// Spine skeletons: 100 fixture spinners animated and drawn per frame, and one generated skeleton of 100
// slots (weighted meshes, regions, four clipping attachments) drawn per frame with its heap allocations
// counted once warm. The recording device makes the buffers and draws no pixels: the figures are the
// CPU's.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/skeletal/SkeletalBenchSupport.h"
#include "bench/support/CountingAllocator.h"
#include "extensions/spine/KilnSpine.h"
#include "extensions/spine/SkeletonAnimation.h"
#include "extensions/spine/SkeletonBatch.h"
#include "extensions/spine/SkeletonTwoColorBatch.h"

namespace
{

using velmora::bench::SkeletalStage;

constexpr const char* kSource = "bench/skeletal/SpineBench";

// The fixture atlas with its texture, an attachment loader over it and skeleton data read with them.
class SpineData
{
public:
    // Each step takes a pointer to the one before: the atlas gets &_textures, the loader gets the
    // atlas. The members must stay declared in that order, since initialisation follows
    // declaration, not this list.
    SpineData()
        : _atlas(spine::makeOwned<spine::Atlas>(
              kSource, __LINE__, spine::String(velmora::bench::spineFixture("spinner.atlas")), &_textures)),
          _loader(spine::makeOwned<spine::KilnAtlasAttachmentLoader>(kSource, __LINE__, _atlas.get()))
    {
    }
    // Explicit resets, because `data` is declared first and would otherwise be destroyed last,
    // after the loader and atlas it was read with.
    ~SpineData()
    {
        data.reset();
        _loader.reset();
        _atlas.reset();
    }
    SpineData(const SpineData&) = delete;
    SpineData& operator=(const SpineData&) = delete;

    // The reader lives for this call only and borrows the loader; the result is kept in `data`,
    // replacing what was there. False means the result was null.
    bool readBinary(const std::string& path)
    {
        spine::SkeletonBinary reader(_loader.get());
        data = reader.readSkeletonDataFile(spine::String(path));
        return data != nullptr;
    }
    bool readJson(const std::string& text)
    {
        spine::SkeletonJson reader(_loader.get());
        data = reader.readSkeletonData(text.data(), text.size());
        return data != nullptr;
    }

    spine::Owned<spine::SkeletonData> data;

private:
    spine::KilnTextureLoader _textures;
    spine::Owned<spine::Atlas> _atlas;
    spine::Owned<spine::AtlasAttachmentLoader> _loader;
};

// Ten bones in a chain; 100 slots over them, drawn in order: weighted four-vertex meshes on even slots,
// regions on odd ones, and from slots 0, 25, 50 and 75 a clipping polygon over the next twelve.
std::string hundredSlotSkeleton()
{
    std::string json = R"({"skeleton": {"spine": "4.1"}, "bones": [{"name": "root"})";
    for (int b = 1; b <= 10; ++b)
        json += R"(, {"name": "b)" + std::to_string(b) + R"(", "parent": ")" +
                (b == 1 ? std::string("root") : "b" + std::to_string(b - 1)) + R"(", "x": 12, "length": 12})";
    json += R"(], "slots": [)";
    // Collected in the same loop as the slots, then put in the skin below. Each mesh vertex has
    // weights adding up to 1; the corner (8, -8) on bone 0 is (-4, -8) on bone 1, because b1 sits
    // at x 12 from the root: 8 - 12 = -4.
    std::string attachments;
    for (int s = 0; s < 100; ++s)
    {
        const std::string slot = "s" + std::to_string(s);
        // Bones repeat every ten slots: s0 is on b1, s9 on b10, s10 on b1 again.
        const std::string bone = "b" + std::to_string(1 + s % 10);
        json += (s > 0 ? ", " : "") + std::string(R"({"name": ")") + slot + R"(", "bone": ")" + bone +
                R"(", "attachment": ")" + slot + "\"" + (s % 7 == 3 ? R"(, "blend": "additive")" : "") + "}";
        attachments += s > 0 ? ", " : "";
        // Tested before the even case, or 0 and 50 would become meshes and 25 and 75 regions. Slot
        // 25 clips up to s37 and the last one, 75, up to s87, so the end slot always exists. The
        // other slots make 48 meshes and 48 regions.
        if (s % 25 == 0)
            attachments += R"({"slot": ")" + slot + R"(", "name": ")" + slot +
                           R"(", "type": "clipping", "end": "s)" + std::to_string(s + 12) +
                           R"(", "vertices": [-40, -40, 60, -30, 50, 60, -30, 50]})";
        else if (s % 2 == 0)
            attachments += R"({"slot": ")" + slot + R"(", "name": ")" + slot +
                           R"(", "type": "mesh", "path": "cape", "width": 16, "height": 16, "hull": 4,
                "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2, 2, 3, 0], "weights": [
                [[0, -8, -8, 1]], [[0, 8, -8, 0.5], [1, -4, -8, 0.5]], [[0, 8, 8, 0.5], [1, -4, 8, 0.5]],
                [[0, -8, 8, 1]]]})";
        else
            attachments += R"({"slot": ")" + slot + R"(", "name": ")" + slot + R"(", "path": ")" +
                           (s % 3 == 0 ? "glow" : "body") + R"(", "x": )" + std::to_string(s % 5 * 4) +
                           R"(, "width": 16, "height": 16})";
    }
    json += R"(], "skins": [{"name": "default", "attachments": [)" + attachments + R"(]}], "animations": [
        {"name": "sway", "timelines": [)";
    // Each bone turns on its own timeline, and rotations add up down the chain: at 0.5 s b10 is
    // turned 10 x 20 = 200 degrees from the root.
    for (int b = 1; b <= 10; ++b)
        json +=
            (b > 1 ? ", " : "") + std::string(R"({"type": "rotate", "bone": "b)") + std::to_string(b) +
            R"(", "frames": [{"time": 0, "value": 0}, {"time": 0.5, "value": 20}, {"time": 1, "value": 0}]})";
    // Slot s3, one of the additive ones, also fades from opaque white to red at about half alpha
    // (80 hex is 128 of 255).
    return json + R"(, {"type": "rgba", "slot": "s3", "frames": [{"time": 0, "color": "ffffffff"},
        {"time": 1, "color": "ff000080"}]}]}]})";
}

// The engine's runtime extension, counting the runtime's own blocks (its containers and objects).
class CountingExtension : public spine::KilnExtension
{
public:
    long long blocks = 0;

protected:
    // One call adds one, whatever the size; the base still supplies the memory.
    void* _alloc(std::size_t size, const char* file, int line) override
    {
        ++blocks;
        return spine::KilnExtension::_alloc(size, file, line);
    }
};

// Called after the nodes and their skeleton data are gone and before the device is destroyed.
void endBatches()
{
    spine::SkeletonBatch::destroyInstance();
    spine::SkeletonTwoColorBatch::destroyInstance();
}

void BM_SpineSkeletons100(benchmark::State& state)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
        return state.SkipWithError("no recording device");
    {
        SkeletalStage stage;
        {
            SpineData spinner;
            if (!spinner.readBinary(velmora::bench::spineFixture("spinner.skel")))
                return state.SkipWithError("the fixture skeleton did not load");
            velmora::bench::fillGrid(stage.scene.get(), 100, 96.0f,
                                     [&](int i)
                                     {
                                         auto* node =
                                             spine::SkeletonAnimation::createWithData(spinner.data.get());
                                         // Even nodes idle and odd ones wave, 50 each, both
                                         // looping on track 0.
                                         node->setAnimation(0, i % 2 == 0 ? "idle" : "wave", true);
                                         return node;
                                     });
            stage.runFrames(state);
            // The nodes were made from a raw pointer to data that `spinner` owns, so the scene
            // lets go of them and the pool is emptied while it is still alive.
            stage.scene->removeAllChildren();
            SkeletalStage::drain();
        }
        endBatches();
    }
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_SpineSkeletons100)->Unit(benchmark::kMillisecond);

void BM_Spine100SlotsMeshesAndClipping(benchmark::State& state)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
        return state.SkipWithError("no recording device");
    {
        SkeletalStage stage;
        {
            SpineData big;
            if (!big.readJson(hundredSlotSkeleton()))
                return state.SkipWithError("the generated skeleton did not load");
            auto* node = spine::SkeletonAnimation::createWithData(big.data.get());
            node->setPosition(400, 1300);
            node->setAnimation(0, "sway", true);
            stage.scene->addChild(node);
            // 120 frames of 1/60 s are 2 s, two loops of the one-second animation, so allocations
            // made on first reaching a pose fall outside the counts.
            for (int warm = 0; warm < 120; ++warm)
            {
                stage.frame();
                velmora::bench::clearRecording();
            }
            // Blocks the runtime takes from now on come from this extension; all are freed through
            // malloc's free, as the engine's are.
            static CountingExtension counting;
            spine::SpineExtension* engine = spine::SpineExtension::getInstance();
            spine::SpineExtension::setInstance(&counting);
            // The counter is static and the benchmark library may call this function several times
            // to settle the iteration count, so blocks from an earlier call are cleared.
            counting.blocks = 0;
            long long skeletonNews = 0, rendererNews = 0;
            kiln::Renderer* renderer = stage.director->getRenderer();
            for (auto _ : state)
            {
                // The skeleton's step and draw (its vertices, clipping and batched commands queued), then
                // the renderer sorting and running them on the device.
                stage.beginDraw();
                // Counting starts after beginDraw, so clearing the frame is in neither figure,
                // though it is timed. With readings of 1000 here, 1010 at `queued` and 1040 at the
                // end, the skeleton adds 10 and the renderer 30.
                const long long start = CountedAllocations();
                stage.director->getScheduler()->update(1.0f / 60.0f);
                // The node is visited directly, not through the scene's render, which queues and
                // runs in one call and would leave no place to split the count.
                node->visit(renderer, kiln::Mat4::IDENTITY, 0);
                const long long queued = CountedAllocations();
                renderer->render();
                stage.endDraw();
                velmora::bench::clearRecording();
                skeletonNews += queued - start;
                rendererNews += CountedAllocations() - queued;
            }
            const auto frames = static_cast<double>(state.iterations());
            state.counters["skeleton new/frame"] = static_cast<double>(skeletonNews) / frames;
            state.counters["skeleton spine allocs/frame"] = static_cast<double>(counting.blocks) / frames;
            state.counters["renderer+device new/frame"] = static_cast<double>(rendererNews) / frames;
            // The previous extension goes back before the skeleton is taken down; if that was
            // `counting` itself, null is set instead, so the counter does not stay installed.
            spine::SpineExtension::setInstance(engine == &counting ? nullptr : engine);
            stage.scene->removeAllChildren();
            SkeletalStage::drain();
        }
        endBatches();
    }
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_Spine100SlotsMeshesAndClipping)->Unit(benchmark::kMicrosecond);

} // namespace
