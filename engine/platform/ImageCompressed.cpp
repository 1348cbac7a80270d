// Compressed texture containers: PVR (versions 2 and 3), PKM and KTX (ETC1, ETC2, ATC), DDS and ASTC.
// Blocks stay compressed when the device samples the format, else they are decoded to RGBA8. No header
// field is trusted: sizes, offsets and level counts are checked against the buffer and the largest
// texture side, and at most kMaxMipmaps levels are read. Decoded pixels and unpacked levels are
// kiln::Data blocks the image takes; a payload kept as it is stays in the buffer the image was given.

#include "engine/base/Configuration.h"
#include "engine/base/Data.h"
#include "engine/platform/AstcDecoder.h"
#include "engine/platform/Image.h"
#include "engine/platform/ImagePKM.h"
#include "engine/platform/TextureDecoders.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace kiln
{

using backend::PixelFormat;

namespace
{
// Puts the bytes together lowest address first, so the result does not depend on the host's byte
// order or on alignment: bytes 00 01 00 00 give 256. Each byte is widened to unsigned before the
// shift, because p[3] << 24 on a plain int could reach the sign bit. The caller must have checked
// that 4 bytes are there.
std::uint32_t le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The low half comes first, in line with le32. Needs 8 readable bytes.
std::uint64_t le64(const unsigned char* p)
{
    return static_cast<std::uint64_t>(le32(p)) | (static_cast<std::uint64_t>(le32(p + 4)) << 32);
}

// Keyed by the low byte of the header word at offset 16. Callers look up with find, which leaves
// the shared table unchanged; operator[] would insert missing keys.
const std::map<unsigned, PixelFormat>& pvr2PixelFormats()
{
    static const std::map<unsigned, PixelFormat> table = {
        {0x10, PixelFormat::RGBA4},  {0x11, PixelFormat::RGB5A1},  {0x12, PixelFormat::RGBA8},
        {0x13, PixelFormat::R5G6B5}, {0x15, PixelFormat::RGB8},    {0x16, PixelFormat::L8},
        {0x17, PixelFormat::LA8},    {0x18, PixelFormat::PVRTC2A}, {0x19, PixelFormat::PVRTC4A},
        {0x1A, PixelFormat::BGRA8},  {0x1B, PixelFormat::A8},
    };
    return table;
}

constexpr std::uint64_t kPvr3Bgra8888 = 0x0808080861726762ULL;

// Small keys are format codes. Large ones describe channels: the low four bytes are the channel
// letters in file order and the high four their bit widths, so 0x0005060500626772 reads r, g, b
// with 5, 6 and 5 bits and maps to R5G6B5.
const std::map<std::uint64_t, PixelFormat>& pvr3PixelFormats()
{
    static const std::map<std::uint64_t, PixelFormat> table = {
        {0, PixelFormat::PVRTC2},
        {1, PixelFormat::PVRTC2A},
        {2, PixelFormat::PVRTC4},
        {3, PixelFormat::PVRTC4A},
        {6, PixelFormat::ETC1},
        {22, PixelFormat::ETC2},
        {23, PixelFormat::ETC2A},
        {kPvr3Bgra8888, PixelFormat::BGRA8},
        {0x0808080861626772ULL, PixelFormat::RGBA8},
        {0x0404040461626772ULL, PixelFormat::RGBA4},
        {0x0105050561626772ULL, PixelFormat::RGB5A1},
        {0x0005060500626772ULL, PixelFormat::R5G6B5},
        {0x0008080800626772ULL, PixelFormat::RGB8},
        {0x0000000800000061ULL, PixelFormat::A8},
        {0x000000080000006CULL, PixelFormat::L8},
        {0x000008080000616CULL, PixelFormat::LA8},
    };
    return table;
}

// Built before main, as the tables are read from several threads.
[[maybe_unused]] const bool s_tablesBuilt = (pvr2PixelFormats(), pvr3PixelFormats(), true);

// Turns the format stored in a PVR file into the one the image will report. An RGBA8 answer for a
// PVRTC or ETC1 input means the blocks have to be decoded first, so the unpack choice in the PVR
// loaders must agree with this function.
PixelFormat devicePixelFormat(PixelFormat format)
{
    Configuration* conf = Configuration::getInstance();
    switch (format)
    {
    case PixelFormat::PVRTC4:
    case PixelFormat::PVRTC4A:
    case PixelFormat::PVRTC2:
    case PixelFormat::PVRTC2A:
        return conf->supportsPVRTC() ? format : PixelFormat::RGBA8;
    case PixelFormat::ETC1:
        if (conf->supportsETC1())
            return format;
        // ETC1 blocks are also valid ETC2 RGB blocks, so a device with only ETC2 can take the same
        // bytes under the other label, with no decoding.
        return conf->supportsETC2() ? PixelFormat::ETC2 : PixelFormat::RGBA8;
    default:
        return format;
    }
}

// Sides arrive as long long, so a header value of 0xFFFFFFFF is compared as 4294967295 and
// refused, where an int would see -1. The loaders narrow width and height to int only after this
// test has passed.
bool sizeAllowed(long long width, long long height)
{
    const long long side = Image::maxImageSide();
    return width > 0 && height > 0 && width <= side && height <= side;
}

// A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64. The
// test for a positive value is needed because 0 would otherwise pass.
bool isPowerOfTwo(long long value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// A width x height RGBA8 block, zero-filled when asked; empty when it cannot be allocated.
Data allocatePixels(long long width, long long height, bool zeroed)
{
    Data pixels;
    // The product is formed in 64 bits: 32768 x 32768 x 4 is 4294967296, which does not fit 32
    // bits.
    const long long bytes = width * height * 4;
    if (pixels.resize(bytes) == nullptr || pixels.getSize() != bytes)
        return Data();
    // With the fill, pixels that a decoder leaves unwritten read as transparent black instead of
    // whatever the memory held.
    if (zeroed)
        std::memset(pixels.getBytes(), 0, static_cast<std::size_t>(bytes));
    return pixels;
}

// A width x height RGBA8 block filled by `decode` (0 on success). Empty when it cannot be allocated or
// when decoding fails; the latter also clears `dataLen`.
template <class Decode>
Data decodeToRgba8(long long width, long long height, long long& dataLen, Decode decode)
{
    Data pixels = allocatePixels(width, height, false);
    if (pixels.isNull())
        return pixels;
    // Callers see a failed allocation and a failed decode alike, as a null block, and return false
    // for both.
    if (decode(pixels.getBytes()) != 0)
    {
        dataLen = 0;
        return Data();
    }
    return pixels;
}
} // namespace

// Makes the bytes after the header the image's own, either by taking over the input buffer with
// the header skipped through an offset, or by copying them. Callers must therefore address the
// payload as _data + _offset afterwards, and rebase any pointer they worked out from `data`.
bool Image::retainPayload(unsigned char* data, long long length, long long headerSize, bool responsible)
{
    // A header that reaches the end of the buffer leaves no payload, so equality is refused too.
    if (headerSize < 0 || headerSize >= length)
        return false;
    // The buffer can be taken over only if it is the very one being parsed. When `data` points
    // elsewhere, or the caller keeps ownership, the payload is copied below.
    if (responsible && _input.getBytes() == data)
    {
        takeData(std::move(_input), headerSize);
        return true;
    }
    if (!allocateData(length - headerSize))
        return false;
    std::memcpy(_data, data + headerSize, static_cast<std::size_t>(length - headerSize));
    return true;
}

// ---- ETC (PKM and KTX) ----------------------------------------------------------------------------------

namespace
{
// Width, height and header size of a PKM or KTX file; false when the header does not fit.
bool etcContainer(const unsigned char* data, long long length, bool pkm, long long& width, long long& height,
                  long long& headerSize)
{
    // Validity is the caller's job: `pkm` is the result of its own check, and the getters read the
    // header on the strength of it.
    if (pkm)
    {
        width = pkm_etc1_get_width(data);
        height = pkm_etc1_get_height(data);
        headerSize = 16;
        return true;
    }
    // The fixed KTX header is 64 bytes, and the last field read below occupies bytes 60 to 63.
    if (length < 64)
        return false;
    width = le32(data + 36);
    height = le32(data + 40);
    // 64 header bytes, the key/value block whose length is stored at offset 60, and the 4-byte
    // size field before the first level: 28 bytes of key/value data put the blocks at 96. The
    // addition is done in 64 bits so that a huge stored length cannot wrap round to a small
    // offset.
    headerSize = 68 + static_cast<long long>(le32(data + 60));
    return headerSize <= length;
}
} // namespace

// Checks the container, the sides and the payload size in that order, then keeps the blocks or
// decodes them. The width and height members are written last, so a failed load does not touch
// them.
bool Image::initWithETCData(unsigned char* data, long long length, bool responsible)
{
    const InputScope input(*this, data, length, responsible);
    if (data == nullptr || length <= 0)
        return false;
    long long width = 0, height = 0, header = 0;
    if (!etcContainer(data, length, pkm_etc1_is_valid(data, length), width, height, header) ||
        !sizeAllowed(width, height))
        return false;
    const long long payload = etcImageBytes(1, static_cast<int>(width), static_cast<int>(height));
    // The lengths are signed, so a header that ends at or past the end of the buffer gives zero or
    // a negative remainder, which is refused here as well.
    if (length - header < payload)
        return false;
    Configuration* conf = Configuration::getInstance();
    if (conf->supportsETC1() || conf->supportsETC2())
    {
        if (!retainPayload(data, length, header, responsible))
            return false;
        // The stored bytes are the same in both cases; only the label differs, and ETC1 is
        // preferred when the device has both.
        _pixelFormat = conf->supportsETC1() ? PixelFormat::ETC1 : PixelFormat::ETC2;
    }
    else
    {
        Data pixels =
            decodeToRgba8(width, height, _dataLen,
                          [&](unsigned char* out) {
                              return etc_decode_image(1, data + header, out, static_cast<int>(width),
                                                      static_cast<int>(height));
                          });
        if (pixels.isNull())
            return false;
        takeData(std::move(pixels));
        _pixelFormat = PixelFormat::RGBA8;
    }
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    return true;
}

// Follows the same path as initWithETCData, with one more choice: whether the blocks carry alpha,
// which changes the payload size, the decoder kind and the reported format together.
bool Image::initWithETC2Data(unsigned char* data, long long length, bool responsible)
{
    const InputScope input(*this, data, length, responsible);
    if (data == nullptr || length <= 0)
        return false;
    const bool pkm = pkm_etc2_is_valid(data, length);
    long long width = 0, height = 0, header = 0;
    if (!etcContainer(data, length, pkm, width, height, header) || !sizeAllowed(width, height))
        return false;
    // PKM files give their type in the header. In a KTX file the internal format at offset 28
    // decides: 0x9278 is the one with a full alpha block and becomes 3, any other value becomes 1.
    const int dataType =
        pkm ? static_cast<int>(pkm_etc2_get_format(data)) : (le32(data + 28) == 0x9278 ? 3 : 1);
    const int kind = dataType == 3 ? 3 : 1;
    const long long payload = etcImageBytes(kind, static_cast<int>(width), static_cast<int>(height));
    if (length - header < payload)
        return false;
    if (Configuration::getInstance()->supportsETC2())
    {
        if (!retainPayload(data, length, header, responsible))
            return false;
        _pixelFormat = kind == 3 ? PixelFormat::ETC2A : PixelFormat::ETC2;
    }
    else
    {
        Data pixels =
            decodeToRgba8(width, height, _dataLen,
                          [&](unsigned char* out) {
                              return etc_decode_image(kind, data + header, out, static_cast<int>(width),
                                                      static_cast<int>(height));
                          });
        if (pixels.isNull())
            return false;
        takeData(std::move(pixels));
        _pixelFormat = PixelFormat::RGBA8;
    }
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    // Whether colours are premultiplied comes from the PMA_ETC2 flag, not from a field of the
    // file, and applies to kept and decoded pixels alike.
    _hasPremultipliedAlpha = hasPremultipliedAlphaFlag(PMA_ETC2);
    return true;
}

// ---- DDS and KTX with ATC: mip chains of 4x4 blocks -----------------------------------------------------

namespace
{
// Holds offsets instead of pointers, because the chain is measured in the input buffer but may be
// listed after the payload has been moved or copied by retainPayload.
struct BlockLevel
{
    long long offset; // from the first level's blocks
    // Counts the blocks alone; a gap before the level is part of the next offset, not of a size.
    long long size;
    int width;
    int height;
};

// The levels of a block chain that lie wholly inside `available` bytes, at most kMaxMipmaps of them.
// `gap` bytes precede every level after the first (KTX's size fields).
std::vector<BlockLevel> blockChain(long long width, long long height, long long levels, int blockBytes,
                                   long long available, long long gap)
{
    std::vector<BlockLevel> chain;
    long long offset = 0;
    // Goes on until both sides have reached 0, so a narrow texture keeps its last levels: 8x2
    // yields 8x2, 4x1, 2x1 and 1x1, then stops.
    for (long long i = 0; i < levels && i < Image::kMaxMipmaps && (width > 0 || height > 0); ++i)
    {
        // The halved sides may be 0 while the other is not. They are clamped here only, so that
        // the loop condition still sees the true values.
        const int w = static_cast<int>(std::max(width, 1LL)), h = static_cast<int>(std::max(height, 1LL));
        const long long size = blockImageBytes(blockBytes, w, h);
        // With a gap of 4 and 8-byte blocks, an 8x8 level takes bytes 0 to 31, the 4x4 level
        // starts at 36 and the next at 48.
        if (i > 0)
            offset += gap;
        // The offset is tested first because the gap may already have pushed it past the end. A
        // cut-off file keeps the levels that came before; callers fail only when the chain is
        // empty.
        if (offset > available || size > available - offset)
            break;
        chain.push_back({offset, size, w, h});
        offset += size;
        width /= 2;
        height /= 2;
    }
    return chain;
}

// Bytes of a chain decoded to RGBA8, every level in turn.
long long decodedBytes(const std::vector<BlockLevel>& chain)
{
    // Must add up exactly what decodeChain steps over, since the output buffer is allocated from
    // this sum. A full 8x8 chain gives (64 + 16 + 4 + 1) * 4 = 340 bytes.
    long long total = 0;
    for (const BlockLevel& level : chain)
        total += static_cast<long long>(level.width) * level.height * 4;
    return total;
}

// Lists the levels of a chain stored at `payload` as they are.
void listChain(const std::vector<BlockLevel>& chain, unsigned char* payload, MipmapInfo* mipmaps, int& count)
{
    // Entries are appended at `count`. blockChain returns at most kMaxMipmaps levels, so a count
    // starting at 0 stays inside the array.
    for (const BlockLevel& level : chain)
        mipmaps[count++] = {payload + level.offset, static_cast<int>(level.size)};
}

using BlockDecoder = void (*)(const unsigned char* blocks, unsigned char* output, int width, int height,
                              int kind);

// Decodes the levels of a chain to RGBA8 one after another into `out`, listing each when `listLevels`.
void decodeChain(const std::vector<BlockLevel>& chain, const unsigned char* blocks, unsigned char* out,
                 BlockDecoder decode, int kind, bool listLevels, MipmapInfo* mipmaps, int& count)
{
    long long decodedOffset = 0;
    for (const BlockLevel& level : chain)
    {
        // Decoded levels are packed with no gap, so the output position grows by pixel bytes while
        // the source position comes from the level's own offset.
        unsigned char* levelOut = out + decodedOffset;
        decode(blocks + level.offset, levelOut, level.width, level.height, kind);
        const long long bytes = static_cast<long long>(level.width) * level.height * 4;
        if (listLevels)
            mipmaps[count++] = {levelOut, static_cast<int>(bytes)};
        decodedOffset += bytes;
    }
}
} // namespace

bool Image::initWithS3TCData(unsigned char* data, long long length, bool responsible)
{
    const InputScope input(*this, data, length, responsible);
    constexpr long long kHeader = 128;
    if (data == nullptr || length <= kHeader)
        return false;
    // DDS stores the height before the width. The header is 128 bytes with its magic, and the
    // length check above covers every field read here.
    const long long height = le32(data + 12), width = le32(data + 16);
    long long levels = le32(data + 28);
    if (levels == 0)
        levels = 1;
    if (!sizeAllowed(width, height))
        return false;
    // A kind of 0 stands for a fourCC that matches none of the three. It has no decoder, so the
    // branch below sends it to the kept-payload path whatever the device supports.
    int kind = 0;
    PixelFormat compressed = PixelFormat::NONE;
    if (std::memcmp(data + 84, "DXT1", 4) == 0)
        kind = 1, compressed = PixelFormat::BC1;
    else if (std::memcmp(data + 84, "DXT3", 4) == 0)
        kind = 3, compressed = PixelFormat::BC2;
    else if (std::memcmp(data + 84, "DXT5", 4) == 0)
        kind = 5, compressed = PixelFormat::BC3;
    const int blockBytes = kind == 1 ? 8 : 16;
    // DDS stores its levels back to back, hence the gap of 0. A level count larger than the data
    // holds is cut down to the levels that fit.
    const std::vector<BlockLevel> chain = blockChain(width, height, levels, blockBytes, length - kHeader, 0);
    if (chain.empty())
        return false;
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    if (Configuration::getInstance()->supportsS3TC() || kind == 0)
    {
        // An unknown fourCC keeps no format on either path: the texture refuses it.
        if (!retainPayload(data, length, kHeader, responsible))
            return false;
        _pixelFormat = compressed;
        // Has to follow retainPayload, which decides where _data + _offset points.
        listChain(chain, _data + _offset, _mipmaps, _numberOfMipmaps);
        return true;
    }
    // One block holds all decoded levels, and the listed mipmaps point into it.
    if (!allocateData(decodedBytes(chain), true))
        return false;
    _pixelFormat = PixelFormat::RGBA8;
    decodeChain(chain, data + kHeader, _data, s3tc_decode, kind, true, _mipmaps, _numberOfMipmaps);
    return true;
}

bool Image::initWithATITCData(unsigned char* data, long long length, bool responsible)
{
    const InputScope input(*this, data, length, responsible);
    if (data == nullptr || length < 64)
        return false;
    const long long width = le32(data + 36), height = le32(data + 40);
    const long long declaredLevels = le32(data + 56);
    const long long header = 68 + static_cast<long long>(le32(data + 60));
    if (header > length || !sizeAllowed(width, height))
        return false;
    const std::uint32_t internalFormat = le32(data + 28);
    int kind = 0, blockBytes = 0;
    PixelFormat compressed = PixelFormat::NONE;
    // Picks three values that belong together: the decoder kind, the bytes per 4x4 block and the
    // format to report. A new case must set all of them, because a kind of 0 is taken below as not
    // ATC.
    switch (internalFormat)
    {
    case 0x87EE:
        kind = 5, blockBytes = 16, compressed = PixelFormat::ATCI;
        break;
    case 0x8C93:
        kind = 3, blockBytes = 16, compressed = PixelFormat::ATCE;
        break;
    case 0x8C92:
        kind = 1, blockBytes = 8, compressed = PixelFormat::ATC;
        break;
    default:
        break;
    }
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    if (kind == 0)
    {
        // Not an ATC format: no format and no levels, which the texture refuses.
        if (header < length)
            retainPayload(data, length, header, responsible);
        return true;
    }
    // A level count of 0 still stores the first level.
    const std::vector<BlockLevel> chain =
        blockChain(width, height, std::max(declaredLevels, 1LL), blockBytes, length - header, 4);
    // Not even the first level fits in the bytes after the header.
    if (chain.empty())
        return false;
    if (Configuration::getInstance()->supportsATITC())
    {
        if (!retainPayload(data, length, header, responsible))
            return false;
        _pixelFormat = compressed;
        // With a declared count of 0 the payload is kept but no mipmap is listed. The decoding
        // path follows the same rule through its listLevels argument.
        if (declaredLevels > 0)
            listChain(chain, _data + _offset, _mipmaps, _numberOfMipmaps);
        return true;
    }
    if (!allocateData(decodedBytes(chain), true))
        return false;
    _pixelFormat = PixelFormat::RGBA8;
    decodeChain(chain, data + header, _data, atitc_decode, kind, declaredLevels > 0, _mipmaps,
                _numberOfMipmaps);
    if (declaredLevels == 0)
        _dataLen = static_cast<long long>(chain.front().width) * chain.front().height * 4;
    return true;
}

// ---- ASTC -----------------------------------------------------------------------------------------------

bool Image::initWithASTCData(unsigned char* data, long long length, bool responsible)
{
    const InputScope input(*this, data, length, responsible);
    constexpr long long kHeader = 16;
    if (data == nullptr || length <= kHeader)
        return false;
    // Bytes 4 and 5 hold the block footprint. A stored 0 becomes 1 and is then refused with
    // everything else below 4, before the footprint is used as a divisor.
    const int blockWidth = std::max<int>(data[4], 1), blockHeight = std::max<int>(data[5], 1);
    // The sides are 24-bit values with the lowest byte first: bytes 2C 01 00 give 300.
    const long long width = data[7] | (data[8] << 8) | (data[9] << 16);
    const long long height = data[10] | (data[11] << 8) | (data[12] << 16);
    if (width == 0 || height == 0 || blockWidth < 4 || blockHeight < 4 || !sizeAllowed(width, height))
        return false;
    // Rounds up, as a partly covered block is stored whole: 100 pixels in blocks of 8 need (100 +
    // 7) / 8 = 13.
    const long long blocks =
        ((width + blockWidth - 1) / blockWidth) * ((height + blockHeight - 1) / blockHeight);
    // An ASTC block takes 16 bytes whatever its footprint, so the payload is measured in whole
    // blocks.
    if ((length - kHeader) / 16 < blocks)
        return false;
    if (Configuration::getInstance()->supportsASTC())
    {
        static const std::map<std::pair<int, int>, PixelFormat> kFootprints = {
            {{4, 4}, PixelFormat::ASTC4x4},  {{5, 5}, PixelFormat::ASTC5x5}, {{6, 6}, PixelFormat::ASTC6x6},
            {{8, 5}, PixelFormat::ASTC8x5},  {{8, 6}, PixelFormat::ASTC8x6}, {{8, 8}, PixelFormat::ASTC8x8},
            {{10, 5}, PixelFormat::ASTC10x5}};
        if (!retainPayload(data, length, kHeader, responsible))
            return false;
        auto found = kFootprints.find({blockWidth, blockHeight});
        if (found != kFootprints.end())
            _pixelFormat = found->second;
    }
    else
    {
        Data pixels =
            decodeToRgba8(width, height, _dataLen,
                          [&](unsigned char* out)
                          {
                              return astc_decompress_image(
                                  data + kHeader, static_cast<std::size_t>(length - kHeader), out,
                                  static_cast<int>(width), static_cast<int>(height), blockWidth, blockHeight);
                          });
        if (pixels.isNull())
            return false;
        takeData(std::move(pixels));
        _pixelFormat = PixelFormat::RGBA8;
    }
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    _hasPremultipliedAlpha = hasPremultipliedAlphaFlag(PMA_ASTC);
    return true;
}

// ---- PVR ------------------------------------------------------------------------------------------------

namespace
{
// Selects the size formula in pvrLevelSize and the decoder in walkPvrLevels. Plain covers the
// formats stored as whole pixels.
enum class PvrKind
{
    Pvrtc4,
    Pvrtc2,
    Etc1,
    Etc2,
    Etc2A,
    Plain,
};

// Bytes of one stored level. PVRTC counts at least 2 blocks each way; the others store what they cover.
long long pvrLevelSize(PvrKind kind, long long w, long long h, int bitsPerPixel)
{
    switch (kind)
    {
    case PvrKind::Pvrtc4:
        // A block covers 4x4 pixels at 4 bits each, so 8 bytes. A 64x64 level takes 16 * 16 * 8 =
        // 2048 bytes, and a 4x4 one still takes 2 * 2 * 8 = 32.
        return std::max(w / 4, 2LL) * std::max(h / 4, 2LL) * (16 * 4 / 8);
    case PvrKind::Pvrtc2:
        // Blocks are 8 pixels wide and 4 high at 2 bits each, again 8 bytes: 64x64 takes 8 * 16 *
        // 8 = 1024.
        return std::max(w / 8, 2LL) * std::max(h / 4, 2LL) * (32 * 2 / 8);
    case PvrKind::Etc1:
    case PvrKind::Etc2:
        // Sides are rounded up to whole blocks, so 5x5 needs 2 * 2 * 8 = 32 bytes and 1x1 still
        // needs 8.
        return ((w + 3) / 4) * ((h + 3) / 4) * 8;
    case PvrKind::Etc2A:
        return ((w + 3) / 4) * ((h + 3) / 4) * 16;
    case PvrKind::Plain:
        // Multiplies before dividing, so that bits are dropped once for the level and not for each
        // pixel.
        return w * h * bitsPerPixel / 8;
    }
    return 0;
}
} // namespace

namespace
{
// Walks the levels of a PVR payload. Unpacked levels are decoded into buffers of their own.
struct PvrLevelWalk
{
    PvrKind kind;
    // Set by the loaders only for PVRTC and ETC1, the kinds the walk has decoders for.
    bool unpack;
    // Used for the size of Plain levels only; the block kinds have fixed sizes.
    int bitsPerPixel;
    long long width;
    long long height;
    // Payload bytes the walk may read, counted from the first level.
    long long available;
    long long levelLimit; // -1: until the data ends
};
} // namespace

// Lists the stored levels in `levels`, or decodes each into a block of `unpacked` when the walk unpacks.
static bool walkPvrLevels(const PvrLevelWalk& walk, const unsigned char* payload, MipmapInfo* levels,
                          int& count, std::vector<Data>& unpacked)
{
    long long consumed = 0, w = walk.width, h = walk.height;
    count = 0;
    // Three limits hold at once: the room in the caller's array, the bytes left and, unless
    // negative, the declared level count.
    while (count < Image::kMaxMipmaps && consumed < walk.available &&
           (walk.levelLimit < 0 || count < walk.levelLimit))
    {
        const long long size = pvrLevelSize(walk.kind, w, h, walk.bitsPerPixel);
        // A level that takes no bytes would be listed again and again without moving forward.
        if (size <= 0)
            break;
        // When levels are listed as stored, a last level that runs past the data is given the
        // bytes that remain.
        const long long packet = std::min(size, walk.available - consumed);
        if (walk.unpack)
        {
            // Software decoding reads the whole level: a short one ends the chain.
            if (packet < size)
                break;
            Data pixels = allocatePixels(w, h, true);
            if (pixels.isNull())
                return false;
            // Anything that is not ETC1 goes to the PVRTC decoder, so another kind that unpacks
            // needs a branch of its own here.
            if (walk.kind == PvrKind::Etc1)
                etc_decode_image(1, payload + consumed, pixels.getBytes(), static_cast<int>(w),
                                 static_cast<int>(h));
            else
                pvrtc_decode(payload + consumed, static_cast<int>(w), static_cast<int>(h), pixels.getBytes(),
                             walk.kind == PvrKind::Pvrtc2);
            // The address must be read before the move on the next line empties `pixels`.
            levels[count] = {pixels.getBytes(), static_cast<int>(w * h * 4)};
            unpacked.push_back(std::move(pixels));
        }
        else
            levels[count] = {const_cast<unsigned char*>(payload) + consumed, static_cast<int>(packet)};
        ++count;
        consumed += packet;
        // Sides stop at 1, so after 1x1 the walk would repeat that size; the limits in the loop
        // condition end it, not the sides.
        w = std::max(w / 2, 1LL);
        h = std::max(h / 2, 1LL);
    }
    // Fails when not a single level could be taken, for instance when the first is too short to
    // decode.
    return count > 0;
}

bool Image::initWithPVRv2Data(unsigned char* data, long long length, bool responsible)
{
    const InputScope input(*this, data, length, responsible);
    constexpr long long kHeader = 52;
    if (data == nullptr || length < kHeader || std::memcmp(data + 44, "PVR!", 4) != 0)
        return false;
    Configuration* conf = Configuration::getInstance();
    const long long height = le32(data + 4), width = le32(data + 8);
    // The low byte is the pixel type; the remaining bits of the word are masked off.
    const unsigned pixelType = le32(data + 16) & 0xFF;
    if (!conf->supportsNPOT() && (!isPowerOfTwo(width) || !isPowerOfTwo(height)))
        return false;
    auto found = pvr2PixelFormats().find(pixelType);
    if (found == pvr2PixelFormats().end())
        return false;
    const PixelFormat format = devicePixelFormat(found->second);
    if (backend::getPixelFormatInfo(format).bitsPerPixel == 0 || !sizeAllowed(width, height))
        return false;
    if (pixelType == 0x1A && !conf->supportsBGRA8888())
        return false;
    _hasPremultipliedAlpha = hasPremultipliedAlphaFlag(PMA_PVRV2);

    // The readable size is the smaller of the length stated in the header and what the buffer
    // holds. No level count is passed on, so the walk runs until those bytes are used up or the
    // array is full.
    PvrLevelWalk walk{PvrKind::Plain,
                      false,
                      backend::getPixelFormatInfo(format).bitsPerPixel,
                      width,
                      height,
                      std::min<long long>(le32(data + 20), length - kHeader),
                      -1};
    if (pixelType == 0x19 || pixelType == 0x18)
    {
        // The size formula and the decoder must follow the format in the file. `format` may
        // already say RGBA8 when the device lacks PVRTC.
        walk.kind = pixelType == 0x19 ? PvrKind::Pvrtc4 : PvrKind::Pvrtc2;
        walk.unpack = !conf->supportsPVRTC();
        walk.bitsPerPixel = pixelType == 0x19 ? 4 : 2;
    }
    MipmapInfo levels[kMaxMipmaps];
    int count = 0;
    std::vector<Data> unpacked;
    if (walk.unpack)
    {
        if (!walkPvrLevels(walk, data + kHeader, levels, count, unpacked))
            return false;
        // The image takes over the decoded blocks; the input payload is not retained on this path.
        takeLevels(std::move(unpacked));
    }
    else
    {
        // Levels are measured before the payload is kept, so a file with no usable level does not
        // get as far as retainPayload.
        if (!walkPvrLevels(walk, data + kHeader, levels, count, unpacked) ||
            !retainPayload(data, length, kHeader, responsible))
            return false;
        unsigned char* payload = _data + _offset;
        // The walk returned addresses inside `data`. Each is turned into a distance from the first
        // level and applied to the kept payload, so a level 2048 bytes in stays 2048 bytes in.
        for (int i = 0; i < count; ++i)
            _mipmaps[i] = {payload + (levels[i].address - (data + kHeader)), levels[i].len};
        _numberOfMipmaps = count;
    }
    _pixelFormat = format;
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    return true;
}

bool Image::initWithPVRv3Data(unsigned char* data, long long length, bool responsible)
{
    const InputScope input(*this, data, length, responsible);
    constexpr long long kHeader = 52;
    if (data == nullptr || length < kHeader || le32(data) != 0x03525650u)
        return false;
    Configuration* conf = Configuration::getInstance();
    const std::uint64_t word = le64(data + 8);
    // PVRTC and ETC1 codes pass on every device because they can be decoded here. The ETC2 codes
    // have no such fallback in the walk and need device support.
    if (word < 24)
    {
        const bool accepted = word <= 3 || word == 6 ||
                              ((word == 7 || word == 9 || word == 11) && conf->supportsS3TC()) ||
                              ((word == 22 || word == 23) && conf->supportsETC2());
        if (!accepted)
            return false;
    }
    else if (word == kPvr3Bgra8888 && !conf->supportsBGRA8888())
        return false;
    auto found = pvr3PixelFormats().find(word);
    if (found == pvr3PixelFormats().end())
        return false;
    const PixelFormat format = devicePixelFormat(found->second);
    if (backend::getPixelFormatInfo(format).bitsPerPixel == 0)
        return false;
    const long long height = le32(data + 24), width = le32(data + 28);
    // The fixed 52 bytes are followed by metadata whose length is stored at offset 48, so 15 bytes
    // of it put the first level at 67.
    const long long header = kHeader + static_cast<long long>(le32(data + 48));
    if (!sizeAllowed(width, height) || header >= length)
        return false;
    // A level count of 0 still stores the first level.
    const long long levelCount = std::max<long long>(le32(data + 44), 1);

    PvrLevelWalk walk{PvrKind::Plain, false,  backend::getPixelFormatInfo(format).bitsPerPixel,
                      width,          height, length - header,
                      levelCount};
    // Sets how levels are measured and whether they are unpacked. Channel-described formats fall
    // to the default and stay Plain.
    switch (word)
    {
    case 0:
    case 1:
        walk.kind = PvrKind::Pvrtc2, walk.unpack = !conf->supportsPVRTC(), walk.bitsPerPixel = 2;
        break;
    case 2:
    case 3:
        walk.kind = PvrKind::Pvrtc4, walk.unpack = !conf->supportsPVRTC(), walk.bitsPerPixel = 4;
        break;
    case 6:
        // devicePixelFormat gives RGBA8 for ETC1 only when the device has neither ETC1 nor ETC2,
        // which is exactly when decoding is needed.
        walk.kind = PvrKind::Etc1, walk.unpack = format == PixelFormat::RGBA8;
        break;
    case 22:
        walk.kind = PvrKind::Etc2;
        break;
    case 23:
        walk.kind = PvrKind::Etc2A;
        break;
    default:
        break;
    }
    MipmapInfo levels[kMaxMipmaps];
    int count = 0;
    std::vector<Data> unpacked;
    // Runs before retainPayload, as in the version 2 loader: the addresses in `levels` refer to
    // `data` and are rebased below.
    if (!walkPvrLevels(walk, data + header, levels, count, unpacked))
        return false;
    if (walk.unpack)
    {
        takeLevels(std::move(unpacked));
    }
    else
    {
        if (!retainPayload(data, length, header, responsible))
            return false;
        unsigned char* payload = _data + _offset;
        for (int i = 0; i < count; ++i)
            _mipmaps[i] = {payload + (levels[i].address - (data + header)), levels[i].len};
        _numberOfMipmaps = count;
    }
    // Here the file itself states premultiplied alpha, in a bit of the flags word. The bit can
    // switch the member on; when it is clear the member is left as it was.
    if ((le32(data + 4) & 2u) != 0)
        _hasPremultipliedAlpha = true;
    _pixelFormat = format;
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    return true;
}

} // namespace kiln
