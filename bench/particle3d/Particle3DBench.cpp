// Engine 3D particles: tokenizing, parsing and compiling a generated 2,000-line script; translating its
// cached tree 100 times; one frame of a 500-particle technique with 3 emitters, 5 affectors and 2
// observers; the quad render's vertex build for 500 particles per billboard type; a ribbon trail's
// update and chain rebuild; a beam's interpolation; and a frame of the particle demo on headless OpenGL
// at 1242 x 2688. Scripts are written into a temporary folder at start; all but the last run on the
// recording device.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/DirectorFixture.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/RenderTarget.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/reader3d/Readers3D.h"
#include "extensions/particle3d/PUBeamRender.h"
#include "extensions/particle3d/PUEntityRenders.h"
#include "extensions/particle3d/PUListener.h"
#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"
#include "extensions/particle3d/PURibbonTrail.h"
#include "extensions/particle3d/PUScriptCompiler.h"
#include "extensions/particle3d/PUScriptLexer.h"
#include "extensions/particle3d/PUScriptParser.h"
#include "extensions/particle3d/PUTranslateManager.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace
{

using kiln::PUParticleSystem3D;
using kiln::RefPtr;

const std::string kDemoFixtures = VELMORA_PARTICLE_DEMO_FIXTURES;

void drainPool()
{
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
}

// Techniques of every emitter and affector family until the text has 2,000 lines.
std::string bigScript()
{
    std::string text = "// generated\nsystem big\n{\n    scale 1 1 1\n";
    int lines = 4;
    // The header counts as 4 lines and a block as 44. After 45 blocks the count is 4 + 45 * 44 =
    // 1984, still below 1990, so a 46th follows and the techniques run from t0 to t45, with lines
    // at 2028.
    for (int t = 0; lines < 1990; ++t)
    {
        const std::string n = std::to_string(t);
        const std::string block = "    technique t" + n +
                                  "\n    {\n"
                                  "        visual_particle_quota 200\n"
                                  "        material flame\n"
                                  "        default_particle_width 0.5\n"
                                  "        emitter Box box" +
                                  n +
                                  "\n        {\n"
                                  "            box_width 2\n"
                                  "            box_height 3\n"
                                  "            emission_rate 40\n"
                                  "            time_to_live dyn_random\n"
                                  "            {\n"
                                  "                min 1.5\n"
                                  "                max 2.5\n"
                                  "            }\n"
                                  "            velocity dyn_curved_linear\n"
                                  "            {\n"
                                  "                control_point 0 1\n"
                                  "                control_point 1 4.5\n"
                                  "            }\n"
                                  "            direction 0 1 0\n"
                                  "            colour 1 0.5 0.25 1\n"
                                  "        }\n"
                                  "        affector LinearForce force" +
                                  n +
                                  "\n        {\n"
                                  "            force_vector 0 -9.8 0\n"
                                  "        }\n"
                                  "        affector Colour tint" +
                                  n +
                                  "\n        {\n"
                                  "            time_colour 0 1 1 1 1\n"
                                  "            time_colour 1 0 0 0 0\n"
                                  "        }\n"
                                  "        observer OnTime timer" +
                                  n +
                                  "\n        {\n"
                                  "            on_time greater_than 1.5\n"
                                  "            handler DoExpire expire" +
                                  n +
                                  "\n            {\n"
                                  "            }\n"
                                  "        }\n"
                                  "        renderer Billboard\n"
                                  "        {\n"
                                  "            billboard_type oriented_self\n"
                                  "        }\n"
                                  "    }\n";
        text += block;
        // Has to equal the number of newlines in the block above; a line added there without
        // changing this makes the count wrong.
        lines += 44;
    }
    while (lines < 1999)
    {
        text += "    // padding\n";
        ++lines;
    }
    return text + "}\n";
}

// The benchmark's files below one temporary resource root, made once.
struct Files
{
    Files()
    {
        ::platform::filesystem::setResourceRoot(folder.path());
        kiln::FileUtils::destroyInstance();
        script = bigScript();
        bigPath = folder.write("effects/scripts/big.pu", script);
        framePath = folder.write("effects/scripts/frame.pu", frameScript);
        beamPath = folder.write("effects/scripts/beam.pu", beamScript);
        // The copies keep their relative paths, so the demo finds its script and material under
        // the temporary root just as they lie in the fixtures.
        for (const char* file : {"particles/scripts/demo.pu", "particles/materials/demo.material"})
            folder.write(file, kiln::testing::TempFolder::read(kDemoFixtures + "/" + file));
        std::vector<unsigned char> atlas;
        for (int i = 0; i < 32; ++i)
            atlas.insert(atlas.end(), {255, 255, 255, 255});
        // Writing this empty file creates the textures folder, which has to exist before the
        // picture is written into it.
        folder.write("particles/textures/.keep", "");
        (void)kiln::test::writePng(folder / "particles/textures/atlas.png", atlas.data(), 8, 4);
        demoXml = kiln::testing::TempFolder::read(kDemoFixtures + "/particle_demo.xml");
    }

    // Together the emitters ask for 3 * 170 = 510 particles per second with a life of 3 seconds,
    // which would be about 1,530 at once. The quota of 500 cuts this off after about one second,
    // so the pool stays close to full. That is also above the 400 at which the OnCount observer
    // starts its handler.
    static constexpr const char* frameScript = R"(system frame
{
    technique t
    {
        visual_particle_quota 500
        renderer Billboard
        {
        }
        emitter Box a
        {
            emission_rate 170
            time_to_live 3
            velocity 2
        }
        emitter Point b
        {
            emission_rate 170
            time_to_live 3
            velocity 3
        }
        emitter SphereSurface c
        {
            emission_rate 170
            time_to_live 3
            velocity 1
        }
        affector LinearForce force
        {
            force_vector 0 -2 0
        }
        affector Colour tint
        {
            time_colour 0 1 0 0 1
            time_colour 1 0 0 1 1
        }
        affector Scale grow
        {
            xyz_scale 0.2
        }
        affector TextureAnimator cells
        {
            texture_coords_start 0
            texture_coords_end 3
            texture_start_random false
        }
        affector BoxCollider walls
        {
            box_width 20
            box_height 20
            box_depth 20
            inner_collision true
        }
        observer OnExpire dying
        {
            handler DoFreeze freeze
            {
            }
        }
        observer OnCount many
        {
            count_threshold greater_than 400
            handler DoScale scale
            {
                scale_fraction 0.9
            }
        }
    }
}
)";

    // At 100 particles per second the quota of 20 is reached after 0.2 seconds, and a life of 1000
    // seconds keeps them there, so the number of beams stays constant. An update_interval of 0
    // makes the jumps happen in every frame.
    static constexpr const char* beamScript = R"(system beams
{
    technique t
    {
        visual_particle_quota 20
        emitter Point p
        {
            emission_rate 100
            time_to_live 1000
            velocity 5
            angle 60
        }
        renderer Beam
        {
            max_elements 12
            number_of_segments 10
            beam_deviation 2
            update_interval 0
            beam_jump_segments true
        }
    }
}
)";

    kiln::testing::TempFolder folder;
    std::string script;
    std::string bigPath;
    std::string framePath;
    std::string beamPath;
    std::string demoXml;
};

