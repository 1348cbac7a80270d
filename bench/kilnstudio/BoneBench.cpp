// A skeleton of 100 bones visited per frame on the recording device (no GPU work): ten limbs of ten bones
// each, a sprite skin on every bone, with and without markers (the markers of all bones go into one
// batched draw). The re-sort case changes one bone's local Z order every frame, so the draw order is
// sorted again each time. Each frame is the visit and the renderer's run over the queued commands.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "extensions/kilnstudio/bone/BoneNode.h"
#include "extensions/kilnstudio/bone/SkeletonNode.h"
#include "platform/metal/Metal.h"
#include "platform/metal/Recording.h"

namespace
{

using namespace kiln;
using kilnstudio::timeline::BoneNode;
using kilnstudio::timeline::SkeletonNode;

constexpr int kLimbs = 10;
constexpr int kBonesPerLimb = 10;

void drainPool()
{
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void useRecordingDevice()
{
    backend::Device::destroyInstance();
    auto layer = platform::metal::MetalLayer::create();
    layer->setDevice(platform::metal::createRecordingDevice());
    // A small drawable: the frame cost is the nodes' and the commands', not clearing a phone-sized target.
    layer->setDrawableSize({64, 64});
    backend::DeviceMTL::setCAMetalLayer(layer);
}

// Ten limbs hanging from the skeleton, each a chain of ten bones turned a little against its parent.
RefPtr<SkeletonNode> makeSkeleton(bool markers)
{
    RefPtr<SkeletonNode> skeleton(SkeletonNode::create());
    skeleton->setPosition(600, 1300);
    skeleton->setMarkerShown(markers);
    skeleton->setMarkerColor(Color4F(1, 1, 1, 1));
    for (int limb = 0; limb < kLimbs; ++limb)
    {
        BoneNode* parent = skeleton.get();
        for (int i = 0; i < kBonesPerLimb; ++i)
        {
            BoneNode* bone = BoneNode::create();
            bone->setName("limb" + std::to_string(limb) + "-" + std::to_string(i));
            bone->setRotation(i == 0 ? 36.0f * static_cast<float>(limb) : 5.0f);
            bone->setPosition(i == 0 ? 0.0f : 50.0f, 0.0f);
            bone->setLocalZOrder((limb * 7 + i * 3) % 11);
            bone->setMarkerShown(markers);
            bone->setMarkerColor(Color4F(0.2f, 0.6f, 1.0f, 1.0f));
            bone->addSkin(Sprite::create(), true);
            parent->addChild(bone);
            parent = bone;
        }
    }
    drainPool();
    return skeleton;
}

void BM_SkeletonVisit(benchmark::State& state)
{
    const bool markers = state.range(0) != 0;
    const bool resort = state.range(1) != 0;
    Director::setExitHandler([](int) {});
    useRecordingDevice();
    Director* director = Director::getInstance();
    {
        Renderer* renderer = director->getRenderer();
        renderer->init();
        platform::metal::Recording& recording = *backend::DeviceMTL::getCAMetalLayer()->device()->recording();
        RefPtr<SkeletonNode> skeleton = makeSkeleton(markers);
        BoneNode* turning = skeleton->getChildBones().at(0);
        int frame = 0;
        const auto runFrame = [&]
        {
            if (resort)
                turning->setLocalZOrder(frame % 2 == 0 ? 20 : -20);
            ++frame;
            renderer->beginFrame();
            skeleton->visit(renderer, Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
            renderer->render();
            renderer->endFrame();
            recording.clear();
        };
        runFrame(); // warm-up: the draw order and the batch buffers are built once
        for (auto _ : state)
            runFrame();
        state.counters["bones"] = benchmark::Counter(static_cast<double>(kLimbs * kBonesPerLimb) *
                                                         static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
        state.counters["batched"] = static_cast<double>(skeleton->getBatchVertexCount() / 4);
        state.SetLabel(std::string(markers ? "markers" : "no markers") +
                       (resort ? ", re-sort each frame" : ""));
    }
    drainPool();
    Director::destroyInstance();
    drainPool();
    backend::Device::destroyInstance();
    Director::setExitHandler(nullptr);
}
BENCHMARK(BM_SkeletonVisit)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);

} // namespace
