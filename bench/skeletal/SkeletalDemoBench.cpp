// The skeletal demo scene (a studio armature, a DragonBones armature and a Spine skeleton from the
// editor's XML scene) scaled to fill the screen's width: a frame (the three clocks and the draw) on the
// recording device for the CPU, and on Mesa headless at 1242 x 2688 and 828 x 1792, each frame waited
// for.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/skeletal/SkeletalBenchSupport.h"
#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "extensions/dragonbones/KLFactory.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/armature/ArmatureDataManager.h"
#include "extensions/kilnstudio/skeletal/ArmatureNodeReader.h"
#include "extensions/kilnstudio/skeletal/SkeletalReaders.h"
#include "extensions/kilnstudio/skeletal/SpineSkeletonDataCache.h"
#include "extensions/spine/SkeletonBatch.h"
#include "extensions/spine/SkeletonTwoColorBatch.h"
#include "tests/engine/platform/TempFolder.h"

namespace
{

using velmora::bench::SkeletalStage;

// The demo's files laid out as its paths expect, in a temporary folder on the search paths.
class DemoFiles
{
public:
    // Names change case on the way where the demo needs it: hero.ExportJson becomes
    // hero/Hero.ExportJson and dragon_ske.json becomes dragon/Dragon_ske.json, while
    // dragon_tex.png keeps its lower case.
    DemoFiles()
    {
        for (const char* file : {"hero.plist", "hero.png", "spark.plist", "spark.png"})
            copy(velmora::bench::studioFixture(file), std::string("hero/") + file);
        copy(velmora::bench::studioFixture("hero.ExportJson"), "hero/Hero.ExportJson");
        copy(velmora::bench::dragonBonesFixture("dragon_ske.json"), "dragon/Dragon_ske.json");
        copy(velmora::bench::dragonBonesFixture("dragon_tex.json"), "dragon/Dragon_tex.json");
        copy(velmora::bench::dragonBonesFixture("dragon_tex.png"), "dragon/dragon_tex.png");
        for (const char* file : {"spinner.skel", "spinner.atlas", "spinner.png"})
            copy(velmora::bench::spineFixture(file), std::string("spinner/") + file);
        // Read before the temporary folder is added, so the destructor can put back the list as it
        // was.
        _searchPaths = kiln::FileUtils::getInstance()->getOriginalSearchPaths();
        kiln::FileUtils::getInstance()->addSearchPath(_temp.path());
    }
    // Runs before _temp is destroyed, so the folder has left the search paths by then. The
    // armature file is unloaded under the relative name it was laid out with.
    ~DemoFiles()
    {
        kiln::FileUtils::getInstance()->setSearchPaths(_searchPaths);
        kilnstudio::ArmatureDataManager::getInstance()->unloadArmatureFile("hero/Hero.ExportJson");
    }
    DemoFiles(const DemoFiles&) = delete;
    DemoFiles& operator=(const DemoFiles&) = delete;

private:
    // `as` is relative to the temporary folder, and its parent is made first because copy_file
    // creates no folders. A failed copy, such as from a missing fixture, throws.
    void copy(const std::string& from, const std::string& as) const
    {
        const std::filesystem::path to = std::filesystem::path(_temp.path()) / as;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    }

    kiln::testing::TempFolder _temp;
    std::vector<std::string> _searchPaths;
};

// The demo scene converted from its XML and loaded, 192 points square scaled up to the screen's width.
kiln::Node* loadDemo(float width, float height)
{
    // The readers have to be registered before createNode meets the skeletal nodes below.
    kilnstudio::registerSkeletalReaders();
    std::ifstream in(
        velmora::bench::skeletalFixture("extensions/kilnstudio/skeletal/fixtures/SkeletalDemo.xml"));
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::uint8_t> bytes = kilnstudio::XmlLayoutConverter::getInstance()->convertScene(xml);
    kiln::Data data;
    std::memcpy(data.resize(static_cast<long long>(bytes.size())), bytes.data(), bytes.size());
    kiln::Node* demo = kiln::StudioLoader::createNode(data);
    // One child per runtime: a scene with any other number counts as not loaded, so a partly built
    // demo is not timed.
    if (demo == nullptr || demo->getChildrenCount() != 3)
        return nullptr;
    // At 1242 x 2688 the scale is 1242 / 192 = 6.46875 and the scaled square is 1242 high, so y =
    // (2688 - 1242) / 2 = 723 centres it vertically.
    const float scale = width / 192.0f;
    demo->setScale(scale);
    demo->setPosition(0.0f, (height - 192.0f * scale) / 2.0f);
    return demo;
}

// Call it once the demo has left the scene and before the device is destroyed. The pool is drained
// first so that nodes still waiting in it go before the factory, skeleton data and batches.
void endSkeletalState()
{
    SkeletalStage::drain();
    ArmatureNodeReader::destroyDragonBonesFactory();
    SpineSkeletonDataCache::getInstance()->removeAllSkeletonData();
    spine::SkeletonBatch::destroyInstance();
    spine::SkeletonTwoColorBatch::destroyInstance();
}

// Expects the caller to have chosen the device, and destroys it at the end, after the block has
// taken down the stage.
void runDemo(benchmark::State& state, bool mesa, std::size_t width, std::size_t height)
{
    {
        // Declared before the stage, so it outlives it: the search paths stay in place until the
        // director is gone.
        DemoFiles files;
        SkeletalStage stage(width, height);
        kiln::ScopedLogCapture quiet;
        kiln::Node* demo = loadDemo(static_cast<float>(width), static_cast<float>(height));
        if (demo == nullptr)
            return state.SkipWithError("the demo scene did not load");
        stage.scene->addChild(demo);
        stage.runFrames(state, mesa);
        stage.scene->removeAllChildren();
        endSkeletalState();
    }
    if (mesa)
    {
        // A rate counter divides by elapsed time: 120 frames in 2 s show as 60. The Mesa benchmark
        // is registered with real time, so that is wall-clock time.
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.SetLabel(velmora::bench::softwareRendererLabel(width, height));
    }
    kiln::backend::Device::destroyInstance();
}

// The recording device's own share of every frame at the phone's size (its targets are cleared): the
// floor under the frames above.
void BM_EmptyFrameRecording(benchmark::State& state)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
        return state.SkipWithError("no recording device");
    {
        SkeletalStage stage;
        stage.runFrames(state);
    }
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_EmptyFrameRecording)->Unit(benchmark::kMillisecond);

void BM_SkeletalDemoFrameRecording(benchmark::State& state)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
        return state.SkipWithError("no recording device");
    runDemo(state, false, velmora::bench::kPhoneWidth, velmora::bench::kPhoneHeight);
}
BENCHMARK(BM_SkeletalDemoFrameRecording)->Unit(benchmark::kMillisecond);

void BM_SkeletalDemoFrameMesa(benchmark::State& state)
{
    // Width comes first in the arguments; the device and the stage are given the same size.
    const auto width = static_cast<std::size_t>(state.range(0));
    const auto height = static_cast<std::size_t>(state.range(1));
    if (!velmora::bench::useDevice(platform::metal::createOpenGLDevice(), width, height))
        return state.SkipWithError("no headless OpenGL context");
    runDemo(state, true, width, height);
}
// Real time, because waiting for the device and work done on other threads would be missing from
// this thread's CPU time.
BENCHMARK(BM_SkeletalDemoFrameMesa)
    ->Args({1242, 2688})
    ->Args({828, 1792})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