Files& files()
{
    static Files made;
    return made;
}

// Systems stepped here are in no running scene, so no scheduler updates them. The techniques are
// child nodes that need their own update; other children are passed over by the cast.
void step(PUParticleSystem3D* system, float seconds)
{
    system->update(seconds);
    for (kiln::Node* child : system->getChildren())
        if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child))
            technique->update(seconds);
}

// Null if the system has no technique among its direct children. The callers rely on their scripts
// defining at least one.
PUParticleSystem3D* firstTechnique(PUParticleSystem3D* system)
{
    for (kiln::Node* child : system->getChildren())
        if (auto* technique = dynamic_cast<PUParticleSystem3D*>(child))
            return technique;
    return nullptr;
}

// ---- Scripts --------------------------------------------------------------------------------------------

enum class Stage
{
    // The stages build on each other: Parse includes tokenizing and Compile includes both, so the
    // cost of a step is the difference between two results.
    Tokenize,
    Parse,
    Compile
};

void BM_Script2000Lines(benchmark::State& state, Stage stage)
{
    const std::string& text = files().script;
    std::size_t tokenCount = 0;
    long long allocations = 0;
    for (auto _ : state)
    {
        const long long before = CountedAllocations();
        kiln::PUTokenList tokens;
        kiln::PUScriptTokenizer::tokenize(text.data(), text.size(), "big.pu", tokens);
        if (stage != Stage::Tokenize)
        {
            kiln::PUSyntaxNodeList nodes;
            kiln::PUScriptSyntaxParser::parse(nodes, tokens);
            if (stage == Stage::Compile)
            {
                const kiln::PUAbstractNodeList tree = kiln::PUScriptCompiler::convert(nodes);
                benchmark::DoNotOptimize(tree.data());
            }
            benchmark::DoNotOptimize(nodes.data());
        }
        // Sums the allocations of whichever stages ran, so allocs/token for Compile contains those
        // of tokenizing and parsing.
        allocations += CountedAllocations() - before;
        tokenCount = tokens.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["tokens"] = static_cast<double>(tokenCount);
    state.counters["allocs/token"] =
        static_cast<double>(allocations) /
        static_cast<double>(state.iterations() * std::max<std::size_t>(tokenCount, 1));
}
BENCHMARK_CAPTURE(BM_Script2000Lines, tokenize, Stage::Tokenize)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Script2000Lines, tokenize_parse, Stage::Parse)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Script2000Lines, tokenize_parse_compile, Stage::Compile)->Unit(benchmark::kMicrosecond);

