#include "engine/platform/Image.h"

#include "engine/base/Configuration.h"
#include "engine/base/Data.h"
#include "engine/base/ZipUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ImagePKM.h"
#include "engine/platform/ImageTGA.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 65536
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace kiln
{

namespace
{
// PNG images with alpha are premultiplied as they load; nothing in the engine turns this off.
constexpr bool kPngPremultiply = true;

std::atomic<int> s_maxSideOverride{0};

bool startsWith(const unsigned char* data, long long length, const char* magic, std::size_t count,
                long long needed)
{
    return length >= needed && std::memcmp(data, magic, count) == 0;
}

std::uint32_t readLE32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool pkmHeaderValid(const unsigned char* data, long long length, char versionMajor)
{
    if (length < 16 || std::memcmp(data, "PKM ", 4) != 0 ||
        data[4] != static_cast<unsigned char>(versionMajor) || data[5] != '0')
        return false;
    if (versionMajor == '1')
    {
        if (data[6] != 0 || data[7] != 0)
            return false;
    }
    else if (data[6] != 0 || (data[7] != 1 && data[7] != 3))
        return false;
    auto be16 = [&](int offset) { return static_cast<unsigned>((data[offset] << 8) | data[offset + 1]); };
    const unsigned paddedWidth = be16(8), paddedHeight = be16(10), width = be16(12), height = be16(14);
    return paddedWidth >= width && paddedWidth - width < 4 && paddedHeight >= height &&
           paddedHeight - height < 4;
}

// Size in bytes of width x height pixels of `bytesPerPixel`, or -1 past the image-side cap.
long long checkedPixelBytes(long long width, long long height, long long bytesPerPixel)
{
    const long long side = Image::maxImageSide();
    if (width <= 0 || height <= 0 || width > side || height > side)
        return -1;
    return width * height * bytesPerPixel;
}
} // namespace

bool pkm_etc1_is_valid(const unsigned char* data, long long length)
{
    return pkmHeaderValid(data, length, '1');
}

bool pkm_etc2_is_valid(const unsigned char* data, long long length)
{
    return pkmHeaderValid(data, length, '2');
}

unsigned pkm_etc1_get_width(const unsigned char* header)
{
    return static_cast<unsigned>((header[12] << 8) | header[13]);
}

unsigned pkm_etc1_get_height(const unsigned char* header)
{
    return static_cast<unsigned>((header[14] << 8) | header[15]);
}

unsigned pkm_etc2_get_width(const unsigned char* header)
{
    return pkm_etc1_get_width(header);
}

unsigned pkm_etc2_get_height(const unsigned char* header)
{
    return pkm_etc1_get_height(header);
}

unsigned pkm_etc2_get_format(const unsigned char* header)
{
    return static_cast<unsigned>((header[6] << 8) | header[7]);
}

Image::Image() = default;

Image::~Image()
{
    resetPixels();
}

void Image::resetPixels()
{
    if (_unpack)
    {
        for (int i = 0; i < _numberOfMipmaps && i < kMaxMipmaps; ++i)
            std::free(_mipmaps[i].address);
    }
    else
        std::free(_data);
    _data = nullptr;
    _dataLen = 0;
    _offset = 0;
    _unpack = false;
    _numberOfMipmaps = 0;
    for (MipmapInfo& level : _mipmaps)
        level = MipmapInfo{};
}

bool Image::allocateData(long long length, bool zeroed)
{
    if (length <= 0 || static_cast<unsigned long long>(length) > std::numeric_limits<std::size_t>::max())
        return false;
    auto* bytes = static_cast<unsigned char*>(zeroed ? std::calloc(static_cast<std::size_t>(length), 1)
                                                     : std::malloc(static_cast<std::size_t>(length)));
    if (bytes == nullptr)
        return false;
    _data = bytes;
    _dataLen = length;
    _offset = 0;
    return true;
}

void Image::setMaxImageSideOverride(int side)
{
    s_maxSideOverride.store(std::max(side, 0));
}

int Image::maxImageSide()
{
    int side = Configuration::getInstance()->getMaxTextureSize();
    if (side <= 0)
        side = 16384;
    const int cap = s_maxSideOverride.load();
    return cap > 0 ? std::min(side, cap) : side;
}

bool Image::initWithImageFile(std::string_view path)
{
    return loadFromPath(FileUtils::getInstance()->fullPathForFilename(path));
}

bool Image::initWithFullPath(std::string_view fullPath)
{
    return loadFromPath(std::string(fullPath));
}

bool Image::loadFromPath(const std::string& fullPath)
{
    _filePath = fullPath;
    if (fullPath.empty())
        return false;
    Data data = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (data.isNull())
        return false;
    long long size = 0;
    unsigned char* bytes = data.takeBuffer(&size);
    return initWithImageData(bytes, size, true);
}

Image::Format Image::detectFormat(const unsigned char* data, long long length)
{
    if (data == nullptr || length <= 0)
        return Format::UNKNOWN;
    static const unsigned char kPng[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (length >= 9 && std::memcmp(data, kPng, 8) == 0)
        return Format::PNG;
    if (length >= 5 && data[0] == 0xFF && data[1] == 0xD8)
        return Format::JPG;
    if (startsWith(data, length, "BM", 2, 55))
        return Format::BMP;
    if (length >= 13 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return Format::WEBP;
    if (length >= 52 && (std::memcmp(data + 44, "PVR!", 4) == 0 ||
                         (data[0] == 0x50 && data[1] == 0x56 && data[2] == 0x52 && data[3] == 0x03)))
        return Format::PVR;
    if (pkm_etc1_is_valid(data, length))
        return Format::ETC1;
    if (pkm_etc2_is_valid(data, length))
        return Format::ETC2;
    if (startsWith(data, length, "DDS", 3, 3))
        return Format::S3TC;
    if (length >= 4 && (readLE32(data) & 0x0FFFFFFFu) == 0xCA1AB13u)
        return Format::ASTC;
    if (length >= 64 && std::memcmp(data + 1, "KTX 11", 6) == 0)
    {
        switch (readLE32(data + 28))
        {
        case 0x8C92:
        case 0x8C93:
        case 0x87EE:
            return Format::ATITC;
        case 0x8D64:
            return Format::ETC1;
        case 0x9274:
        case 0x9278:
            return Format::ETC2;
        default:
            return Format::UNKNOWN;
        }
    }
    return Format::UNKNOWN;
}

bool Image::initWithImageData(unsigned char* data, long long length, bool ownsData)
{
    if (data == nullptr || length <= 0)
    {
        if (ownsData)
            std::free(data);
        return false;
    }
    resetPixels();
    _keptWorkingBuffer = false;

    unsigned char* working = data;
    long long workingLength = length;
    bool unpacked = false;
    const bool klz = ZipUtils::isKLZBuffer(data, length);
    if (klz || ZipUtils::isGZipBuffer(data, length))
    {
        unsigned char* out = nullptr;
        const long long outLength = klz ? ZipUtils::inflateKLZBuffer(data, length, &out)
                                        : ZipUtils::inflateMemory(data, length, &out);
        if (outLength <= 0 || out == nullptr)
        {
            std::free(out);
            if (ownsData)
                std::free(data);
            return false;
        }
        working = out;
        workingLength = outLength;
        unpacked = true;
    }
    const bool responsible = ownsData || unpacked;
    if (unpacked && ownsData)
        std::free(data);

    _fileType = detectFormat(working, workingLength);
    bool ok = false;
    switch (_fileType)
    {
    case Format::JPG:
        ok = initWithJpgData(working, workingLength);
        break;
    case Format::PNG:
        ok = initWithPngData(working, workingLength);
        break;
    case Format::BMP:
        ok = initWithBmpData(working, workingLength);
        break;
    case Format::WEBP:
        ok = initWithWebpData(working, workingLength);
        break;
    case Format::PVR:
        ok = initWithPVRv2Data(working, workingLength, responsible) ||
             initWithPVRv3Data(working, workingLength, responsible);
        break;
    case Format::ETC1:
        ok = initWithETCData(working, workingLength, responsible);
        break;
    case Format::ETC2:
        ok = initWithETC2Data(working, workingLength, responsible);
        break;
    case Format::S3TC:
        ok = initWithS3TCData(working, workingLength, responsible);
        break;
    case Format::ATITC:
        ok = initWithATITCData(working, workingLength, responsible);
        break;
    case Format::ASTC:
        ok = initWithASTCData(working, workingLength, responsible);
        break;
    default:
    {
        TgaReadResult* tga = readTgaImage(working, workingLength);
        if (tga != nullptr)
        {
            ok = tga->status == TGA_OK && initWithTGAData(tga);
            if (tga->status != TGA_OK)
                std::free(tga->imageData);
            std::free(tga);
        }
        break;
    }
    }

    if (responsible && !_keptWorkingBuffer)
        std::free(working);
    _keptWorkingBuffer = false;
    return ok;
}

bool Image::initWithRawData(const unsigned char* data, long long length, int width, int height,
                            int /*bitsPerComponent*/, bool premultiplied)
{
    if (width <= 0 || height <= 0 || data == nullptr)
        return false;
    const long long bytes = static_cast<long long>(width) * height * 4;
    if (length < bytes)
        return false;
    resetPixels();
    if (!allocateData(bytes))
        return false;
    _width = width;
    _height = height;
    _hasPremultipliedAlpha = premultiplied;
    _pixelFormat = backend::PixelFormat::RGBA8;
    std::memcpy(_data, data, static_cast<std::size_t>(bytes));
    return true;
}

void Image::premultiplyAlpha()
{
    if (_data == nullptr || _width <= 0 || _height <= 0)
        return;
    const long long pixels = std::min(static_cast<long long>(_width) * _height, (_dataLen - _offset) / 4);
    unsigned char* p = _data + _offset;
    for (long long i = 0; i < pixels; ++i, p += 4)
    {
        const unsigned a = p[3] + 1u;
        p[0] = static_cast<unsigned char>((p[0] * a) >> 8);
        p[1] = static_cast<unsigned char>((p[1] * a) >> 8);
        p[2] = static_cast<unsigned char>((p[2] * a) >> 8);
    }
    _hasPremultipliedAlpha = true;
}

int Image::getBitsPerPixel() const
{
    return backend::getPixelFormatInfo(_pixelFormat).bitsPerPixel;
}

bool Image::hasAlpha() const
{
    return backend::getPixelFormatInfo(_pixelFormat).hasAlpha;
}

bool Image::isCompressed() const
{
    return backend::isCompressedPixelFormat(_pixelFormat);
}

// ---- JPEG

namespace
{
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->output_message)(info);
    std::longjmp(error->jump, 1);
}

// The decoder state that must survive a long jump lives here, outside the jumping frame.
struct JpegState
{
    jpeg_decompress_struct info;
    JpegError error;
    unsigned char* pixels = nullptr;
};

bool decodeJpeg(JpegState& s, const unsigned char* data, unsigned long length, int& width, int& height,
                long long& dataLen, backend::PixelFormat& format)
{
    s.info.err = jpeg_std_error(&s.error.manager);
    s.error.manager.error_exit = jpegErrorExit;
    if (setjmp(s.error.jump) != 0)
    {
        jpeg_destroy_decompress(&s.info);
        std::free(s.pixels);
        s.pixels = nullptr;
        return false;
    }
    jpeg_create_decompress(&s.info);
    jpeg_mem_src(&s.info, data, length);
    jpeg_read_header(&s.info, TRUE);
    if (s.info.jpeg_color_space == JCS_GRAYSCALE)
    {
        s.info.out_color_space = JCS_GRAYSCALE;
        format = backend::PixelFormat::L8;
    }
    else
    {
        s.info.out_color_space = JCS_RGB;
        format = backend::PixelFormat::RGB8;
    }
    jpeg_calc_output_dimensions(&s.info);
    const long long bytes =
        checkedPixelBytes(s.info.output_width, s.info.output_height, s.info.output_components);
    if (bytes <= 0)
    {
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    jpeg_start_decompress(&s.info);
    width = static_cast<int>(s.info.output_width);
    height = static_cast<int>(s.info.output_height);
    const long long stride = static_cast<long long>(s.info.output_width) * s.info.output_components;
    s.pixels = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(bytes)));
    if (s.pixels == nullptr)
    {
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    dataLen = bytes;
    while (s.info.output_scanline < s.info.output_height)
    {
        JSAMPROW row = s.pixels + static_cast<long long>(s.info.output_scanline) * stride;
        jpeg_read_scanlines(&s.info, &row, 1);
    }
    jpeg_finish_decompress(&s.info);
    jpeg_destroy_decompress(&s.info);
    return true;
}
} // namespace

bool Image::initWithJpgData(const unsigned char* data, long long length)
{
    if (length <= 0 || static_cast<unsigned long long>(length) > std::numeric_limits<unsigned long>::max())
        return false;
    auto* state = new JpegState();
    int width = 0, height = 0;
    long long dataLen = 0;
    backend::PixelFormat format = backend::PixelFormat::NONE;
    const bool ok =
        decodeJpeg(*state, data, static_cast<unsigned long>(length), width, height, dataLen, format);
    if (ok)
    {
        _data = state->pixels;
        _dataLen = dataLen;
        _width = width;
        _height = height;
        _pixelFormat = format;
    }
    delete state;
    return ok;
}

// ---- PNG

namespace
{
struct PngSource
{
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
};

void pngReadCallback(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset)
        png_error(png, "pngReaderCallback failed");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

struct PngState
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    unsigned char* pixels = nullptr;
    png_bytep* rows = nullptr;
    PngSource source{};
};

bool decodePng(PngState& s, int& width, int& height, long long& dataLen, backend::PixelFormat& format,
               int& colorType)
{
    if (setjmp(png_jmpbuf(s.png)) != 0)
        return false;
    png_set_read_fn(s.png, &s.source, pngReadCallback);
    const auto side = static_cast<png_uint_32>(Image::maxImageSide());
    png_set_user_limits(s.png, side, side);
    png_read_info(s.png, s.info);
    width = static_cast<int>(png_get_image_width(s.png, s.info));
    height = static_cast<int>(png_get_image_height(s.png, s.info));
    const int bitDepth = png_get_bit_depth(s.png, s.info);
    const int type = png_get_color_type(s.png, s.info);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(s.png);
    if (type == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(s.png);
    if (png_get_valid(s.png, s.info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(s.png);
    if (bitDepth == 16)
        png_set_strip_16(s.png);
    if (bitDepth < 8)
        png_set_packing(s.png);
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    colorType = png_get_color_type(s.png, s.info);
    switch (colorType)
    {
    case PNG_COLOR_TYPE_GRAY:
        format = backend::PixelFormat::L8;
        break;
    case PNG_COLOR_TYPE_RGB:
        format = backend::PixelFormat::RGB8;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        format = backend::PixelFormat::LA8;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        format = backend::PixelFormat::RGBA8;
        break;
    default:
        break;
    }
    const std::size_t rowBytes = png_get_rowbytes(s.png, s.info);
    if (width <= 0 || height <= 0 || rowBytes == 0)
        return false;
    dataLen = static_cast<long long>(rowBytes) * height;
    s.pixels = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(dataLen)));
    s.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * static_cast<std::size_t>(height)));
    if (s.pixels == nullptr || s.rows == nullptr)
        return false;
    for (int row = 0; row < height; ++row)
        s.rows[row] = s.pixels + static_cast<std::size_t>(row) * rowBytes;
    png_read_image(s.png, s.rows);
    png_read_end(s.png, nullptr);
    return true;
}
} // namespace

