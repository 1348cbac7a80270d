// Image decoding: format detection, gzip and KLZ unwrapping, the JPEG, PNG, WebP and BMP decoders over
// their libraries, and the image's pixel storage. The compressed containers are ImageCompressed.cpp,
// TGA ImageTGA.cpp.
//
// Every buffer lives in an owner: kiln::Data for the C allocator's blocks (the input handed over, the
// pixels), std::unique_ptr with the library's deleter for the libraries' own. No side exceeds
// maxImageSide. The JPEG and PNG libraries report errors by long jumps: their decoder state lives in
// the caller's frame, and nothing with a destructor is made between setjmp and the last library call.

#include "engine/platform/Image.h"

#include "engine/base/Configuration.h"
#include "engine/base/Data.h"
#include "engine/base/Log.h"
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
#include <cstring>
#include <limits>
#include <memory>

#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// Makes stb_image itself refuse larger sides. It is separate from maxImageSide, which
// initWithBmpData checks on its own.
#define STBI_MAX_DIMENSIONS 65536
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace
{
constexpr kiln::Logger logger{"IMAGE"};
} // namespace

namespace kiln
{

namespace
{
// PNG images with alpha are premultiplied as they load; nothing in the engine turns this off.
constexpr bool kPngPremultiply = true;

// 0 means no override. Atomic, as is the byte count below, so loads on several threads can use
// them without a lock.
std::atomic<int> s_maxSideOverride{0};
// The decoded pixels of every image alive.
std::atomic<long long> s_livePixelBytes{0};

// Multiplies the colours of RGBA8 pixels by their alpha, as the PNG decode does.
void premultiplyPixels(unsigned char* p, long long pixels)
{
    for (long long i = 0; i < pixels; ++i, p += 4)
    {
        // Adding 1 lets a shift by 8 stand in for a division by 255: alpha 255 multiplies by 256
        // and keeps the colour, alpha 0 gives 0, and a colour of 200 at alpha 128 becomes 200 *
        // 129 >> 8 = 100.
        const unsigned a = p[3] + 1u;
        p[0] = static_cast<unsigned char>((p[0] * a) >> 8);
        p[1] = static_cast<unsigned char>((p[1] * a) >> 8);
        p[2] = static_cast<unsigned char>((p[2] * a) >> 8);
    }
}

// needed is the shortest length accepted for the format and must be at least count, since it is
// also what keeps memcmp inside the data.
bool startsWith(const unsigned char* data, long long length, const char* magic, std::size_t count,
                long long needed)
{
    return length >= needed && std::memcmp(data, magic, count) == 0;
}

// Builds the number byte by byte, so neither the alignment of p nor the host's byte order matters.
// The casts keep a high top byte from being shifted into an int's sign bit.
std::uint32_t readLE32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Checks the 16 header bytes only, not whether the pixel blocks behind them are complete.
bool pkmHeaderValid(const unsigned char* data, long long length, char versionMajor)
{
    if (length < 16 || std::memcmp(data, "PKM ", 4) != 0 ||
        data[4] != static_cast<unsigned char>(versionMajor) || data[5] != '0')
        return false;
    // The format field must be 0 in a version 1 file; a version 2 file may hold 1 or 3.
    if (versionMajor == '1')
    {
        if (data[6] != 0 || data[7] != 0)
            return false;
    }
    else if (data[6] != 0 || (data[7] != 1 && data[7] != 3))
        return false;
    auto be16 = [&](int offset) { return static_cast<unsigned>((data[offset] << 8) | data[offset + 1]); };
    const unsigned paddedWidth = be16(8), paddedHeight = be16(10), width = be16(12), height = be16(14);
    // The padded size is the real one rounded up to blocks of 4, so a width of 13 may be padded to
    // 16 but not to 17. Testing >= first keeps the unsigned subtraction from wrapping.
    return paddedWidth >= width && paddedWidth - width < 4 && paddedHeight >= height &&
           paddedHeight - height < 4;
}

const char* formatName(Image::Format format)
{
    switch (format)
    {
    case Image::Format::JPG:
        return "JPEG";
    case Image::Format::PNG:
        return "PNG";
    case Image::Format::BMP:
        return "BMP";
    case Image::Format::WEBP:
        return "WebP";
    case Image::Format::PVR:
        return "PVR";
    case Image::Format::ETC1:
        return "ETC1";
    case Image::Format::ETC2:
        return "ETC2";
    case Image::Format::S3TC:
        return "DDS";
    case Image::Format::ATITC:
        return "ATC";
    case Image::Format::TGA:
        return "TGA";
    case Image::Format::ASTC:
        return "ASTC";
    case Image::Format::UNKNOWN:
        break;
    }
    return "unknown";
}

// Size in bytes of width x height pixels of `bytesPerPixel`, or -1 past the image-side cap.
long long checkedPixelBytes(long long width, long long height, long long bytesPerPixel)
{
    const long long side = Image::maxImageSide();
    // With both sides bounded first, the product stays far from overflowing: 16384 x 16384 at 4
    // bytes is 1073741824.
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

// Reads the real width, not the padded one at offset 8. The header is not checked here, so
// pkm_etc1_is_valid must have accepted it.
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
    // Both versions keep the size at the same offsets, so the version 1 reader serves here too.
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
    // Must equal what was added for this image. That holds because each change of the storage
    // subtracts the old size and adds the new one.
    s_livePixelBytes -= pixelBytes();
}

long long Image::livePixelBytes()
{
    return s_livePixelBytes.load();
}

// Counts owned pixel storage, single block and levels alike. Encoded input held in _input is not
// part of it.
long long Image::pixelBytes() const
{
    long long bytes = _storage.getSize();
    for (const Data& level : _levelStorage)
        bytes += level.getSize();
    return bytes;
}

// Adopts the caller's buffer for the length of a decode. When _input already holds this very
// buffer, as it does after initWithImageData, nothing is taken, since two owners would free it
// twice.
Image::InputScope::InputScope(Image& image, unsigned char* data, long long length, bool responsible)
    : _image(image), _taken(responsible && data != nullptr && image._input.getBytes() != data)
{
    if (_taken)
        image._input.adoptBytes(data, length);
}

// Clears only what this scope adopted; input placed by initWithImageData is cleared there.
Image::InputScope::~InputScope()
{
    if (_taken)
        _image._input.clear();
}

void Image::resetPixels()
{
    // Has to come before the clears, because pixelBytes measures the storage that is about to go.
    s_livePixelBytes -= pixelBytes();
    _storage.clear();
    _levelStorage.clear();
    _data = nullptr;
    _dataLen = 0;
    _offset = 0;
    _numberOfMipmaps = 0;
    for (MipmapInfo& level : _mipmaps)
        level = MipmapInfo{};
}

// Replaces the single-block storage and points _data into it. offset tells where the pixels start
// when the block has something in front of them, such as a file header.
void Image::takeData(Data storage, long long offset)
{
    s_livePixelBytes -= pixelBytes();
    _storage = std::move(storage);
    s_livePixelBytes += pixelBytes();
    _data = _storage.getBytes();
    _dataLen = _storage.getSize();
    _offset = offset;
}

// On failure nothing has changed and the previous storage is still in place, because the new block
// replaces it only once it has its full size.
bool Image::allocateData(long long length, bool zeroed)
{
    Data storage;
    if (length <= 0 || storage.resize(length) == nullptr || storage.getSize() != length)
        return false;
    if (zeroed)
        std::memset(storage.getBytes(), 0, static_cast<std::size_t>(length));
    takeData(std::move(storage));
    return true;
}

void Image::takeLevels(std::vector<Data> levels)
{
    s_livePixelBytes -= pixelBytes();
    _levelStorage = std::move(levels);
    s_livePixelBytes += pixelBytes();
    // Levels past kMaxMipmaps stay owned and counted but get no entry in the fixed-size table.
    _numberOfMipmaps = static_cast<int>(std::min<std::size_t>(_levelStorage.size(), kMaxMipmaps));
    for (int i = 0; i < _numberOfMipmaps; ++i)
    {
        Data& level = _levelStorage[static_cast<std::size_t>(i)];
        _mipmaps[i] = {level.getBytes(), static_cast<int>(level.getSize())};
    }
    // _data is an alias of level 0, so code that knows nothing of mipmaps still finds the base
    // picture; an empty list leaves it null.
    _data = _numberOfMipmaps > 0 ? _mipmaps[0].address : nullptr;
    _dataLen = _numberOfMipmaps > 0 ? _mipmaps[0].len : 0;
    _offset = 0;
}

void Image::setMaxImageSideOverride(int side)
{
    // Negative values become 0, which switches the override off.
    s_maxSideOverride.store(std::max(side, 0));
}

// The override can only lower the limit: with a device maximum of 8192, an override of 2048 gives
// 2048 and one of 20000 gives 8192. A maximum of 0 or less, as before the device is known, counts
// as 16384.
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

// Takes the path as it stands, without the search that initWithImageFile goes through.
bool Image::initWithFullPath(std::string_view fullPath)
{
    return loadFromPath(std::string(fullPath));
}

bool Image::loadFromPath(const std::string& fullPath)
{
    _filePath = fullPath;
    KILN_CHECK_RETURN(!fullPath.empty(), false, logger, "no file to load");
    return initWithFileData(fullPath, FileUtils::getInstance()->getDataFromFile(fullPath));
}

bool Image::initWithFileData(std::string_view fullPath, Data data)
{
    _filePath = std::string(fullPath);
    KILN_CHECK_RETURN(!data.isNull(), false, logger, "\"{}\" is missing or empty", fullPath);
    long long size = 0;
    // The buffer leaves data here, so ownership must go on with it: the true in the next call
    // makes initWithImageData adopt it.
    unsigned char* bytes = data.takeBuffer(&size);
    return initWithImageData(bytes, size, true);
}

// Goes by content alone, never by file name. Each test checks the length before it looks at bytes,
// and an UNKNOWN result still leads to a TGA attempt in initWithImageData.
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
    // The older layout carries its tag at byte 44, the newer one begins with "PVR" and the byte 3.
    // Both share one format, and the decode tries them in turn.
    if (length >= 52 && (std::memcmp(data + 44, "PVR!", 4) == 0 ||
                         (data[0] == 0x50 && data[1] == 0x56 && data[2] == 0x52 && data[3] == 0x03)))
        return Format::PVR;
    if (pkm_etc1_is_valid(data, length))
        return Format::ETC1;
    if (pkm_etc2_is_valid(data, length))
        return Format::ETC2;
    if (startsWith(data, length, "DDS", 3, 3))
        return Format::S3TC;
    // The mask ignores the top four bits: the ASTC signature 0x5CA1AB13 becomes 0xCA1AB13, which
    // is what is compared.
    if (length >= 4 && (readLE32(data) & 0x0FFFFFFFu) == 0xCA1AB13u)
        return Format::ASTC;
    // The container's signature starts with a non-ASCII byte, hence data + 1. The texture format
    // stored at byte 28 decides the result, and a value not listed is UNKNOWN.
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

// Unwraps KLZ or gzip, detects the format and runs one decoder. The result lands in this object,
// and false means that nothing usable was decoded.
bool Image::initWithImageData(unsigned char* data, long long length, bool ownsData)
{
    // What the image is responsible for: the caller's buffer, or what it inflates to.
    Data owned;
    // Adopted before the first check, so a buffer handed over is released even when the call
    // refuses it.
    if (ownsData)
        owned.adoptBytes(data, length);
    KILN_CHECK_RETURN(data != nullptr && length > 0, false, logger, "no data to decode");
    // Done before decoding, so a failed load does not leave the previous picture behind.
    resetPixels();

    unsigned char* working = data;
    long long workingLength = length;
    const bool klz = ZipUtils::isKLZBuffer(data, length);
    if (klz || ZipUtils::isGZipBuffer(data, length))
    {
        unsigned char* out = nullptr;
        const long long outLength = klz ? ZipUtils::inflateKLZBuffer(data, length, &out)
                                        : ZipUtils::inflateMemory(data, length, &out);
        // Whatever the inflater returned is adopted before the test, so an early return does not
        // leak it.
        Data inflated;
        inflated.adoptBytes(out, outLength);
        KILN_CHECK_RETURN(!inflated.isNull(), false, logger, "{} data does not inflate",
                          klz ? "KLZ" : "gzip");
        // From here on the inflated bytes are the input. The image owns them even when the
        // compressed buffer remains the caller's.
        owned = std::move(inflated);
        working = owned.getBytes();
        workingLength = owned.getSize();
    }
    // Must be read before the move below empties owned. It tells the container decoders whether
    // the image, and not the caller, holds the bytes.
    const bool responsible = !owned.isNull();
    _input = std::move(owned);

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
        // The second reader runs only if the first refuses the data.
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
        // TGA has no signature at its start, so it is tried last, on data that matched nothing
        // else.
        if (MallocPtr<TgaReadResult> tga{readTgaImage(working, workingLength)})
        {
            if (tga->status != TGA_OK)
                logger.warning("data of no known format, and no TGA image (status {})", tga->status);
            ok = tga->status == TGA_OK && initWithTGAData(tga.get());
            // Pixels of a failed read.
            const MallocPtr<unsigned char> leftover(tga->imageData);
        }
        break;
    }

