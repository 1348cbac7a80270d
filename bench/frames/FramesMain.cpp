// The engine's side of the frame benchmarks: the benchmark scene (bench/support/SpriteField.h) as the
// game draws it, every sprite a node of a running scene moved and turned each frame, through the
// director, its renderer, the Metal backend and the graphics layer: headless (the platform view over the
// surfaceless device) or in the engine's SDL2 window (the same view over the window's context). Frames are
// driven as fast as they go; unchanged frames are never skipped here.
//
//   bench_frames [--size WxH] [--sprites N] [--textures K] [--frames F] [--warmup W] [--window]
//                [--no-texture-batching] [--staged] [--png FILE]
//
// Prints one line of figures (bench/support/FrameMeter.h) with the draw calls of the last frame. Exit
// status 1 when the view cannot be made.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/FrameMeter.h"
#include "bench/support/RunOptions.h"
#include "bench/support/SpriteField.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "platform/metal/Window.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uiscreen/Screen.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace
{

using velmora::bench::FrameMeter;
using velmora::bench::SpriteField;

struct Options : velmora::bench::RunOptions
{
    bool textureBatching = true;
    bool inPlace = true;
};

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::string_view(argv[i]) == "--no-texture-batching")
            options.textureBatching = false;
        else if (std::string_view(argv[i]) == "--staged")
            options.inPlace = false;
        else if (velmora::bench::parseRunOption(argc, argv, i, options, 1000) !=
                 velmora::bench::Parsed::Taken)
            return false;
    }
    return true;
}

// Waits for every frame committed so far.
void drain()
{
    auto* device = static_cast<kiln::backend::DeviceMTL*>(kiln::backend::Device::getInstance());
    std::shared_ptr<platform::metal::CommandBuffer> empty = device->getMTLCommandQueue()->commandBuffer();
    empty->commit();
    empty->waitUntilCompleted();
}

class SpriteScene
{
public:
    explicit SpriteScene(const SpriteField& field) : _field(field)
    {
        for (int k = 0; k < field.textures; ++k)
        {
            const std::vector<std::uint8_t> texels = SpriteField::texels(k);
            auto texture = kiln::RefPtr<kiln::Texture2D>::adopt(new kiln::Texture2D());
            if (!texture->initWithData(texels.data(), texels.size(), kiln::backend::PixelFormat::RGBA8,
                                       kiln::backend::PixelFormat::RGBA8, SpriteField::kSide,
                                       SpriteField::kSide, false))
                std::fprintf(stderr, "bench_frames: texture %d not made\n", k);
            _textures.push_back(texture);
        }
        _scene = kiln::RefPtr<kiln::Scene>(kiln::Scene::create());
        for (int i = 0; i < field.count; ++i)
        {
            kiln::Sprite* sprite = kiln::Sprite::createWithTexture(
                _textures[static_cast<std::size_t>(field.textureOf(i))].get());
            sprite->setOpacity(SpriteField::kOpacity);
            _scene->addChild(sprite);
            _sprites.push_back(sprite);
        }
        place(0);
    }

    kiln::Scene* scene() const { return _scene.get(); }

    void place(long long frame)
    {
        for (int i = 0; i < _field.count; ++i)
        {
            const SpriteField::Placement p = _field.at(i, frame);
            kiln::Sprite* sprite = _sprites[static_cast<std::size_t>(i)];
            sprite->setPosition(p.x, p.y);
            sprite->setRotation(p.angle);
        }
    }

private:
    SpriteField _field;
    std::vector<kiln::RefPtr<kiln::Texture2D>> _textures;
    kiln::RefPtr<kiln::Scene> _scene;
    std::vector<kiln::Sprite*> _sprites; // children of the scene
};

int run(const Options& options)
{
    const SpriteField& field = options.field;
    platform::uiscreen::screenAnswers().scale = 1;
    platform::uikit::setMainScreenBounds(platform::uikit::makeRect(0, 0, field.width, field.height));
    std::shared_ptr<platform::metal::Window> window;
    if (options.window)
    {
        window = platform::metal::Window::create("bench_frames", field.width, field.height);
        if (!window)
        {
            std::fprintf(stderr, "bench_frames: no window\n");
            return 1;
        }
        platform::uikit::KLEAGLView::setMainWindow(window);
    }

    kiln::Director::setExitHandler([](int) {});
    kiln::Director* director = kiln::Director::getInstance();
    kiln::GLViewImpl* view = kiln::GLViewImpl::create("bench_frames");
    if (view == nullptr)
    {
        std::fprintf(stderr, "bench_frames: no view\n");
        return 1;
    }
    director->setGLView(view);
    view->setDesignResolutionSize(static_cast<float>(field.width), static_cast<float>(field.height),
                                  static_cast<int>(kiln::ResolutionPolicy::STRETCH));
    director->setProjection(kiln::Director::Projection::_2D);
    director->getRenderer()->setBatchesAcrossTextures(options.textureBatching);
    director->getRenderer()->setWritesBuffersInPlace(options.inPlace);

    SpriteScene sprites(field);
    director->runWithScene(sprites.scene());
    platform::uikit::KLEAGLView* platformView = view->getPlatformView();
    // Every frame changes here, but the comparison must not pay for looking: frames are drawn as they come.
    if (platformView->layer())
        platformView->layer()->setSkipsUnchangedFrames(false);

    long long frame = 0;
    const auto step = [&]
    {
        sprites.place(frame++);
        platformView->pumpEvents();
        director->mainLoop(1.0f / 60.0f);
    };
    for (int n = 0; n < options.warmup; ++n)
        step();
    FrameMeter meter;
    meter.start();
    for (int n = 0; n < options.frames; ++n)
        step();
    // The frames in flight complete before the clock stops.
    drain();
    meter.stop(options.frames);
    const std::uint64_t draws = director->getRenderer()->getDrawnBatches();

    if (!options.png.empty())
    {
        kiln::backend::PixelBuffer pixels;
        kiln::backend::Device::getInstance()->setFrameBufferOnly(false);
        auto* listener = director->getEventDispatcher()->addCustomEventListener(
            kiln::Director::EVENT_AFTER_DRAW,
            [&](kiln::EventCustom*)
            {
                director->getRenderer()->getCommandBuffer()->capture(
                    nullptr, [&](const kiln::backend::PixelBuffer& captured) { pixels = captured; });
            });
        --frame;
        step();
        director->getEventDispatcher()->removeEventListener(listener);
        if (!kiln::test::writePng(options.png, pixels))
            std::fprintf(stderr, "bench_frames: %s not written\n", options.png.c_str());
    }

    meter.report(options.window ? "engine-window" : "engine",
                 "draws=" + std::to_string(draws) + " textures=" + std::to_string(field.textures) +
                     " sprites=" + std::to_string(field.count) + " size=" + std::to_string(field.width) +
                     "x" + std::to_string(field.height) +
                     " texture_batching=" + (options.textureBatching ? "on" : "off") +
                     " buffers=" + (options.inPlace ? "in-place" : "staged"));

    director->end();
    director->mainLoop();
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    platform::uikit::KLEAGLView::setMainWindow(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
    {
        std::fprintf(stderr, "usage: bench_frames [--size WxH] [--sprites N] [--textures K] [--frames F] "
                             "[--warmup W] [--window] [--no-texture-batching] [--staged] [--png FILE]\n");
        return 2;
    }
    return run(options);
}