bool Image::initWithPngData(const unsigned char* data, long long length)
{
    if (length < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    PngState state;
    state.source = PngSource{data, static_cast<std::size_t>(length), 0};
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (state.png == nullptr)
        return false;
    state.info = png_create_info_struct(state.png);
    if (state.info == nullptr)
    {
        png_destroy_read_struct(&state.png, nullptr, nullptr);
        return false;
    }
    int width = 0, height = 0, colorType = -1;
    long long dataLen = 0;
    backend::PixelFormat format = backend::PixelFormat::NONE;
    const bool ok = decodePng(state, width, height, dataLen, format, colorType);
    png_destroy_read_struct(&state.png, &state.info, nullptr);
    std::free(state.rows);
    if (!ok)
    {
        std::free(state.pixels);
        return false;
    }
    _data = state.pixels;
    _dataLen = dataLen;
    _width = width;
    _height = height;
    _pixelFormat = format;
    if (colorType == PNG_COLOR_TYPE_RGB_ALPHA && kPngPremultiply)
        premultiplyAlpha();
    return true;
}

// ---- WebP

bool Image::initWithWebpData(const unsigned char* data, long long length)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return false;
    const auto size = static_cast<std::size_t>(length);
    if (WebPGetFeatures(data, size, &config.input) != VP8_STATUS_OK)
        return false;
    if (config.input.width <= 0 || config.input.height <= 0)
        return false;
    const bool alpha = config.input.has_alpha != 0;
    const int bytesPerPixel = alpha ? 4 : 3;
    const long long bytes = checkedPixelBytes(config.input.width, config.input.height, bytesPerPixel);
    if (bytes <= 0 || !allocateData(bytes))
        return false;
    _width = config.input.width;
    _height = config.input.height;
    _pixelFormat = alpha ? backend::PixelFormat::RGBA8 : backend::PixelFormat::RGB8;
    _hasPremultipliedAlpha = alpha;
    config.output.colorspace = alpha ? MODE_rgbA : MODE_RGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = _data;
    config.output.u.RGBA.stride = _width * bytesPerPixel;
    config.output.u.RGBA.size = static_cast<std::size_t>(bytes);
    if (WebPDecode(data, size, &config) != VP8_STATUS_OK)
    {
        WebPFreeDecBuffer(&config.output);
        std::free(_data);
        _data = nullptr;
        _dataLen = 0;
        return false;
    }
    WebPFreeDecBuffer(&config.output);
    return true;
}

// ---- BMP

bool Image::initWithBmpData(const unsigned char* data, long long length)
{
    if (length > std::numeric_limits<int>::max())
        return false;
    int width = 0, height = 0, channels = 0;
    const int size = static_cast<int>(length);
    if (stbi_info_from_memory(data, size, &width, &height, &channels) == 0 ||
        checkedPixelBytes(width, height, 4) <= 0)
        return false;
    unsigned char* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
    if (pixels == nullptr)
        return false;
    const long long bytes = static_cast<long long>(width) * height * 4;
    // The loader's buffer comes from its own allocator: copy into ours.
    if (!allocateData(bytes))
    {
        stbi_image_free(pixels);
        return false;
    }
    std::memcpy(_data, pixels, static_cast<std::size_t>(bytes));
    stbi_image_free(pixels);
    _width = width;
    _height = height;
    _pixelFormat = backend::PixelFormat::RGBA8;
    return true;
}

} // namespace kiln