    if (!ok && _fileType != Format::UNKNOWN)
        logger.warning("{} data does not decode", formatName(_fileType));
    // What the decoder did not keep as its data goes.
    _input.clear();
    return ok;
}

// Expects tightly packed four-byte pixels and copies them, ignoring bytes beyond the picture. data
// must not be this image's own pixels, because resetPixels drops those before the copy.
bool Image::initWithRawData(const unsigned char* data, long long length, int width, int height,
                            int /*bitsPerComponent*/, bool premultiplied)
{
    KILN_CHECK_RETURN(width > 0 && height > 0 && data != nullptr, false, logger,
                      "raw pixels of {} x {} refused", width, height);
    // The first factor is widened so the product is not computed in int; 100 x 50 needs 20000
    // bytes.
    const long long bytes = static_cast<long long>(width) * height * 4;
    KILN_CHECK_RETURN(length >= bytes, false, logger, "{} bytes of raw pixels hold less than {} x {}", length,
                      width, height);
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

// Treats the pixels as RGBA8 without checking the format, so the caller must know it. The flag is
// not consulted either: a second call would darken the colours again.
void Image::premultiplyAlpha()
{
    if (_data == nullptr || _width <= 0 || _height <= 0)
        return;
    // The smaller of the two counts is used, so a block shorter than width x height is not
    // overrun.
    premultiplyPixels(_data + _offset,
                      std::min(static_cast<long long>(_width) * _height, (_dataLen - _offset) / 4));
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

// ---- JPEG -----------------------------------------------------------------------------------------------

namespace
{
struct JpegError
{
    // Must stay the first member: jpegErrorExit gets a pointer to the manager and casts it back to
    // the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// The library expects its error exit not to return. Control goes to the setjmp in decodeJpeg,
// skipping the library's own frames.
[[noreturn]] void jpegErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->output_message)(info);
    std::longjmp(error->jump, 1);
}

// The library's message, through the engine log.
void jpegOutputMessage(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    logger.warning("JPEG: {}", message);
}

// A row of four-channel pixels (CMYK, or YCCK the library turned into CMYK) as RGB: each colour is the
// complement of its ink times the complement of black. Adobe's files store every channel inverted.
void cmykToRgb(const unsigned char* cmyk, unsigned char* rgb, long long pixels, bool inverted)
{
    // Adding 127 before dividing rounds to the nearest value: paper 200 with white 128 gives 25727
    // / 255 = 100. For inverted files the stored bytes already are the complements, so they are
    // used directly.
    for (long long i = 0; i < pixels; ++i, cmyk += 4, rgb += 3)
    {
        const unsigned white = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int channel = 0; channel < 3; ++channel)
        {
            const unsigned paper = inverted ? cmyk[channel] : 255u - cmyk[channel];
            rgb[channel] = static_cast<unsigned char>((paper * white + 127u) / 255u);
        }
    }
}

// The decoder state that must survive a long jump lives here, outside the jumping frame.
struct JpegState
{
    jpeg_decompress_struct info;
    JpegError error;
    Data pixels;
    // One four-channel row when the file is CMYK or YCCK.
    Data inkRow;
};

bool decodeJpeg(JpegState& s, const unsigned char* data, unsigned long length, int& width, int& height,
                backend::PixelFormat& format)
{
    // The error manager is installed before the decompressor is created, because creating it can
    // already report an error through it.
    s.info.err = jpeg_std_error(&s.error.manager);
    s.error.manager.error_exit = jpegErrorExit;
    s.error.manager.output_message = jpegOutputMessage;
    // A library error arrives here as a second return. The state is reached through s, which
    // belongs to the caller, so it is still valid for cleaning up.
    if (setjmp(s.error.jump) != 0)
    {
        jpeg_destroy_decompress(&s.info);
        s.pixels.clear();
        return false;
    }
    jpeg_create_decompress(&s.info);
    jpeg_mem_src(&s.info, data, length);
    jpeg_read_header(&s.info, TRUE);
    // Files with ink colours are decoded in four channels and stored in three, which is why the
    // row size and the stored size are worked out separately below.
    const bool inks = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    if (s.info.jpeg_color_space == JCS_GRAYSCALE)
    {
        s.info.out_color_space = JCS_GRAYSCALE;
        format = backend::PixelFormat::L8;
    }
    else
    {
        // The library turns YCCK into CMYK, but neither into RGB: that step is ours.
        s.info.out_color_space = inks ? JCS_CMYK : JCS_RGB;
        format = backend::PixelFormat::RGB8;
    }
    // Gives the output size without starting the decode, so a picture that is too large is refused
    // before its pixels are allocated.
    jpeg_calc_output_dimensions(&s.info);
    const int components = inks ? 3 : s.info.output_components;
    const long long bytes = checkedPixelBytes(s.info.output_width, s.info.output_height, components);
    if (bytes <= 0)
    {
        logger.warning("JPEG of {} x {} refused", s.info.output_width, s.info.output_height);
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    // Bytes in one stored row, without padding: an RGB picture 100 pixels wide has rows of 300
    // bytes.
    const long long stride = static_cast<long long>(s.info.output_width) * components;
    if (s.pixels.resize(bytes) == nullptr ||
        (inks && s.inkRow.resize(static_cast<long long>(s.info.output_width) * 4) == nullptr))
    {
        logger.warning("no memory for a JPEG of {} x {}", s.info.output_width, s.info.output_height);
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    jpeg_start_decompress(&s.info);
    width = static_cast<int>(s.info.output_width);
    height = static_cast<int>(s.info.output_height);
    const bool inverted = s.info.saw_Adobe_marker != 0;
    while (s.info.output_scanline < s.info.output_height)
    {
        // Worked out before the read, since jpeg_read_scanlines advances output_scanline. Ink rows
        // go through inkRow, other rows straight to their final place.
        unsigned char* out = s.pixels.getBytes() + static_cast<long long>(s.info.output_scanline) * stride;
        JSAMPROW row = inks ? s.inkRow.getBytes() : out;
        jpeg_read_scanlines(&s.info, &row, 1);
        if (inks)
            cmykToRgb(row, out, width, inverted);
    }
    jpeg_finish_decompress(&s.info);
    jpeg_destroy_decompress(&s.info);
    return true;
}
} // namespace

bool Image::initWithJpgData(const unsigned char* data, long long length)
{
    // The library takes an unsigned long, which has only 32 bits on some platforms, so a longer
    // input is refused instead of being cut by the cast.
    if (length <= 0 || static_cast<unsigned long long>(length) > std::numeric_limits<unsigned long>::max())
        return false;
    // Value-initialised, so info starts zeroed. jpeg_destroy_decompress then finds no memory
    // manager to free if creation itself fails.
    auto state = std::make_unique<JpegState>();
    int width = 0, height = 0;
    backend::PixelFormat format = backend::PixelFormat::NONE;
    if (!decodeJpeg(*state, data, static_cast<unsigned long>(length), width, height, format))
        return false;
    takeData(std::move(state->pixels));
    _width = width;
    _height = height;
    _pixelFormat = format;
    return true;
}

// ---- PNG ------------------------------------------------------------------------------------------------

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
    // offset never passes size, so the subtraction cannot wrap, whereas offset + length might.
    // png_error does not return, so a short file never reaches the copy.
    if (length > source->size - source->offset)
        png_error(png, "pngReaderCallback failed");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// libpng requires that this does not return; it jumps to the setjmp armed most recently.
[[noreturn]] void pngError(png_structp png, png_const_charp message)
{
    logger.warning("PNG: {}", message);
    png_longjmp(png, 1);
}

// Destroys a read structure together with its info structure, once that is made.
struct PngReadDeleter
{
    // Kept in the deleter so that one owner frees both structures in a single call. It is still
    // null if creating it failed, which libpng accepts.
    png_infop info = nullptr;
    void operator()(png_structp png) noexcept { png_destroy_read_struct(&png, &info, nullptr); }
};

// The decoder state that must survive a long jump lives here, outside the jumping frame.
struct PngState
{
    std::unique_ptr<png_struct, PngReadDeleter> png;
    Data pixels;
    std::vector<png_bytep> rows;
    PngSource source{};
};

// The expansions every PNG decode applies (palette and low-depth grey to 8 bits, tRNS to alpha, 16 bits
// stripped, interlacing handled) and the size and format they give. Called under the caller's setjmp.
void configurePngRead(png_structp png, png_infop info, int& width, int& height, backend::PixelFormat& format,
                      int& colorType)
{
    // Set before the header is read, so an oversized picture is reported as a library error there
    // and nothing is allocated for it.
    const auto side = static_cast<png_uint_32>(Image::maxImageSide());
    png_set_user_limits(png, side, side);
    png_read_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    const int bitDepth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (bitDepth < 8)
        png_set_packing(png);
    png_set_interlace_handling(png);
    // Must follow the transformations above. Only after it do the colour type and row size
    // describe the output: a palette image with tRNS now reports RGBA.
    png_read_update_info(png, info);
    colorType = png_get_color_type(png, info);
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
    // An unlisted colour type leaves format as the caller set it.
    default:
        break;
    }
}

// The read and info structures over PNG data; false when the data is no PNG or they cannot be made.
bool startPngRead(PngState& s, const unsigned char* data, long long length)
{
    // The signature is only looked at, not consumed, so the source starts at offset 0 and libpng
    // reads those eight bytes again.
    if (length < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    s.source = PngSource{data, static_cast<std::size_t>(length), 0};
    s.png.reset(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, nullptr));
    if (s.png == nullptr)
        return false;
    s.png.get_deleter().info = png_create_info_struct(s.png.get());
    return s.png.get_deleter().info != nullptr;
}

// Reads the header and sets the expansions up; false on a library error or an empty picture.
bool readPngHeader(PngState& s, int& width, int& height, backend::PixelFormat& format, int& colorType,
                   std::size_t& rowBytes, bool& interlaced)
{
    png_structp png = s.png.get();
    png_infop info = s.png.get_deleter().info;
    // Each function that calls the library arms its own jump, because a jump into a function that
    // has already returned is undefined.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_read_fn(png, &s.source, pngReadCallback);
    configurePngRead(png, info, width, height, format, colorType);
    // The row size after the expansions; this is what the pixel block and the strips are laid out
    // by.
    rowBytes = png_get_rowbytes(png, info);
    interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    return width > 0 && height > 0 && rowBytes != 0;
}

bool decodePng(PngState& s, int& width, int& height, backend::PixelFormat& format, int& colorType)
{
    std::size_t rowBytes = 0;
    bool interlaced = false;
    if (!readPngHeader(s, width, height, format, colorType, rowBytes, interlaced))
        return false;
    const long long dataLen = static_cast<long long>(rowBytes) * height;
    if (s.pixels.resize(dataLen) == nullptr)
    {
        logger.warning("no memory for a PNG of {} x {}", width, height);
        return false;
    }
    // The row table is filled before setjmp, so no allocation happens between the jump point and
    // the library calls. The pointers lead into s.pixels, which must not be resized afterwards.
    s.rows.resize(static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
        s.rows[static_cast<std::size_t>(row)] =
            s.pixels.getBytes() + static_cast<std::size_t>(row) * rowBytes;
    png_structp png = s.png.get();
    // Armed again, since the jump point set by readPngHeader ended with that call.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    // Runs as many passes as an interlaced file needs, which is why the whole picture must be in
    // memory.
    png_read_image(png, s.rows.data());
    png_read_end(png, nullptr);
    return true;
}

// Decodes the next rows into the row pointers already set, and the file's end after the last row.
bool readPngRows(PngState& s, png_uint_32 count, bool last)
{
    png_structp png = s.png.get();
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    // Continues where the previous call stopped; the library keeps the position, so rows can only
    // be read in file order.
    png_read_rows(png, s.rows.data(), nullptr, count);
    if (last)
        png_read_end(png, nullptr);
    return true;
}

} // namespace

bool Image::initWithPngData(const unsigned char* data, long long length)
{
    PngState state;
    if (!startPngRead(state, data, length))
        return false;
    int width = 0, height = 0, colorType = -1;
    backend::PixelFormat format = backend::PixelFormat::NONE;
    if (!decodePng(state, width, height, format, colorType))
        return false;
    takeData(std::move(state.pixels));
    _width = width;
    _height = height;
    _pixelFormat = format;
    // Comes after the fields are set because premultiplyAlpha reads them. Grey with alpha has two
    // bytes per pixel and is left as it is.
    if (colorType == PNG_COLOR_TYPE_RGB_ALPHA && kPngPremultiply)
        premultiplyAlpha();
    return true;
}

// ---- PNG in strips ---------------------------------------------------------------------------------------

struct PngStrips::State
{
    PngState png;
    int colorType = -1;
};

PngStrips::PngStrips() = default;
PngStrips::~PngStrips() = default;

// Only points at data, without copying it, so the caller must keep the bytes until the last row
// has been read. Opening again drops an earlier read.
bool PngStrips::open(const unsigned char* data, long long length)
{
    _state.reset();
    _rowsRead = 0;
    auto state = std::make_unique<State>();
    PngState& png = state->png;
    if (data == nullptr || !startPngRead(png, data, length))
        return false;
    bool interlaced = false;
    // Interlaced files are refused: their rows are complete only after several passes over the
    // whole picture, which strips cannot give.
    if (!readPngHeader(png, _width, _height, _pixelFormat, state->colorType, _rowBytes, interlaced) ||
        interlaced)
        return false;
    _premultiplied = state->colorType == PNG_COLOR_TYPE_RGB_ALPHA && kPngPremultiply;
    // Stored only on success. After a failed open there is no state, and read returns false.
    _state = std::move(state);
    return true;
}

// Delivers the next rows, top to bottom, into out, which must hold rows times the row size. Asking
// for more than remain is refused: with 96 of 100 rows read, at most 4 may follow.
bool PngStrips::read(unsigned char* out, int rows)
{
    if (_state == nullptr || out == nullptr || rows <= 0 || rows > _height - _rowsRead)
        return false;
    std::vector<png_bytep>& pointers = _state->png.rows;
    pointers.resize(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        pointers[static_cast<std::size_t>(row)] = out + static_cast<std::size_t>(row) * _rowBytes;
    const bool last = _rowsRead + rows == _height;
    // After an error the library's position is unusable, so the state goes and later reads return
    // false.
    if (!readPngRows(_state->png, static_cast<png_uint_32>(rows), last))
    {
        _state.reset();
        return false;
    }
    // Set only for RGBA, so the four bytes per pixel that premultiplyPixels assumes hold here.
    if (_premultiplied)
        premultiplyPixels(out, static_cast<long long>(_width) * rows);
    _rowsRead += rows;
    // The decoder is freed with the last row; from then on the input bytes are no longer needed.
    if (last)
        _state.reset();
    return true;
}

// ---- WebP -----------------------------------------------------------------------------------------------

bool Image::initWithWebpData(const unsigned char* data, long long length)
{
    // The configuration carries the features read from the header as well as the description of
    // where to put the pixels.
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
    // Size and memory are settled from the header alone, before any picture data is decoded.
    const long long bytes = checkedPixelBytes(config.input.width, config.input.height, bytesPerPixel);
    if (bytes <= 0 || !allocateData(bytes))
        return false;
    _width = config.input.width;
    _height = config.input.height;
    _pixelFormat = alpha ? backend::PixelFormat::RGBA8 : backend::PixelFormat::RGB8;
    _hasPremultipliedAlpha = alpha;
    // MODE_rgbA is WebP's premultiplied layout, which is why the premultiplied flag follows alpha
    // above.
    config.output.colorspace = alpha ? MODE_rgbA : MODE_RGB;
    // Has the library write straight into this image's storage. WebPFreeDecBuffer then leaves that
    // memory alone, so calling it does not free the pixels.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = _data;
    config.output.u.RGBA.stride = _width * bytesPerPixel;
    config.output.u.RGBA.size = static_cast<std::size_t>(bytes);
    const VP8StatusCode status = WebPDecode(data, size, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
    {
        // The storage may be partly written by now, so it is dropped instead of being kept as a
        // picture.
        resetPixels();
        return false;
    }
    return true;
}

// ---- BMP ------------------------------------------------------------------------------------------------

namespace
{
struct StbiDeleter
{
    void operator()(unsigned char* pixels) const noexcept { stbi_image_free(pixels); }
};
} // namespace

bool Image::initWithBmpData(const unsigned char* data, long long length)
{
    // stb_image takes the length as an int, so longer input is refused before the cast.
    if (length > std::numeric_limits<int>::max())
        return false;
    int width = 0, height = 0, channels = 0;
    const int size = static_cast<int>(length);
    // Reads only the header, so the side limit applies before the loader allocates the picture.
    if (stbi_info_from_memory(data, size, &width, &height, &channels) == 0 ||
        checkedPixelBytes(width, height, 4) <= 0)
        return false;
    // The 4 asks for RGBA whatever the file holds. channels still reports the file's own count, so
    // it plays no part in the size.
    const std::unique_ptr<unsigned char, StbiDeleter> pixels(
        stbi_load_from_memory(data, size, &width, &height, &channels, 4));
    KILN_CHECK_RETURN(pixels != nullptr, false, logger, "BMP: {}", stbi_failure_reason());
    // The loader's buffer comes from its own allocator: copy into ours.
    const long long bytes = static_cast<long long>(width) * height * 4;
    if (!allocateData(bytes))
        return false;
    std::memcpy(_data, pixels.get(), static_cast<std::size_t>(bytes));
    _width = width;
    _height = height;
    _pixelFormat = backend::PixelFormat::RGBA8;
    return true;
}

} // namespace kiln
