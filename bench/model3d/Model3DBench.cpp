// Engine 3D: 100 skinned models animated per frame (clips, skeletons, palettes); reading a 50,000-vertex
// skinned model from ".k3b" and ".k3t"; converting a large Wavefront file; a cache-hit load; one animate
// update of a 60-bone rig cross-fading two clips; the matrix palette; drawing lit meshes; the box after a
// move; creating a binding with 1,000 alive. Models are written by the tests' model writer into a
// temporary folder at start; the device is the recording one (buffers are made, nothing is drawn).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/DirectorFixture.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Light.h"
#include "engine/2d/Scene.h"
#include "engine/3d/Animate3D.h"
#include "engine/3d/Animation3D.h"
#include "engine/3d/Bundle3D.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshMaterial.h"
#include "engine/3d/MeshRenderer.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/VertexAttribBinding.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Technique.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/RenderTarget.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/3d/ModelFileWriter.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/renderer/TextureTestSupport.h"

namespace
{

using kiln::testing::TestModel;

// A grid of `side` × `side` vertices skinned to a chain of `bones` bones, with clips "walk" and "run".
TestModel rig(int bones, int side)
{
    TestModel model;
    TestModel::Mesh mesh;
    mesh.attributes = kiln::testing::skinnedAttributes();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            // Integer division spreads the rows over the bones before the cast. With 60 bones and
            // 16 rows, row 1 gets 60 / 16 = 3 and row 15 gets 900 / 16 = 56, so bones are skipped;
            // with 40 bones and 224 rows, five or six neighbouring rows share a bone.
            const float bone = static_cast<float>((y * bones) / side);
            const float next = std::min(bone + 1, static_cast<float>(bones - 1));
            // Sixteen floats per vertex in the order position, normal, texture coordinate, four
            // weights, four bone indices. This order has to match skinnedAttributes(), since the
            // values are stored without names. The weights 0.7 and 0.3 sum to 1 and the two spare
            // influences have weight 0.
            const float v[16] = {static_cast<float>(x),
                                 static_cast<float>(y),
                                 0,
                                 0,
                                 0,
                                 1,
                                 static_cast<float>(x) / side,
                                 static_cast<float>(y) / side,
                                 0.7f,
                                 0.3f,
                                 0,
                                 0,
                                 bone,
                                 next,
                                 0,
                                 0};
            mesh.vertices.insert(mesh.vertices.end(), v, v + 16);
        }
    TestModel::Part part{"body", {}, {}};
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x)
        {
            // Sixteen-bit indices limit the grid: 224 × 224 gives 50,176 vertices, with 50,175 as
            // the highest index, which fits below 65,536. A side above 256 would wrap around
            // without an error and join the wrong vertices.
            const auto i = static_cast<std::uint16_t>(y * side + x);
            const auto s = static_cast<std::uint16_t>(side);
            for (std::uint16_t index :
                 {i, static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(i + s),
                  static_cast<std::uint16_t>(i + s), static_cast<std::uint16_t>(i + 1),
                  static_cast<std::uint16_t>(i + s + 1)})
                part.indices.push_back(index);
        }
    float box[6] = {0, 0, 0, static_cast<float>(side), static_cast<float>(side), 0};
    std::copy(box, box + 6, part.box);
    mesh.parts.push_back(part);
    model.meshes.push_back(mesh);
    model.materials.push_back({"skin", {{"diffuse", "skin.png"}}});

    kiln::Mat4 step;
    // Element 13 is the y translation of a column-major matrix. The chain is stretched over the
    // grid's height: 16 rows and 60 bones give 16 / 60, about 0.27, from one bone to the next.
    step.m[13] = static_cast<float>(side) / static_cast<float>(bones);
    TestModel::Node* parent = nullptr;
    TestModel::Node root{"bone0", true, kiln::Mat4(), {}, {}};
    std::vector<TestModel::Bone> skinBones;
    model.skin.root = "bone0";
    parent = &root;
    skinBones.push_back({"bone0", kiln::Mat4()});
    for (int b = 1; b < bones; ++b)
    {
        // parent points at an element of a children vector. Each of these vectors receives a
        // single child, so no later push_back moves the element pointed at. A second child for the
        // same bone could move the first one and leave parent dangling.
        parent->children.push_back({"bone" + std::to_string(b), true, step, {}, {}});
        parent = &parent->children.back();
        skinBones.push_back({"bone" + std::to_string(b), kiln::Mat4()});
        model.skin.links.push_back({"bone" + std::to_string(b), "bone" + std::to_string(b - 1), step});
    }
    // The root is copied into the model, so this has to wait until the chain hangs below it;
    // copied earlier, it would bring bone0 alone.
    model.nodes.push_back(root);
    model.nodes.push_back({"body", false, kiln::Mat4(), {{"body", "skin", skinBones}}, {}});
    model.hasSkin = true;
    model.skin.bones = skinBones;
    for (const char* name : {"walk", "run"})
    {
        // The two clips differ in name only: the keys below do not depend on it. A cross-fade
        // between them therefore blends equal poses when both are at the same time, while there
        // are still two clips to evaluate.
        TestModel::Animation clip{name, 1.0f, {}};
        for (int b = 0; b < bones; ++b)
        {
            TestModel::Track track{"bone" + std::to_string(b), {}};
            for (int k = 0; k <= 8; ++k)
            {
                TestModel::Key key;
                key.time = static_cast<float>(k) / 8.0f;
                key.hasRotation = key.hasScale = key.hasTranslation = true;
                // Swing of at most 0.2 radians, shifted by one radian from bone to bone. For bone
                // 0 at time 0.25 the sine is 1 and the angle 0.2, which gives the quaternion z =
                // sin 0.1 = 0.0998 and w = cos 0.1 = 0.995.
                const float angle = std::sin(key.time * 6.2831853f + static_cast<float>(b)) * 0.2f;
                key.rotation[2] = std::sin(angle / 2);
                key.rotation[3] = std::cos(angle / 2);
                key.translation[1] = b == 0 ? 0.0f : step.m[13];
                track.keys.push_back(key);
            }
            clip.tracks.push_back(track);
        }
        model.animations.push_back(clip);
    }
    return model;
}