void BM_TranslateCachedTree100Times(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    bool first = false;
    // The tree is compiled once, outside the loop, and stays with the compiler; the function holds
    // a plain pointer and reads it. Null means that the script failed to compile.
    const kiln::PUAbstractNodeList* tree =
        kiln::PUScriptCompiler::getInstance()->compile(files().bigPath, first);
    if (tree == nullptr)
    {
        state.SkipWithError("the script did not compile");
        return;
    }
    std::size_t techniques = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 100; ++i)
        {
            // create() leaves a reference in the autorelease pool as well, so the 100 systems stay
            // alive until drainPool() below. Freeing them is therefore part of the measured time.
            RefPtr<PUParticleSystem3D> system(PUParticleSystem3D::create());
            kiln::PUTranslateManager::getInstance()->translateParticleSystem(system.get(), tree);
            techniques = system->getChildrenCount();
        }
        drainPool();
    }
    state.counters["techniques"] = static_cast<double>(techniques);
}
BENCHMARK(BM_TranslateCachedTree100Times)->Unit(benchmark::kMillisecond);

// ---- Running --------------------------------------------------------------------------------------------

class ExpiryCounter : public kiln::PUListener
{
public:
    void particleEmitted(PUParticleSystem3D*, kiln::PUParticle3D*) override {}
    void particleExpired(PUParticleSystem3D*, kiln::PUParticle3D*) override { ++expired; }
    long long expired = 0;
};

