#pragma once

#include "engine/base/Ref.h"
#include "engine/platform/ImageFlags.h"
#include "engine/renderer/backend/PixelFormat.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kiln
{

struct TgaReadResult;

// One mip level: an address inside the image's data (or an unpacked level buffer) and its length.
struct MipmapInfo
{
    unsigned char* address = nullptr;
    int len = 0;
};

// A decoded picture (or compressed texture blocks) with its size, mip levels and premultiplication.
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

    bool initWithImageFile(std::string_view path);
    bool initWithFullPath(std::string_view fullPath);
    // With ownsData the image frees the (malloc'ed) buffer, also when the call fails.
    bool initWithImageData(unsigned char* data, long long length, bool ownsData);
    // Copies width x height RGBA8 pixels; fails when `length` holds fewer.
    bool initWithRawData(const unsigned char* data, long long length, int width, int height,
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
    bool isUnpacked() const { return _unpack; }
    const std::string& getFilePath() const { return _filePath; }

    int getBitsPerPixel() const;
    bool hasAlpha() const;
    bool isCompressed() const;

    // Container readers; `responsible` says whether the image owns the buffer and may keep it.
    bool initWithPVRv2Data(unsigned char* data, long long length, bool responsible);
    bool initWithPVRv3Data(unsigned char* data, long long length, bool responsible);
    bool initWithETCData(unsigned char* data, long long length, bool responsible);
    bool initWithETC2Data(unsigned char* data, long long length, bool responsible);
    bool initWithS3TCData(unsigned char* data, long long length, bool responsible);
    bool initWithATITCData(unsigned char* data, long long length, bool responsible);
    bool initWithASTCData(unsigned char* data, long long length, bool responsible);
    bool initWithTGAData(TgaReadResult* result);

private:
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
    bool allocateData(long long length, bool zeroed = false);

    unsigned char* _data = nullptr;
    long long _dataLen = 0;
    long long _offset = 0;
    int _width = 0;
    int _height = 0;
    bool _unpack = false;
    Format _fileType = Format::UNKNOWN;
    backend::PixelFormat _pixelFormat = backend::PixelFormat::NONE;
    MipmapInfo _mipmaps[kMaxMipmaps];
    int _numberOfMipmaps = 0;
    bool _hasPremultipliedAlpha = false;
    std::string _filePath;
    // Set while the buffer being decoded is the one kept as _data (so the caller must not free it).
    bool _keptWorkingBuffer = false;
};

} // namespace kiln