struct Files
{
    kiln::testing::TempFolder folder;

    Files()
    {
        velmora::bench::setUpRecordingDirector();
        ::platform::filesystem::setResourceRoot(folder.path());
        // The root has to change before the FileUtils instance is dropped, so that the instance
        // made on the next use starts out with the temporary folder.
        kiln::FileUtils::destroyInstance();
        if (!kiln::test::writeSolidPng(folder / "skin.png", 4, 4, {200, 160, 120}) ||
            !kiln::test::writeSolidPng(folder / "paper.png", 4, 4, {250, 250, 250}))
            std::abort();
        write("rig60.k3b", kiln::testing::writeK3b(rig(60, 16), 0, 9));
        write("rig30.k3b", kiln::testing::writeK3b(rig(30, 16), 0, 9));
        const TestModel big = rig(40, 224); // 50,176 vertices
        write("big.k3b", kiln::testing::writeK3b(big, 0, 9));
        folder.write("big.k3t", kiln::testing::writeK3t(big, "0.9"));
        std::string obj = "mtllib big.mtl\nusemtl paper\n";
        const int side = 224;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                obj += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\nvt " + std::to_string(x) +
                       " " + std::to_string(y) + "\n";
        obj += "vn 0 0 1\n";
        for (int y = 0; y + 1 < side; ++y)
            for (int x = 0; x + 1 < side; ++x)
            {
                // Wavefront indices start at 1. The corners go around the cell, so the first face
                // is 1, 2, 226, 225; position and texture coordinate share a number because they
                // were written in pairs, and the last 1 picks the single normal.
                const int i = y * side + x + 1;
                const auto c = [](int v) { return std::to_string(v) + "/" + std::to_string(v) + "/1 "; };
                obj += "f " + c(i) + c(i + 1) + c(i + side + 1) + c(i + side) + "\n";
            }
        folder.write("big.obj", obj);
        folder.write("big.mtl", "newmtl paper\nKd 1 1 1\nmap_Kd paper.png\n");
    }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        folder.write(name, std::string(bytes.begin(), bytes.end()));
    }
};