void BM_Frame500Particles3Emitters5Affectors2Observers(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    // A fixed seed gives the particles the same random sequence in each run, so times can be
    // compared. The source is a local object, hence the old one is put back at the end, after the
    // system is gone.
    kiln::PUSeededRandomSource random(7);
    kiln::PURandomSource* previous = kiln::PURandom::setSource(&random);
    RefPtr<PUParticleSystem3D> system(PUParticleSystem3D::create());
    if (!system->initWithFilePath(files().framePath))
    {
        state.SkipWithError("the script did not load");
        return;
    }
    system->startParticleSystem();
    PUParticleSystem3D* technique = firstTechnique(system.get());
    ExpiryCounter expiries;
    technique->addListener(&expiries);
    // 300 steps of 1/60 s are five seconds of simulated time, past the time_to_live of 3 seconds,
    // so the first particles have already died and been replaced when the measurement begins.
    for (int i = 0; i < 300; ++i) // three seconds: the pool is full and particles expire every frame
        step(system.get(), 1.0f / 60.0f);
    long long allocations = 0;
    const long long expiredBefore = expiries.expired;
    for (auto _ : state)
    {
        const long long before = CountedAllocations();
        step(system.get(), 1.0f / 60.0f);
        allocations += CountedAllocations() - before;
    }
    const long long expired = expiries.expired - expiredBefore;
    state.counters["live"] = static_cast<double>(technique->getVisualPool().getActiveCount());
    state.counters["expiries/frame"] =
        static_cast<double>(expired) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    // Frames that allocate though nothing expired add to this figure as well; the lower bound of 1
    // keeps the division defined if no particle expired.
    state.counters["allocs/expiry"] =
        static_cast<double>(allocations) / static_cast<double>(std::max(expired, 1LL));
    // The listener lives on this function's stack, so the technique has to forget it before it
    // goes out of scope. Doing so before the stop also keeps the stop from reaching it.
    technique->removeListener(&expiries);
    system->stopParticleSystem();
    // Two references have to go: the RefPtr's here and the pool's in drainPool(). The random
    // source is exchanged after that.
    system = nullptr;
    drainPool();
    kiln::PURandom::setSource(previous);
}
BENCHMARK(BM_Frame500Particles3Emitters5Affectors2Observers)->Unit(benchmark::kMicrosecond);

// ---- Renders --------------------------------------------------------------------------------------------

void BM_QuadBuild500(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    RefPtr<PUParticleSystem3D> technique(PUParticleSystem3D::create());
    technique->setParticleQuota(500);
    kiln::ParticlePool& pool = technique->getVisualPool();
    for (int i = 0; i < 500; ++i)
    {
        // addData puts one spare particle into the pool and createData takes it out as an active
        // one. Done in turn, this leaves 500 active particles, which matches the quota.
        pool.addData(std::make_unique<kiln::PUParticle3D>());
        auto* particle = static_cast<kiln::PUParticle3D*>(pool.createData());
        // The angle grows by 0.1 radians per particle on a circle of radius 10. Particle 10 has a
        // = 1 and lies at about (5.4, 8.4, 3). Direction, orientation and rotation vary with it,
        // so billboard types that use different ones of them have real work to do.
        const float a = static_cast<float>(i) * 0.1f;
        particle->position = kiln::Vec3(std::cos(a) * 10, std::sin(a) * 10, static_cast<float>(i % 7));
        particle->direction = kiln::Vec3(std::sin(a), 1, std::cos(a));
        particle->orientation = kiln::Quaternion(kiln::Vec3(0, 0, 1), a);
        particle->zRotation = a;
        // Values 0 to 7 match the 2 rows and 4 columns set below, which make 8 cells.
        particle->textureCoordsCurrent = static_cast<std::uint16_t>(i % 8);
    }
    RefPtr<kiln::PUParticle3DQuadRender> quad(kiln::PUParticle3DQuadRender::create());
    quad->setBillboardType(static_cast<int>(state.range(0)));
    quad->setTextureCoordsRows(2);
    quad->setTextureCoordsColumns(4);
    kiln::Mat4 camera;
    kiln::Mat4::createTranslation(kiln::Vec3(0, 0, 50), &camera);
    for (auto _ : state)
        benchmark::DoNotOptimize(quad->buildQuads(technique.get(), camera));
    state.counters["quads"] = static_cast<double>(quad->getVertices().size() / 4);
}
// DenseRange takes every integer from the first type to the last, both included, so the enum
// values between them have to be billboard types without gaps.
BENCHMARK(BM_QuadBuild500)
    ->ArgName("billboard_type")
    ->DenseRange(kiln::PUParticle3DQuadRender::POINT, kiln::PUParticle3DQuadRender::PERPENDICULAR_SELF)
    ->Unit(benchmark::kMicrosecond);

