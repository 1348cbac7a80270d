#pragma once

#include "engine/base/Data.h"
#include "engine/base/Ref.h"
#include "engine/platform/ImageFlags.h"
#include "engine/renderer/backend/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kiln
{

struct TgaReadResult;

// One mip level: an address inside the image's data (or an unpacked level buffer) and its length. The
// image owns what the address points at.
struct MipmapInfo
{
    unsigned char* address = nullptr;
    int len = 0;
};

// A decoded picture (or compressed texture blocks) with its size, mip levels and premultiplication.
//
// The image owns its pixels: one block (the data, from the data offset on), or one block per mip level
// when the levels were unpacked; getData and getMipmaps lend them. A failed init leaves no pixels. The
// size of any side is capped by maxImageSide. Decoding is safe on any thread; one image is used by one
// thread at a time. A decoder that refuses a file says why in the engine log ("IMAGE: ...").
class Image : public Ref
{
public:
    enum class Format : int
    {
        JPG = 0,
        PNG = 1,
        BMP = 2,
        WEBP = 3,
        PVR = 4,
        ETC1 = 5,
        ETC2 = 6,
        S3TC = 7,
        ATITC = 8,
        TGA = 9,
        ASTC = 10,
        UNKNOWN = 12,
    };

    static constexpr int kMaxMipmaps = 16;

    Image();
    ~Image() override;

    // Loads and decodes a file (the path resolved by the file layer, or a full path); false when it is
    // missing or does not decode.
    [[nodiscard]] bool initWithImageFile(std::string_view path);
    [[nodiscard]] bool initWithFullPath(std::string_view fullPath);
    // Decodes a file's bytes that the caller read, as initWithFullPath decodes the file at the path.
    [[nodiscard]] bool initWithFileData(std::string_view fullPath, Data data);
    // Decodes a file held in memory. With ownsData the image takes the (malloc'ed) buffer: it keeps it as
    // its data or frees it, also when the call fails; without, the caller keeps it.
    [[nodiscard]] bool initWithImageData(unsigned char* data, long long length, bool ownsData);
    // Copies width x height RGBA8 pixels; fails when `length` holds fewer.
    [[nodiscard]] bool initWithRawData(const unsigned char* data, long long length, int width, int height,
                                       int bitsPerComponent, bool premultiplied = false);

    static Format detectFormat(const unsigned char* data, long long length);

    void premultiplyAlpha();

    static void setPremultipliedAlphaFlags(std::uint32_t bits, bool on)
    {
        ImagePremultipliedFlags::set(bits, on);
    }
    static bool hasPremultipliedAlphaFlag(std::uint32_t bits) { return ImagePremultipliedFlags::has(bits); }

    // Largest width or height any decoder accepts: the device's maximum texture size, or a smaller
    // process-wide cap when one is set (0 clears it).
    static void setMaxImageSideOverride(int side);
    static int maxImageSide();
    // The bytes of decoded pixels (data blocks and unpacked levels) every image alive holds.
    static long long livePixelBytes();

    unsigned char* getData() const { return _data; }
    long long getDataLen() const { return _dataLen; }
    long long getDataOffset() const { return _offset; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    Format getFileType() const { return _fileType; }
    backend::PixelFormat getPixelFormat() const { return _pixelFormat; }
    int getNumberOfMipmaps() const { return _numberOfMipmaps; }
    const MipmapInfo* getMipmaps() const { return _mipmaps; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    // Whether the mip levels were decoded into blocks of their own.
    bool isUnpacked() const { return !_levelStorage.empty(); }
    const std::string& getFilePath() const { return _filePath; }

    int getBitsPerPixel() const;
    bool hasAlpha() const;
    bool isCompressed() const;

    // Container readers. With `responsible` the image takes the (malloc'ed) buffer: it may keep the whole
    // buffer as its data (the header size becomes the data offset), and frees it otherwise, also when the
    // call fails. Without, the caller keeps it and the image copies what it keeps.
    [[nodiscard]] bool initWithPVRv2Data(unsigned char* data, long long length, bool responsible);
    [[nodiscard]] bool initWithPVRv3Data(unsigned char* data, long long length, bool responsible);
    [[nodiscard]] bool initWithETCData(unsigned char* data, long long length, bool responsible);
    [[nodiscard]] bool initWithETC2Data(unsigned char* data, long long length, bool responsible);
    [[nodiscard]] bool initWithS3TCData(unsigned char* data, long long length, bool responsible);
    [[nodiscard]] bool initWithATITCData(unsigned char* data, long long length, bool responsible);
    [[nodiscard]] bool initWithASTCData(unsigned char* data, long long length, bool responsible);
    // Takes the record's pixels when it accepts them (result->imageData becomes null); a refused depth
    // frees them.
    [[nodiscard]] bool initWithTGAData(TgaReadResult* result);

private:
    // The buffer a reader decodes, taken for the call when the image is responsible for it; the
    // outermost taker frees it on return unless retainPayload kept it as the data.
    class InputScope
    {
    public:
        InputScope(Image& image, unsigned char* data, long long length, bool responsible);
        ~InputScope();
        InputScope(const InputScope&) = delete;
        InputScope& operator=(const InputScope&) = delete;

    private:
        Image& _image;
        bool _taken;
    };

    bool initWithJpgData(const unsigned char* data, long long length);
    bool initWithPngData(const unsigned char* data, long long length);
    bool initWithWebpData(const unsigned char* data, long long length);
    bool initWithBmpData(const unsigned char* data, long long length);
    bool loadFromPath(const std::string& fullPath);

    // Keeps the compressed payload: the whole buffer when responsible, else a copy of what follows the
    // header. False when the header lies beyond the buffer or the copy cannot be allocated.
    bool retainPayload(unsigned char* data, long long length, long long headerSize, bool responsible);
    // Frees what an earlier, failed attempt left in the image.
    void resetPixels();
    // The bytes of the data block and the unpacked levels.
    long long pixelBytes() const;
    // Makes `storage` the image's data, starting at `offset`.
    void takeData(Data storage, long long offset = 0);
    // A new data block of `length` bytes (zero-filled when asked); false when it cannot be allocated.
    bool allocateData(long long length, bool zeroed = false);
    // Makes the unpacked levels the image's mip levels (the first one is the data).
    void takeLevels(std::vector<Data> levels);

    // The owners of the pixels: the data block, or the unpacked levels. _data and _mipmaps point into them.
    Data _storage;
    std::vector<Data> _levelStorage;
    Data _input;
    unsigned char* _data = nullptr;
    long long _dataLen = 0;
    long long _offset = 0;
    int _width = 0;
    int _height = 0;
    Format _fileType = Format::UNKNOWN;
    backend::PixelFormat _pixelFormat = backend::PixelFormat::NONE;
    MipmapInfo _mipmaps[kMaxMipmaps];
    int _numberOfMipmaps = 0;
    bool _hasPremultipliedAlpha = false;
    std::string _filePath;
};

// A PNG decoded a band of rows at a time, into the pixels Image decodes from the same file (the same
// expansions, and RGBA premultiplied the same way), so that a large picture reaches its texture without a
// whole decoded copy. Only plain PNG data: an interlaced or wrapped file is decoded whole by Image. The
// caller keeps the file's bytes alive while rows are read. One thread at a time.
class PngStrips
{
public:
    PngStrips();
    ~PngStrips();
    PngStrips(const PngStrips&) = delete;
    PngStrips& operator=(const PngStrips&) = delete;

    // Reads the header; false for anything but PNG data that is not interlaced, or a header that does not
    // read.
    [[nodiscard]] bool open(const unsigned char* data, long long length);
    // Decodes the next `rows` rows into `out`, getRowBytes() apart; after the last row the file's end is
    // read too. False when fewer rows are left or the data does not decode: no row can then be read.
    [[nodiscard]] bool read(unsigned char* out, int rows);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    backend::PixelFormat getPixelFormat() const { return _pixelFormat; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    std::size_t getRowBytes() const { return _rowBytes; }
    int getRowsRead() const { return _rowsRead; }
    long long getDecodedBytes() const { return static_cast<long long>(_rowBytes) * _height; }

private:
    struct State;
    std::unique_ptr<State> _state;
    int _width = 0;
    int _height = 0;
    backend::PixelFormat _pixelFormat = backend::PixelFormat::NONE;
    bool _premultiplied = false;
    std::size_t _rowBytes = 0;
    int _rowsRead = 0;
};

} // namespace kiln