Files& files()
{
    // Built on the first call and kept until the process ends, so the temporary folder outlives
    // the benchmarks. They call files() before their timed loop, which keeps the writing out of
    // the measurement.
    static Files instance;
    return instance;
}

void drain()
{
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_HundredSkinnedModelsPerFrame(benchmark::State& state)
{
    (void)files();
    kiln::Director* director = kiln::Director::getInstance();
    std::vector<kiln::RefPtr<kiln::MeshRenderer>> models;
    for (int i = 0; i < 100; ++i)
    {
        models.emplace_back(kiln::MeshRenderer::create("rig30.k3b"));
        models.back()->onEnter();
        models.back()->runAction(kiln::RepeatForever::create(
            kiln::Animate3D::create(kiln::Animation3D::create("rig30.k3b", i % 2 ? "walk" : "run"))));
    }
    for (auto _ : state)
    {
        // The order matters: the actions write the poses, then the bone matrices are computed from
        // them, and last the palette is read. Reading it earlier could give the previous frame's
        // pose.
        director->getActionManager()->update(1.0f / 60.0f);
        for (const auto& model : models)
        {
            model->getSkeleton()->updateBoneMatrix();
            benchmark::DoNotOptimize(model->getMeshByIndex(0)->getSkin()->getMatrixPalette());
        }
    }
    for (const auto& model : models)
    {
        model->stopAllActions();
        model->onExit();
    }
    drain();
}
BENCHMARK(BM_HundredSkinnedModelsPerFrame)->Unit(benchmark::kMillisecond);

void BM_ReadSkinnedModel(benchmark::State& state, const char* path)
{
    (void)files();
    for (auto _ : state)
    {
        kiln::NodeDatas nodes;
        kiln::MeshDatas meshes;
        kiln::MaterialDatas materials;
        if (!kiln::MeshRenderer::loadFromFile(path, &nodes, &meshes, &materials))
            state.SkipWithError("the model does not load");
        benchmark::DoNotOptimize(meshes.meshes.data());
    }
}
BENCHMARK_CAPTURE(BM_ReadSkinnedModel, k3b_50k_vertices, "big.k3b")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadSkinnedModel, k3t_50k_vertices, "big.k3t")->Unit(benchmark::kMillisecond);

void BM_ConvertLargeObj(benchmark::State& state)
{
    (void)files();
    const std::string path = files().folder / "big.obj";
    for (auto _ : state)
    {
        kiln::NodeDatas nodes;
        kiln::MeshDatas meshes;
        kiln::MaterialDatas materials;
        if (!kiln::Bundle3D::loadObjModel(meshes, materials, nodes, path))
            state.SkipWithError("the conversion fails");
        benchmark::DoNotOptimize(meshes.meshes.data());
    }
}
BENCHMARK(BM_ConvertLargeObj)->Unit(benchmark::kMillisecond);

void BM_CacheHitLoad(benchmark::State& state)
{
    (void)files();
    // This first load fills the cache before timing starts, and the reference keeps the model
    // alive when the pool is drained.
    kiln::RefPtr<kiln::MeshRenderer> first(kiln::MeshRenderer::create("rig60.k3b"));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(kiln::MeshRenderer::create("rig60.k3b"));
        // Freeing the model made in this pass is left out of the time but has to happen, or the
        // pool would grow with the number of iterations.
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CacheHitLoad)->Unit(benchmark::kMicrosecond);