// 50 trails of 40 elements behind nodes moving on circles: the update and the chain's rebuild.
void BM_RibbonTrailUpdateAndRebuild(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    constexpr int kTrails = 50;
    kiln::PURibbonTrail trail("", 40, kTrails);
    trail.setTrailLength(40.0f);
    std::vector<RefPtr<kiln::Node>> nodes;
    for (int i = 0; i < kTrails; ++i)
    {
        nodes.emplace_back(kiln::Node::create());
        trail.setInitialWidth(static_cast<std::size_t>(i), 1.0f);
        trail.setWidthChange(static_cast<std::size_t>(i), 0.5f);
        trail.addNode(nodes.back().get());
    }
    kiln::Mat4 camera;
    kiln::Mat4::createTranslation(kiln::Vec3(0, 0, 80), &camera);
    float t = 0.0f;
    for (auto _ : state)
    {
        t += 1.0f / 60.0f;
        for (int i = 0; i < kTrails; ++i)
        {
            // Nodes are one radian apart and turn at 2 radians per second. On a radius of 20 that
            // is 40 units per second, or about 0.67 per frame, so the trail gets new positions to
            // follow in each pass.
            const float a = t * 2.0f + static_cast<float>(i);
            nodes[static_cast<std::size_t>(i)]->setPosition3D(
                kiln::Vec3(std::cos(a) * 20, std::sin(a) * 20, static_cast<float>(i)));
        }
        // The trail first takes in the new node positions, then the vertices are built for the
        // camera and last the indices. Built before the update, the buffers would show the
        // previous frame.
        trail.update(1.0f / 60.0f);
        trail.updateVertexBuffer(camera);
        trail.updateIndexBuffer();
        benchmark::DoNotOptimize(trail.getVertices().data());
    }
    state.counters["trails"] = kTrails;
    // Locals are destroyed in reverse order, so the nodes go before the trail. Removing them here
    // means that the trail does not keep pointers to nodes that are gone.
    for (auto& node : nodes)
        trail.removeNode(node.get());
}
BENCHMARK(BM_RibbonTrailUpdateAndRebuild)->Unit(benchmark::kMicrosecond);

// 20 beams of 10 segments whose inner points jump to new destinations every frame.
void BM_BeamInterpolation(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    kiln::PUSeededRandomSource random(11);
    kiln::PURandomSource* previous = kiln::PURandom::setSource(&random);
    RefPtr<PUParticleSystem3D> system(PUParticleSystem3D::create());
    if (!system->initWithFilePath(files().beamPath))
    {
        state.SkipWithError("the script did not load");
        return;
    }
    system->startParticleSystem();
    // Half a second of warm-up. The 20 beams exist after 0.2 seconds, so the timed frames contain
    // no emission phase.
    for (int i = 0; i < 30; ++i)
        step(system.get(), 1.0f / 60.0f);
    PUParticleSystem3D* technique = firstTechnique(system.get());
    for (auto _ : state)
        step(system.get(), 1.0f / 60.0f);
    state.counters["beams"] = static_cast<double>(technique->getVisualPool().getActiveCount());
    system->stopParticleSystem();
    system = nullptr;
    drainPool();
    kiln::PURandom::setSource(previous);
}
BENCHMARK(BM_BeamInterpolation)->Unit(benchmark::kMicrosecond);

// ---- The demo on headless OpenGL --------------------------------------------------------------------------

