// Decoding 2048 x 2048 images: PNG and JPEG through the engine beside the raw library producing the same
// pixel format from the same file, and software ASTC with 1, 2 and all worker threads.
extern "C"
{
#include <astcenc.h>
}
#include "engine/base/Configuration.h"
#include "engine/platform/AstcDecoder.h"
#include "engine/platform/Image.h"
#include "platform/metal/DeviceAnswers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;
// A multiple of 4, so the 4 x 4 ASTC blocks below cover the picture exactly, with no partial
// blocks at the edges.
constexpr int kSide = 2048;

// An opaque picture with smooth areas and detail, so both codecs have real work.
Bytes makePicture(int components)
{
    Bytes pixels(static_cast<std::size_t>(kSide) * kSide * components);
    // The fixed seed gives the same pixels on every run, which keeps file sizes and timings
    // comparable between runs.
    unsigned seed = 12345;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            // A linear congruential step; the unsigned product wraps by design. The noise comes
            // from bits 16 to 19, as the lowest bits of such a generator repeat after very few
            // steps, and lies between 0 and 15.
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((seed >> 16) & 15);
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kSide + x) * components];
            // A ramp that rises by one every 4 pixels and wraps at 256: at x = 1023 the ramp is
            // 255, so a noise of 1 gives 256 and is stored as 0.
            p[0] = static_cast<unsigned char>((x / 4 + noise) & 255);
            p[1] = static_cast<unsigned char>((y / 4 + noise) & 255);
            p[2] = static_cast<unsigned char>(((x ^ y) / 8) & 255);
            if (components == 4)
                p[3] = 255;
        }
    return pixels;
}

// libpng hands over the encoded file in pieces of varying length; each is appended to the Bytes
// registered through png_set_write_fn, so the vector ends up holding the whole file.
void pngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The file is encoded on the first call and kept for the whole run. Callers fetch it before their
// timed loop, so encoding never enters a measurement, and the engine and the raw library read
// identical bytes.
const Bytes& pngFile()
{
    static const Bytes file = []
    {
        const Bytes pixels = makePicture(3);
        Bytes out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &out, pngWrite, nullptr);
        png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < kSide; ++y)
            png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * kSide * 3);
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        return out;
    }();
    return file;
}

const Bytes& jpegFile()
{
    static const Bytes file = []
    {
        const Bytes pixels = makePicture(3);
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // The library allocates the block and may replace it with a larger one as the output
        // grows, so buffer and size are only final after jpeg_finish_compress. The caller has to
        // free the block.
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = kSide;
        info.image_height = kSide;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        // jpeg_write_scanlines advances next_scanline itself, so the loop has no counter of its
        // own; each row starts 2048 * 3 = 6144 bytes after the one before.
        while (info.next_scanline < info.image_height)
        {
            JSAMPROW row = const_cast<unsigned char*>(pixels.data()) +
                           static_cast<std::size_t>(info.next_scanline) * kSide * 3;
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        const kiln::MallocPtr<unsigned char> compressed(buffer); // jpeg_mem_dest's block
        return Bytes(compressed.get(), compressed.get() + size);
    }();
    return file;
}

// The image is created and released inside the loop, so the time covers allocating and freeing as
// well as decoding, as it does in the raw library benchmarks.
void engineDecode(benchmark::State& state, const Bytes& file)
{
    for (auto _ : state)
    {
        auto* image = new kiln::Image();
        if (!image->initWithImageData(const_cast<unsigned char*>(file.data()),
                                      static_cast<long long>(file.size()), false))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image->getData());
        image->release();
    }
    // Throughput is counted in decoded RGB bytes, 2048 * 2048 * 3 = 12582912 per pass, not in file
    // bytes; the raw benchmarks use the same figure, so the rates compare directly.
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * kSide * kSide * 3);
}

void BM_EnginePng(benchmark::State& state)
{
    engineDecode(state, pngFile());
}

void BM_EngineJpeg(benchmark::State& state)
{
    engineDecode(state, jpegFile());
}

// A read position in a file held elsewhere: offset is the next unread byte, and the file must
// outlive the reader.
struct PngReader
{
    const Bytes* file;
    std::size_t offset;
};

void pngRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    std::memcpy(out, reader->file->data() + reader->offset, length);
    reader->offset += length;
}

