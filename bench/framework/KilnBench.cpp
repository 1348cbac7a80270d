// The engine-bound framework: a tile sprite filling a 1242 × 2688 screen with 16 × 16 tiles (13,104
// quads), rebuilt, and drawn on headless OpenGL; and the load and layout passes over a 1,000-node tree whose
// nodes carry loadable and layout components.
#include "bench/framework/PassCounter.h"
#include "bench/support/DirectorFixture.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/RenderTarget.h"
#include "framework/Kiln/BoxLayout.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/TileSprite.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using namespace QethGames::Kiln;

// Releases what the create() calls left in the current pool. Whatever a RefPtr or a parent node
// still holds survives, so callers take their own reference before calling this.
void drainPool()
{
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
}

// The caller's RefPtr is what keeps the sprite alive once the pool is drained. The key names the
// texture in the director's cache; the draw benchmark passes one of its own, so its texture is not
// entered under the name the rebuild benchmark uses.
kiln::RefPtr<TileSprite> screenOfTiles(const char* key = "tile")
{
    // 16 × 16 texels of four bytes, 1,024 in all. Every channel is 200, so the tile is a light
    // grey with an alpha of about 0.78.
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 200);
    // adopt takes over the reference that new starts with; the plain RefPtr constructor used for
    // the autoreleased sprite below adds one instead.
    auto image = kiln::RefPtr<kiln::Image>::adopt(new kiln::Image());
    (void)image->initWithRawData(rgba.data(), static_cast<long long>(rgba.size()), 16, 16, 8, false);
    kiln::Texture2D* texture =
        kiln::Director::getInstance()->getTextureCache()->addImageForKey(image.get(), key);
    kiln::RefPtr<TileSprite> sprite(TileSprite::create());
    sprite->setTexture(texture);
    // 1242 / 16 is 77.6, so 78 columns with the last one 10 wide, and 2688 / 16 is 168 rows: 78 ×
    // 168 = 13,104 quads.
    sprite->setContentSize({1242, 2688});
    return sprite;
}

// ---- Tile sprite ----------------------------------------------------------------------------------------

void BM_TileSpriteRebuild1242x2688(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    kiln::RefPtr<TileSprite> sprite = screenOfTiles();
    float offset = 0.0f;
    for (auto _ : state)
    {
        // The offset differs on each pass, so UpdateQuads never meets the pattern it has just
        // built.
        sprite->SetTileOffset(offset, offset); // a scrolling pattern rebuilds every frame
        offset += 0.5f;
        sprite->UpdateQuads();
        benchmark::DoNotOptimize(sprite->GetQuads().data());
    }
    state.counters["quads"] = static_cast<double>(sprite->GetQuads().size());
    drainPool();
}
BENCHMARK(BM_TileSpriteRebuild1242x2688)->Unit(benchmark::kMicrosecond);