// Last: it moves the process to headless OpenGL, at the phone's surface and the smaller one. The demo's
// burst restarts whenever it has died out.
void BM_DemoFrame(benchmark::State& state)
{
    const auto width = static_cast<std::uint32_t>(state.range(0));
    const auto height = static_cast<std::uint32_t>(state.range(1));
    velmora::bench::setUpRecordingDirector();
    (void)files();
    if (!kiln::test::useOpenGLDevice(width, height))
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    kiln::PUSeededRandomSource random(42);
    kiln::PURandomSource* previous = kiln::PURandom::setSource(&random);
    // The readers have to be registered before createNode, which needs them to turn the 3D nodes
    // of the layout into objects.
    kilnstudio::register3DReaders();
    kiln::backend::Device* device = kiln::backend::Device::getInstance();
    kiln::backend::TextureDescriptor descriptor;
    descriptor.textureUsage = kiln::backend::TextureUsage::RENDER_TARGET;
    descriptor.width = width;
    descriptor.height = height;
    auto colour = RefPtr<kiln::backend::TextureBackend>::adopt(device->newTexture(descriptor));
    descriptor.textureFormat = kiln::backend::PixelFormat::D32FS8;
    auto depth = RefPtr<kiln::backend::TextureBackend>::adopt(device->newTexture(descriptor));
    // The depth texture goes in twice, for depth and for stencil, because its format D32FS8 holds
    // both. adopt takes over the reference that the device's calls return, without adding one.
    auto target = RefPtr<kiln::backend::RenderTarget>::adopt(device->newRenderTarget(
        kiln::backend::TargetBufferFlags::COLOR0 | kiln::backend::TargetBufferFlags::DEPTH_AND_STENCIL,
        colour.get(), depth.get(), depth.get()));
    kiln::Director* director = kiln::Director::getInstance();
    kiln::Renderer* renderer = director->getRenderer();
    renderer->init();
    renderer->setViewport(0, 0, static_cast<int>(width), static_cast<int>(height));

    const std::vector<std::uint8_t> layout =
        kilnstudio::XmlLayoutConverter::getInstance()->convertScene(files().demoXml);
    // The layout arrives as XML and is converted to the binary form that the loader reads. resize
    // returns the start of the buffer, into which the bytes are copied.
    kiln::Data bytes;
    std::copy(layout.begin(), layout.end(), bytes.resize(static_cast<long long>(layout.size())));
    RefPtr<kiln::Node> root(kiln::StudioLoader::createNode(bytes));
    // Covers three failures at once: no root, no child named "sparks", or a child of another type.
    // Each leaves a null pointer.
    auto* system =
        root != nullptr ? dynamic_cast<PUParticleSystem3D*>(root->getChildByName("sparks")) : nullptr;
    if (system == nullptr)
    {
        state.SkipWithError("the demo did not load");
        return;
    }
    kiln::Scene* scene = kiln::Scene::create();
    scene->addChild(root.get());
    director->runWithScene(scene);
    director->setNextScene();
    PUParticleSystem3D* flames = firstTechnique(system);
    std::size_t drawnParticles = 0;
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        // Unlike step(), this goes through the scheduler, which reaches the system because its
        // scene is running. The update comes before the check, so a burst that dies in this frame
        // is restarted in the same frame.
        director->getScheduler()->update(1.0f / 60.0f);
        if (flames->getVisualPool().empty())
            system->startParticleSystem();
        drawnParticles += flames->getVisualPool().getActiveCount();
        ++frames;
        renderer->beginFrame();
        renderer->setRenderTarget(target.get());
        renderer->clear(kiln::backend::TargetBufferFlags::ALL, kiln::Color4F(0, 0, 0, 1), 1, 0, -10000);
        scene->render(renderer, kiln::Mat4::IDENTITY, nullptr);
        renderer->endFrame();
        // Wait for the frame: read it back.
        auto commands = RefPtr<kiln::backend::CommandBuffer>::adopt(device->newCommandBuffer());
        (void)commands->beginFrame();
        // endFrame alone may return while the drawing is still under way. Capturing the target in
        // a command buffer of its own forces it to finish, so the time covers the rendering; the
        // pixels are thrown away.
        commands->capture(target.get(), [](const kiln::backend::PixelBuffer&) {});
        commands->endFrame();
    }
    state.counters["particles/frame"] =
        static_cast<double>(drawnParticles) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    // LP_NUM_THREADS is the variable from which Mesa's software renderer llvmpipe takes its number
    // of threads. Reporting it shows under which setting a time was reached; 0 also stands for a
    // variable that is not set.
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.counters["llvmpipe_threads"] = threads != nullptr ? std::strtod(threads, nullptr) : 0.0;
    // The scene is the director's running scene and outlives this function; emptying it detaches
    // the demo, so the next size starts with its own.
    scene->removeAllChildren();
    target = nullptr;
    drainPool();
    kiln::PURandom::setSource(previous);
}
BENCHMARK(BM_DemoFrame)
    ->ArgNames({"width", "height"})
    ->Args({1242, 2688})
    ->Args({828, 1792})
    ->Unit(benchmark::kMillisecond);

} // namespace

// Benchmarks run in the order of registration by default, so one that needs the recording device
// belongs above BM_DemoFrame, which leaves OpenGL in place.
BENCHMARK_MAIN();