// The library alone: RGB8 out, into a malloc'ed buffer, as the engine produces it.
void BM_RawLibpng(benchmark::State& state)
{
    const Bytes& file = pngFile();
    for (auto _ : state)
    {
        // Made anew for each pass, since pngRead moves the offset on and the next decode has to
        // begin at byte 0.
        PngReader reader{&file, 0};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_read_fn(png, &reader, pngRead);
        png_read_info(png, info);
        png_read_update_info(png, info);
        // Asked for after png_read_update_info, which settles the output row layout. For this
        // picture it is 6144 bytes, so the block below takes 6144 * 2048 = 12582912.
        const std::size_t rowBytes = png_get_rowbytes(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        const kiln::MallocPtr<unsigned char> pixels = kiln::allocateBlock<unsigned char>(rowBytes * height);
        // png_read_image wants one pointer per row; they all point into the single block, so the
        // rows lie one after another without gaps.
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = pixels.get() + y * rowBytes;
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * kSide * kSide * 3);
}

void BM_RawLibjpeg(benchmark::State& state)
{
    const Bytes& file = jpegFile();
    for (auto _ : state)
    {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, file.data(), file.size());
        jpeg_read_header(&info, TRUE);
        // Has to stand between these two calls: jpeg_read_header sets a default output colour
        // space, and jpeg_start_decompress fixes the output size and component count that the
        // stride is computed from.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        const std::size_t stride = static_cast<std::size_t>(info.output_width) * info.output_components;
        const kiln::MallocPtr<unsigned char> pixels =
            kiln::allocateBlock<unsigned char>(stride * info.output_height);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = pixels.get() + info.output_scanline * stride;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * kSide * kSide * 3);
}

// A 2048 x 2048 ASTC file (4 x 4 blocks) made once with the encoder on every core.
const Bytes& astcFile()
{
    static const Bytes file = []
    {
        Bytes pixels = makePicture(4);
        astcenc_config config;
        astcenc_config_init(ASTCENC_PRF_LDR, 4, 4, 1, ASTCENC_PRE_FASTEST, 0, &config);
        // hardware_concurrency may return 0 when the number is unknown; the encoder still needs
        // one thread.
        const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
        astcenc_context* context = nullptr;
        astcenc_context_alloc(&config, threads, &context);
        void* slices[1] = {pixels.data()};
        astcenc_image image{kSide, kSide, 1, ASTCENC_TYPE_U8, slices};
        const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
        Bytes out = {0x13, 0xAB, 0xA1, 0x5C, 4, 4, 1, 0x00, 0x08, 0x00, 0x00, 0x08, 0x00, 1, 0, 0};
        // Remembers where the leading 16 bytes end. The blocks follow them: 512 * 512 blocks of 16
        // bytes are 4194304, so the whole file is 4194320 bytes.
        const std::size_t header = out.size();
        out.resize(header + static_cast<std::size_t>(kSide / 4) * (kSide / 4) * 16);
        std::vector<std::thread> workers;
        // Every thread works on the same image and context under its own index, from 0 to threads
        // - 1, which is why i is captured by value. The other captures are references to locals,
        // so all threads are joined before the context is freed and the function returns.
        for (unsigned i = 0; i < threads; ++i)
            workers.emplace_back(
                [&, i] {
                    astcenc_compress_image(context, &image, &swizzle, out.data() + header,
                                           out.size() - header, i);
                });
        for (std::thread& worker : workers)
            worker.join();
        astcenc_context_free(context);
        return out;
    }();
    return file;
}

void BM_AstcSoftware(benchmark::State& state)
{
    const Bytes& file = astcFile();
    // Switched off before the configuration gathers its answers, so that the engine finds no ASTC
    // support and decodes in software.
    platform::metal::setFeature(platform::metal::Feature::ASTC, false);
    kiln::Configuration::getInstance()->gatherGPUInfo();
    auto* manager = kiln::astc_decompress_job_manager::get_instance();
    manager->set_worker_count(static_cast<unsigned>(state.range(0)));
    // Read back from the manager instead of copied from the argument, because argument 0 stands
    // for a number that depends on the machine.
    state.counters["workers"] = manager->worker_count();
    for (auto _ : state)
    {
        auto* image = new kiln::Image();
        // The format is checked too: data left in ASTC blocks would not be RGBA8, and the loop
        // would then be timing something other than the decoder.
        if (!image->initWithImageData(const_cast<unsigned char*>(file.data()),
                                      static_cast<long long>(file.size()), false) ||
            image->getPixelFormat() != kiln::backend::PixelFormat::RGBA8)
            state.SkipWithError("ASTC decode failed");
        benchmark::DoNotOptimize(image->getData());
        image->release();
    }
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * kSide * kSide);
}
} // namespace

BENCHMARK(BM_EnginePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawLibjpeg)->Unit(benchmark::kMillisecond);
// Argument 0: one worker per hardware thread.
BENCHMARK(BM_AstcSoftware)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
