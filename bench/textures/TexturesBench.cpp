// Textures on OpenGL on Mesa, headless: uploading a 2048 x 2048 RGBA8 texture through Texture2D (each
// upload waited to completion), and loading a 512 x 512 PNG through the texture cache (decode and upload,
// then the cached lookup). The labels give the machine's cores and LP_NUM_THREADS.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "platform/metal/Metal.h"
#include "tests/engine/renderer/TextureTestSupport.h"

namespace
{

using namespace kiln;

std::string machineLabel()
{
    // getenv gives null for an unset variable, which must not reach the string concatenation,
    // hence the "default" below.
    const char* threads = std::getenv("LP_NUM_THREADS");
    return "cores=" + std::to_string(std::thread::hardware_concurrency()) +
           " LP_NUM_THREADS=" + (threads != nullptr ? threads : "default");
}

// The backend on a headless OpenGL device; null without a context.
backend::DeviceMTL* headlessDevice()
{
    // The static runs the lambda on the first call only, so the benchmarks share one device. A
    // failure is kept too: after a null, later calls return null without trying again.
    static backend::DeviceMTL* device = []() -> backend::DeviceMTL*
    {
        return test::useOpenGLDevice(64, 64)
                   ? static_cast<backend::DeviceMTL*>(backend::Device::getInstance())
                   : nullptr;
    }();
    return device;
}

// Waits for the work committed so far. A queue completes its buffers in commit order, so once this
// empty one is done the earlier ones are done as well. Without it the loops would time the
// submission of an upload and not its end.
void drain(backend::DeviceMTL& device)
{
    std::shared_ptr<platform::metal::CommandBuffer> empty = device.getMTLCommandQueue()->commandBuffer();
    empty->commit();
    empty->waitUntilCompleted();
}

void BM_Texture2DUploadRGBA8_2048(benchmark::State& state)
{
    backend::DeviceMTL* device = headlessDevice();
    if (device == nullptr)
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    std::vector<std::uint8_t> pixels(2048 * 2048 * 4);
    // 31 is odd, so the bytes pass through all 256 values before repeating, every 64 pixels; for
    // example i = 9 gives 279, stored as 23.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 31);
    // adopt takes over the reference that new created. The one texture is initialised again in
    // each iteration, so its construction is not timed.
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    for (auto _ : state)
    {
        if (!texture->initWithData(pixels.data(), pixels.size(), backend::PixelFormat::RGBA8,
                                   backend::PixelFormat::RGBA8, 2048, 2048, false))
            state.SkipWithError("upload refused");
        drain(*device);
    }
    // One iteration moves 2048 * 2048 * 4 = 16,777,216 bytes. The product is taken in 64 bits
    // because 128 iterations already reach 2^31.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(pixels.size()));
    state.SetLabel(machineLabel());
}
BENCHMARK(BM_Texture2DUploadRGBA8_2048)->Unit(benchmark::kMillisecond);

// A 512 x 512 RGBA PNG in the temporary folder, written once.
const std::string& pngPath()
{
    // Written on the first call in the process; the reference returned stays valid until exit.
    static const std::string path = []
    {
        const std::string file =
            (std::filesystem::temp_directory_path() / "velmora-bench-texture.png").string();
        (void)test::writeSolidPng(file, 512, 512, {200, 100, 50, 255}); // a failure shows as a skipped run
        return file;
    }();
    return path;
}

void BM_TextureCacheLoadPng512(benchmark::State& state)
{
    backend::DeviceMTL* device = headlessDevice();
    if (device == nullptr)
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    auto cache = RefPtr<TextureCache>::adopt(new TextureCache());
    for (auto _ : state)
    {
        if (cache->addImage(pngPath()) == nullptr)
            state.SkipWithError("the image did not load");
        // Waiting before the pause keeps the upload's completion inside the measured time.
        drain(*device);
        state.PauseTiming();
        // Empties the cache so that the next addImage decodes and uploads again; otherwise each
        // iteration after the first would time a lookup.
        cache->removeAllTextures();
        state.ResumeTiming();
    }
    state.SetLabel(machineLabel());
}
BENCHMARK(BM_TextureCacheLoadPng512)->Unit(benchmark::kMillisecond);

void BM_TextureCacheCachedLookup(benchmark::State& state)
{
    if (headlessDevice() == nullptr)
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    auto cache = RefPtr<TextureCache>::adopt(new TextureCache());
    // Loaded once before the loop, so the timed calls with the same path find the image already in
    // the cache. They upload nothing, so no drain is needed.
    if (cache->addImage(pngPath()) == nullptr)
    {
        state.SkipWithError("the image did not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(cache->addImage(pngPath()));
}
BENCHMARK(BM_TextureCacheCachedLookup);

} // namespace