void BM_AnimateCrossFade60Bones(benchmark::State& state)
{
    (void)files();
    kiln::RefPtr<kiln::MeshRenderer> model(kiln::MeshRenderer::create("rig60.k3b"));
    kiln::RefPtr<kiln::Animate3D> walk(
        kiln::Animate3D::create(kiln::Animation3D::create("rig60.k3b", "walk")));
    kiln::RefPtr<kiln::Animate3D> run(kiln::Animate3D::create(kiln::Animation3D::create("rig60.k3b", "run")));
    // The actions are started by hand and not through runAction, so nothing else advances them and
    // the loop decides the time they see. walk comes first because starting run on the same target
    // is what begins the transition.
    walk->startWithTarget(model.get());
    run->startWithTarget(model.get()); // fades in while walk fades out
    float t = 0.01f;
    for (auto _ : state)
    {
        walk->update(t);
        run->update(t);
        t = t >= 0.05f ? 0.01f : t + 0.0001f; // stays inside the transition
    }
    run->stop();
    walk->stop();
    drain();
}
BENCHMARK(BM_AnimateCrossFade60Bones)->Unit(benchmark::kMicrosecond);

void BM_MatrixPalette60Bones(benchmark::State& state)
{
    (void)files();
    kiln::RefPtr<kiln::MeshRenderer> model(kiln::MeshRenderer::create("rig60.k3b"));
    kiln::MeshSkin* skin = model->getMeshByIndex(0)->getSkin();
    for (auto _ : state)
    {
        // The root is the ancestor of the other 59 bones. Marking it makes the palette call work
        // through the chain again; otherwise it could reuse the matrices of the previous pass.
        model->getSkeleton()->getRootBone(0)->setWorldMatDirty();
        benchmark::DoNotOptimize(skin->getMatrixPalette());
    }
    drain();
}
BENCHMARK(BM_MatrixPalette60Bones)->Unit(benchmark::kMicrosecond);

void BM_BoxAfterMove(benchmark::State& state)
{
    (void)files();
    kiln::RefPtr<kiln::MeshRenderer> model(kiln::MeshRenderer::create("rig60.k3b"));
    float x = 0;
    for (auto _ : state)
    {
        model->setPosition3D(kiln::Vec3(x += 0.5f, 0, 0));
        benchmark::DoNotOptimize(model->getAABB());
    }
    drain();
}
BENCHMARK(BM_BoxAfterMove)->Unit(benchmark::kNanosecond);

