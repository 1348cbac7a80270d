// DragonBones armatures: 100 fixture dragons advanced on the shared clock and drawn per frame, the slot
// sprite's off-screen test over 1,000 sprites (still, so the last answer stands, or moving, so it runs
// each frame; their visits alone are timed), and the weighted mesh update of a generated mesh. The recording
// device makes the buffers and draws no pixels: the figures are the CPU's.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/skeletal/SkeletalBenchSupport.h"
#include "engine/2d/Camera.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"
#include "extensions/dragonbones/DBKLSprite.h"
#include "extensions/dragonbones/KLFactory.h"

namespace
{

using velmora::bench::SkeletalStage;

// The engine's factory with the fixture atlas; the process-wide DragonBones state goes with it.
class DragonBonesFactory
{
public:
    DragonBonesFactory()
    {
        (void)factory.loadTextureAtlasData(velmora::bench::dragonBonesFixture("dragon_tex.json"));
    }
    ~DragonBonesFactory()
    {
        SkeletalStage::drain();
        dragonBones::KLFactory::destroyDragonBones();
    }
    DragonBonesFactory(const DragonBonesFactory&) = delete;
    DragonBonesFactory& operator=(const DragonBonesFactory&) = delete;

    dragonBones::KLFactory factory;
};

// One armature "Mesh" whose slot shows a weighted grid mesh of `columns` x 2 vertices over the bones
// "left" and "right", the right one turning back and forth.
std::string weightedMeshSkeleton(int columns)
{
    std::string vertices, uvs, triangles, weights;
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < columns; ++c)
        {
            const float t = static_cast<float>(c) / static_cast<float>(columns - 1);
            const std::string x = std::to_string(t * 64.0f), y = std::to_string(row * 16.0f - 8.0f);
            const std::string sep = vertices.empty() ? "" : ", ";
            vertices += sep + x + ", " + y;
            uvs += sep + std::to_string(t) + ", " + std::to_string(row);
            weights += sep + "[[1, " + std::to_string(1.0f - t) + ", " + x + ", " + y + "], [2, " +
                       std::to_string(t) + ", " + std::to_string(t * 64.0f - 32.0f) + ", " + y + "]]";
        }
    for (int c = 0; c + 1 < columns; ++c)
    {
        const int a = c, b = c + 1, d = columns + c, e = columns + c + 1;
        triangles += (c > 0 ? ", " : "") + std::to_string(a) + ", " + std::to_string(b) + ", " +
                     std::to_string(e) + ", " + std::to_string(a) + ", " + std::to_string(e) + ", " +
                     std::to_string(d);
    }
    return R"({"name": "mesh", "version": "5.5", "frameRate": 24, "armature": [{"name": "Mesh",
        "bone": [{"name": "root"}, {"name": "left", "parent": "root", "length": 32},
                 {"name": "right", "parent": "root", "length": 32, "transform": {"x": 32}}],
        "slot": [{"name": "tail", "parent": "root"}],
        "skin": [{"name": "default", "slot": [{"name": "tail", "display": [{"type": "mesh", "name": "tail",
            "vertices": [)" +
           vertices + R"(], "uvs": [)" + uvs + R"(], "triangles": [)" + triangles + R"(], "weights": [)" +
           weights +
           R"(]}]}]}],
        "animation": [{"name": "bend", "duration": 24, "playTimes": 0, "bone": [{"name": "right",
            "rotateFrame": [{"duration": 12, "tweenEasing": 0, "rotate": 0},
            {"duration": 12, "tweenEasing": 0, "rotate": 60}, {"duration": 0, "rotate": 0}]}]}]}]})";
}

void BM_DragonBonesArmatures100(benchmark::State& state)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
        return state.SkipWithError("no recording device");
    {
        SkeletalStage stage;
        {
            DragonBonesFactory dragons;
            (void)dragons.factory.loadDragonBonesData(velmora::bench::dragonBonesFixture("dragon_ske.json"));
            velmora::bench::fillGrid(stage.scene.get(), 100, 96.0f,
                                     [&](int i)
                                     {
                                         auto* display = dragons.factory.buildArmatureDisplay("Dragon");
                                         display->getAnimation()->play(i % 2 == 0 ? "idle" : "swim", 0);
                                         return display;
                                     });
            stage.runFrames(state);
            stage.scene->removeAllChildren();
        }
    }
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_DragonBonesArmatures100)->Unit(benchmark::kMillisecond);

// 1,000 slot sprites spread over the screen, a fifth of them off it; Arg(1) moves them all every frame.
void BM_DBKLSpriteVisibility(benchmark::State& state)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
        return state.SkipWithError("no recording device");
    const bool moving = state.range(0) != 0;
    std::uint64_t tests = 0;
    {
        SkeletalStage stage;
        kiln::Texture2D* texture =
            stage.director->getTextureCache()->addImage(velmora::bench::dragonBonesFixture("dragon_tex.png"));
        std::vector<dragonBones::DBKLSprite*> sprites;
        for (int i = 0; i < 1000; ++i)
        {
            dragonBones::DBKLSprite* sprite = dragonBones::DBKLSprite::create();
            sprite->setTexture(texture);
            sprite->setPosition(static_cast<float>((i * 37) % 1500), static_cast<float>((i * 101) % 2688));
            stage.scene->addChild(sprite);
            sprites.push_back(sprite);
        }
        stage.draw();
        kiln::Renderer* renderer = stage.director->getRenderer();
        int frame = 0;
        for (auto _ : state)
        {
            // Timed: the sprites' visits, which test and queue them; the device's share is not.
            if (moving)
                for (dragonBones::DBKLSprite* sprite : sprites)
                    sprite->setPositionX(sprite->getPositionX() + ((++frame & 1) != 0 ? 1.0f : -1.0f));
            kiln::Camera::setVisitingCamera(stage.scene->getDefaultCamera()); // as the scene's render does
            stage.scene->visit(renderer, kiln::Mat4::IDENTITY, 0);
            kiln::Camera::setVisitingCamera(nullptr);
            state.PauseTiming();
            stage.beginDraw();
            renderer->render();
            stage.endDraw();
            velmora::bench::clearRecording();
            state.ResumeTiming();
        }
        for (dragonBones::DBKLSprite* sprite : sprites)
            tests += sprite->getVisibilityTests();
        stage.scene->removeAllChildren();
    }
    state.counters["tests/frame"] = static_cast<double>(tests) / static_cast<double>(state.iterations() + 1);
    state.SetLabel(moving ? "moving" : "still");
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_DBKLSpriteVisibility)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The clock's step of one armature whose only slot is a weighted mesh of Arg x 2 vertices.
void BM_WeightedMeshUpdate(benchmark::State& state)
{
    SkeletalStage stage;
    {
        DragonBonesFactory dragons;
        kiln::ScopedLogCapture quiet;
        const int columns = static_cast<int>(state.range(0));
        if (dragons.factory.parseDragonBonesData(weightedMeshSkeleton(columns), "mesh") == nullptr)
            return state.SkipWithError(dragons.factory.getError().c_str());
        dragonBones::KLArmatureDisplay* display =
            dragons.factory.buildArmatureDisplay("Mesh", "mesh", "", "dragon");
        if (display == nullptr)
            return state.SkipWithError("the generated armature did not build");
        display->retain();
        display->getAnimation()->play("bend", 0);
        dragonBones::DragonBones* clock = dragonBones::KLFactory::getDragonBonesInstance();
        clock->advanceTime(0.0f);
        for (auto _ : state)
            clock->advanceTime(1.0f / 60.0f);
        state.counters["vertices"] = static_cast<double>(columns * 2);
        display->release();
    }
}
BENCHMARK(BM_WeightedMeshUpdate)->Arg(32)->Arg(512)->Unit(benchmark::kMicrosecond);

} // namespace