// Drawn on headless OpenGL (llvmpipe) into a 1242 × 2688 off-screen target: every pixel covered once.
void BM_TileSpriteDraw1242x2688(benchmark::State& state)
{
    // The order matters: the OpenGL device takes over after the director is set up, and the device
    // pointer, the target and the renderer's init follow the switch so that they belong to it.
    velmora::bench::setUpRecordingDirector();
    if (!kiln::test::useOpenGLDevice(1242, 2688))
    {
        // SkipWithError only marks the run as failed; the return is what keeps the rest from
        // running without a context.
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    kiln::backend::Device* device = kiln::backend::Device::getInstance();
    kiln::backend::TextureDescriptor descriptor;
    // The texture is attached below as colour buffer 0, so it has to be made for rendering into.
    // No depth or stencil texture goes with it.
    descriptor.textureUsage = kiln::backend::TextureUsage::RENDER_TARGET;
    descriptor.width = 1242;
    descriptor.height = 2688;
    auto colour = kiln::RefPtr<kiln::backend::TextureBackend>::adopt(device->newTexture(descriptor));
    auto target = kiln::RefPtr<kiln::backend::RenderTarget>::adopt(
        device->newRenderTarget(kiln::backend::TargetBufferFlags::COLOR0, colour.get(), nullptr, nullptr));
    kiln::Renderer* renderer = kiln::Director::getInstance()->getRenderer();
    renderer->init();
    renderer->setViewport(0, 0, 1242, 2688);
    kiln::RefPtr<TileSprite> sprite = screenOfTiles("tile-gl");
    for (auto _ : state)
    {
        renderer->beginFrame();
        renderer->setRenderTarget(target.get());
        // The -1000 is the draw order of the clear, well below the sprite's, so that it comes
        // first and does not wipe the tiles.
        renderer->clear(kiln::backend::TargetBufferFlags::COLOR0, kiln::Color4F(0, 0, 0, 1), 1, 0, -1000);
        // visit only queues the sprite's commands, under an identity parent transform; render()
        // then carries them out.
        sprite->visit(renderer, kiln::Mat4::IDENTITY, 0);
        renderer->render();
        renderer->endFrame();
        // Wait for the frame: read one pixel back.
        auto commands = kiln::RefPtr<kiln::backend::CommandBuffer>::adopt(device->newCommandBuffer());
        (void)commands->beginFrame();
        // The callback drops the pixels. The read cannot finish before the drawing has, so each
        // pass times the rasterising and not just the submission, plus the small cost of the read
        // itself.
        commands->capture(target.get(), [](const kiln::backend::PixelBuffer&) {});
        commands->endFrame();
    }
    state.counters["quads"] = static_cast<double>(sprite->GetQuads().size());
    // The target goes before the colour texture it was built on, and both before the pool is
    // drained.
    target = nullptr;
    colour = nullptr;
    drainPool();
}
BENCHMARK(BM_TileSpriteDraw1242x2688)->Unit(benchmark::kMicrosecond);

// ---- Passes ---------------------------------------------------------------------------------------------

// Ten panels of eleven rows of eight leaves and the root: 1,001 nodes, a counter on every row, a box
// layout on every panel.
kiln::RefPtr<kiln::Node> thousandNodes()
{
    kiln::RefPtr<kiln::Node> root(kiln::Node::create());
    for (int p = 0; p < 10; ++p)
    {
        kiln::Node* panel = kiln::Node::create();
        panel->addComponent(BoxLayout::create(BoxLayout::kVertical, kiln::ui::Margin(4, 4, 4, 4), 2, 0.5f));
        root->addChild(panel);
        for (int r = 0; r < 11; ++r)
        {
            kiln::Node* row = kiln::Node::create();
            row->addComponent(velmora::bench::PassCounter::create());
            panel->addChild(row);
            for (int l = 0; l < 8; ++l)
            {
                kiln::Node* leaf = kiln::Node::create();
                // Only the leaves are given a size here; rows and panels get none.
                leaf->setContentSize({20, 10});
                row->addChild(leaf);
            }
        }
    }
    // The tree outlives this: each child is held by its parent and the root by the RefPtr. The
    // timed passes then start with the building's leftovers gone from the pool.
    drainPool();
    return root;
}

// The tree is built once, outside the timing, so from the second iteration on the pass walks nodes
// it has already been over. The loadable parts are the 110 row counters.
void BM_LoadPass1000Nodes(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    kiln::RefPtr<kiln::Node> root = thousandNodes();
    for (auto _ : state)
        RunLoadPass(root.get());
}
BENCHMARK(BM_LoadPass1000Nodes)->Unit(benchmark::kMicrosecond);

// Layout components sit on two levels here: 10 box layouts on the panels and 110 counters on the
// rows beneath them. As in the load pass, one tree serves all iterations.
void BM_LayoutPass1000Nodes(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    kiln::RefPtr<kiln::Node> root = thousandNodes();
    for (auto _ : state)
        RunLayoutPass(root.get());
}
BENCHMARK(BM_LayoutPass1000Nodes)->Unit(benchmark::kMicrosecond);

} // namespace