void BM_CreateBindingWithThousandAlive(benchmark::State& state)
{
    (void)files();
    kiln::RefPtr<kiln::MeshRenderer> model(kiln::MeshRenderer::create("rig60.k3b"));
    kiln::MeshIndexData* indexData = model->getMeshByIndex(0)->getMeshIndexData();
    std::vector<kiln::RefPtr<kiln::MeshMaterial>> materials;
    std::vector<kiln::RefPtr<kiln::VertexAttribBinding>> alive;
    for (int i = 0; i < 1000; ++i)
    {
        // A binding is requested by index data and pass. The index data is shared, so each binding
        // gets a material of its own and with it a different pass; with one pass for all, create
        // might hand back a binding that exists.
        materials.emplace_back(kiln::MeshMaterial::createBuiltInMaterial(kiln::MeshMaterial::DIFFUSE, true));
        alive.emplace_back(kiln::VertexAttribBinding::create(
            indexData, materials.back()->getTechnique()->getPassByIndex(0)));
    }
    drain();
    state.counters["alive"] = static_cast<double>(kiln::VertexAttribBinding::getLiveCount());
    for (auto _ : state)
    {
        state.PauseTiming();
        kiln::RefPtr<kiln::MeshMaterial> material(
            kiln::MeshMaterial::createBuiltInMaterial(kiln::MeshMaterial::DIFFUSE, true));
        state.ResumeTiming();
        kiln::RefPtr<kiln::VertexAttribBinding> binding(
            kiln::VertexAttribBinding::create(indexData, material->getTechnique()->getPassByIndex(0)));
        benchmark::DoNotOptimize(binding.get());
        state.PauseTiming();
        // The binding was made from the material's pass, so it goes first. The drain then drops
        // the pool's references, which brings the number of live bindings back before the next
        // pass.
        binding.reset();
        material.reset();
        drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateBindingWithThousandAlive)->Unit(benchmark::kMicrosecond);

// Last: it moves the process to headless OpenGL and draws into a 256 x 256 target of its own.
void BM_DrawLitMeshes(benchmark::State& state)
{
    (void)files();
    // The cached meshes hold buffers of the recording device. They have to go before the device
    // changes, or the models below would be created with buffers that OpenGL does not know.
    kiln::MeshRendererCache::getInstance()->removeAllMeshRenderData();
    if (!kiln::test::useOpenGLDevice(256, 256))
    {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    kiln::backend::Device* device = kiln::backend::Device::getInstance();
    kiln::backend::TextureDescriptor descriptor;
    descriptor.textureUsage = kiln::backend::TextureUsage::RENDER_TARGET;
    descriptor.width = 256;
    descriptor.height = 256;
    auto color = kiln::RefPtr<kiln::backend::TextureBackend>::adopt(device->newTexture(descriptor));
    descriptor.textureFormat = kiln::backend::PixelFormat::D32FS8;
    auto depth = kiln::RefPtr<kiln::backend::TextureBackend>::adopt(device->newTexture(descriptor));
    auto target = kiln::RefPtr<kiln::backend::RenderTarget>::adopt(device->newRenderTarget(
        kiln::backend::TargetBufferFlags::COLOR0 | kiln::backend::TargetBufferFlags::DEPTH_AND_STENCIL,
        color.get(), depth.get(), depth.get()));
    kiln::Director* director = kiln::Director::getInstance();
    kiln::Renderer* renderer = director->getRenderer();
    renderer->init();
    renderer->setViewport(0, 0, 256, 256);

    kiln::Scene* scene = kiln::Scene::create();
    for (int i = 0; i < 100; ++i)
    {
        kiln::MeshRenderer* model = kiln::MeshRenderer::create("rig30.k3b");
        // Ten columns and ten rows, 20 apart, from -100 to 80. Model 37 stands at x = 7 * 20 - 100
        // = 40 and y = 3 * 20 - 100 = -40.
        model->setPosition3D(
            kiln::Vec3(static_cast<float>(i % 10) * 20 - 100, static_cast<float>(i / 10) * 20 - 100, -400));
        scene->addChild(model);
    }
    scene->addChild(kiln::DirectionLight::create(kiln::Vec3(0, 0, -1), kiln::Color3B::WHITE));
    scene->addChild(kiln::PointLight::create(kiln::Vec3(0, 0, 10), kiln::Color3B::WHITE, 500));
    scene->addChild(kiln::AmbientLight::create(kiln::Color3B(60, 60, 60)));
    director->runWithScene(scene);
    director->setNextScene();
    for (auto _ : state)
    {
        renderer->beginFrame();
        renderer->setRenderTarget(target.get());
        renderer->clear(kiln::backend::TargetBufferFlags::ALL, kiln::Color4F(0, 0, 0, 1), 1, 0, -10000);
        scene->render(renderer, kiln::Mat4::IDENTITY, nullptr);
        renderer->endFrame();
    }
    state.counters["meshes"] = 100;
}
BENCHMARK(BM_DrawLitMeshes)->Unit(benchmark::kMillisecond);

} // namespace

// Google Benchmark runs the benchmarks in the order of registration by default, so a new one
// belongs above BM_DrawLitMeshes, which does not switch the device back.
BENCHMARK_MAIN();
