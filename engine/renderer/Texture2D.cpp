// Texture2D: uploads of images, raw pixels, mipmap chains and rendered text into one backend texture.
//
// Uncompressed levels are converted to the render format through the backend's pixel conversion before
// upload; compressed levels go up as they are, and only when the device samples some compressed family.
// Every level is checked against the bytes its size needs before it reaches the backend. Main thread only.

#include "engine/renderer/Texture2D.h"

#include <algorithm>
#include <climits>
#include <new>
#include <string_view>

#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Image.h"
#include "engine/platform/ImageFlags.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/PixelFormatConversion.h"

namespace
{
constexpr kiln::Logger logger{"TEXTURE"};
} // namespace

namespace kiln
{

namespace
{

bool deviceSamplesCompressedFormats()
{
    const Configuration* configuration = Configuration::getInstance();
    return configuration->supportsPVRTC() || configuration->supportsETC1() || configuration->supportsETC2() ||
           configuration->supportsS3TC() || configuration->supportsASTC() || configuration->supportsATITC();
}

// Bytes of one uncompressed level of `width` x `height` pixels.
std::size_t levelBytes(backend::PixelFormat format, int width, int height)
{
    // Each row is rounded up to whole bytes before the height is applied: 3 pixels of 4 bits are
    // 12 bits, so 2 bytes a row and 10 bytes for 5 rows. The casts to size_t keep the products out
    // of int range trouble.
    const std::size_t bits = backend::getPixelFormatInfo(format).bitsPerPixel;
    return (static_cast<std::size_t>(width) * bits + 7) / 8 * static_cast<std::size_t>(height);
}

// The format an image of `imageFormat` is uploaded in when `renderFormat` is asked for: NONE keeps the
// image's; formats without alpha or colour become RGBA8.
backend::PixelFormat uploadFormat(backend::PixelFormat renderFormat, backend::PixelFormat imageFormat)
{
    // NONE is resolved first so that the image's own format also goes through the RGBA8 rule
    // below: an RGB8 image with no format asked for is uploaded as RGBA8.
    if (renderFormat == backend::PixelFormat::NONE)
        renderFormat = imageFormat;
    if (renderFormat == backend::PixelFormat::RGB8 || renderFormat == backend::PixelFormat::L8 ||
        renderFormat == backend::PixelFormat::LA8)
        renderFormat = backend::PixelFormat::RGBA8;
    return renderFormat;
}

// Linear or nearest filtering (with a mipmap filter when there are levels) and the address mode.
backend::SamplerDescriptor filtering(bool linear, bool mipmapped, backend::SamplerAddressMode address)
{
    backend::SamplerDescriptor sampler;
    sampler.magFilter = linear ? backend::SamplerFilter::LINEAR : backend::SamplerFilter::NEAREST;
    // A mipmap filter is chosen just for textures with levels; a single level is minified with the
    // same filter it is magnified with.
    if (mipmapped)
        sampler.minFilter = linear ? backend::SamplerFilter::LINEAR_MIPMAP_NEAREST
                                   : backend::SamplerFilter::NEAREST_MIPMAP_NEAREST;
    else
        sampler.minFilter = sampler.magFilter;
    sampler.sAddressMode = address;
    sampler.tAddressMode = address;
    return sampler;
}

// A sampled 2D texture of the size, its format still to be set, clamped at its edges.
backend::TextureDescriptor sampledDescriptor(int width, int height, bool linear, bool mipmapped)
{
    // The format is left to the caller because it is known only after the first pixels went
    // through the conversion.
    backend::TextureDescriptor descriptor;
    descriptor.textureType = backend::TextureType::TEXTURE_2D;
    descriptor.textureUsage = backend::TextureUsage::READ;
    descriptor.width = static_cast<std::uint32_t>(width);
    descriptor.height = static_cast<std::uint32_t>(height);
    descriptor.samplerDescriptor = filtering(linear, mipmapped, backend::SamplerAddressMode::CLAMP_TO_EDGE);
    return descriptor;
}

} // namespace

Texture2D::Texture2D()
{
    // Without a device _texture stays null; the object can still be used, and the uploads test for
    // it and fail. With one, a placeholder of format NONE is made, and the first upload gives it
    // its size and format through updateTextureDescriptor.
    backend::Device* device = backend::Device::getInstance();
    if (device == nullptr)
        return;
    backend::TextureDescriptor descriptor;
    descriptor.textureType = backend::TextureType::TEXTURE_2D;
    descriptor.textureFormat = backend::PixelFormat::NONE;
    descriptor.samplerDescriptor = {backend::SamplerFilter::LINEAR, backend::SamplerFilter::LINEAR,
                                    backend::SamplerAddressMode::CLAMP_TO_EDGE,
                                    backend::SamplerAddressMode::CLAMP_TO_EDGE};
    _texture = RefPtr<backend::Texture2DBackend>::adopt(
        static_cast<backend::Texture2DBackend*>(device->newTexture(descriptor)));
}

Texture2D::~Texture2D() = default;

Size Texture2D::getContentSize() const
{
    // _contentSize is in pixels and the result in points: 200 pixels at a scale factor of 2 are
    // 100. With no director the scale is 1.
    const float scale = Director::hasInstance() ? Director::getInstance()->getContentScaleFactor() : 1.0f;
    return Size(_contentSize.width / scale, _contentSize.height / scale);
}

unsigned int Texture2D::getBitsPerPixel() const
{
    return backend::getPixelFormatInfo(_pixelFormat).bitsPerPixel;
}

std::size_t Texture2D::getByteSize() const
{
    // Counts the base level alone, without further mipmap levels or an alpha companion. 256 x 256
    // at 32 bits gives 262144 bytes; the bits are multiplied out before the division so that
    // formats under 8 bits per pixel do not round to zero.
    return static_cast<std::size_t>(getBitsPerPixel()) * static_cast<std::size_t>(_pixelWidth) *
           static_cast<std::size_t>(_pixelHeight) / 8;
}

// ---- Uploads --------------------------------------------------------------------------------------------

bool Texture2D::initWithData(const void* data, std::size_t dataLength, backend::PixelFormat pixelFormat,
                             backend::PixelFormat renderFormat, int pixelsWide, int pixelsHigh,
                             bool premultipliedAlpha)
{
    // The length limit comes from MipmapInfo, whose len is an int; a larger size_t would be cut by
    // the cast below.
    KILN_CHECK_RETURN(data != nullptr && dataLength <= static_cast<std::size_t>(INT_MAX), false, logger,
                      "initWithData refused: {} bytes at {}", dataLength, data);
    MipmapInfo level;
    level.address = static_cast<unsigned char*>(const_cast<void*>(data));
    level.len = static_cast<int>(dataLength);
    return initWithMipmaps(&level, 1, pixelFormat, renderFormat, pixelsWide, pixelsHigh, premultipliedAlpha,
                           0);
}

// Checks the arguments, then converts and uploads level by level, and records size, format and
// flags last. A failure in the loop returns before the recording, so these fields keep their
// earlier values although some levels may already have reached the backend.
bool Texture2D::initWithMipmaps(const MipmapInfo* mipmaps, int mipmapCount, backend::PixelFormat pixelFormat,
                                backend::PixelFormat renderFormat, int pixelsWide, int pixelsHigh,
                                bool premultipliedAlpha, int index)
{
    KILN_CHECK_RETURN(mipmaps != nullptr && mipmapCount >= 1 && mipmapCount <= Image::kMaxMipmaps, false,
                      logger, "initWithMipmaps refused: {} levels", mipmapCount);
    KILN_CHECK_RETURN(pixelsWide > 0 && pixelsHigh > 0, false, logger,
                      "initWithMipmaps refused: size {} x {}", pixelsWide, pixelsHigh);
    // Index 0 is the texture's main image, index 1 its alpha companion.
    KILN_CHECK_RETURN(index == 0 || index == 1, false, logger, "initWithMipmaps refused: index {}", index);
    // With 0 bits per pixel levelBytes would be 0, and a buffer of any length would pass the size
    // check in the loop.
    KILN_CHECK_RETURN(backend::getPixelFormatInfo(pixelFormat).bitsPerPixel != 0, false, logger,
                      "initWithMipmaps refused: pixel format {} has no bits per pixel",
                      static_cast<unsigned>(pixelFormat));
    const bool compressed = backend::isCompressedPixelFormat(pixelFormat);
    KILN_CHECK_RETURN(!compressed || deviceSamplesCompressedFormats(), false, logger,
                      "initWithMipmaps refused: the device samples no compressed format");
    KILN_CHECK_RETURN(_texture != nullptr, false, logger, "initWithMipmaps failed: no backend texture");

    // NONE as render format means no conversion, and compressed data is not converted whatever was
    // asked for.
    const bool convert =
        !compressed && renderFormat != backend::PixelFormat::NONE && pixelFormat != renderFormat;
    backend::TextureDescriptor descriptor =
        sampledDescriptor(pixelsWide, pixelsHigh, isAntialiasEnabled(), mipmapCount > 1);

    // Starts as the source format and changes to renderFormat only when a conversion really
    // delivered it, so the texture's format matches the bytes uploaded.
    backend::PixelFormat textureFormat = pixelFormat;
    int width = pixelsWide;
    int height = pixelsHigh;
    for (int level = 0; level < mipmapCount; ++level)
    {
        // The size test alone would also drop the valid last level. A 4 x 2 image has levels 4 x
        // 2, 2 x 1 and 1 x 1: at level 2 the size is 1 x 1 but 4 < 4 is false, so it is uploaded;
        // at level 3, 4 < 8 ends the loop. This is no failure: the levels so far are kept and
        // recorded.
        if (level > 0 && width == 1 && height == 1 && std::max(pixelsWide, pixelsHigh) < (1 << level))
        {
            // The chain already ended at 1 x 1: the texture has no room for further levels.
            logger.warning("initWithMipmaps: {} of {} levels kept, the chain of {} x {} ends at 1 x 1", level,
                           mipmapCount, pixelsWide, pixelsHigh);
            break;
        }
        const MipmapInfo& info = mipmaps[level];
        // A negative length has to be stopped before the cast to size_t, which would turn it into
        // a huge value and satisfy the size check.
        KILN_CHECK_RETURN(info.address != nullptr && info.len >= 0, false, logger,
                          "initWithMipmaps refused: level {} has no data", level);
        const auto length = static_cast<std::size_t>(info.len);
        // updateData is given the dimensions but no byte count, so a short buffer has to be caught
        // here. updateCompressedData receives the length itself.
        if (!compressed)
            KILN_CHECK_RETURN(length >= levelBytes(pixelFormat, width, height), false, logger,
                              "initWithMipmaps refused: level {} of {} x {} has {} bytes", level, width,
                              height, length);

        // Declared inside the loop but outside the branch, so the converted pixels that bytes
        // points to last until this level is uploaded.
        backend::ConvertedPixels pixels;
        if (convert)
            pixels = backend::convertPixelData(info.address, length, pixelFormat, renderFormat);
        // The returned format tells whether the conversion took place. If it is not the one asked
        // for, the source bytes go up in the source format.
        if (convert && pixels.format == renderFormat)
            textureFormat = renderFormat;
        const std::uint8_t* bytes = convert && pixels.format == textureFormat ? pixels.data : info.address;

        // Level 0 always applies the descriptor: a reload with another size or format gets a backend
        // texture of its own instead of being written past the old one.
        if (level == 0 || _texture->getTextureFormat() != textureFormat)
        {
            descriptor.textureFormat = textureFormat;
            KILN_CHECK_RETURN(_texture->updateTextureDescriptor(descriptor, index), false, logger,
                              "initWithMipmaps failed: the device made no {} x {} texture of format {}",
                              pixelsWide, pixelsHigh, static_cast<unsigned>(textureFormat));
        }

        const bool uploaded =
            compressed ? _texture->updateCompressedData(info.address, static_cast<std::size_t>(width),
                                                        static_cast<std::size_t>(height), length,
                                                        static_cast<std::size_t>(level), index)
                       : _texture->updateData(bytes, static_cast<std::size_t>(width),
                                              static_cast<std::size_t>(height),
                                              static_cast<std::size_t>(level), index);
        KILN_CHECK_RETURN(uploaded, false, logger,
                          "initWithMipmaps failed: level {} ({} x {}) was not uploaded", level, width,
                          height);
        // Each side halves, rounding down, and stops at 1: 5 x 3 is followed by 2 x 1 and then 1 x
        // 1. The size check of the next level relies on these values.
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }

    if (index == 0)
    {
        recordLevelZero(pixelsWide, pixelsHigh, textureFormat, premultipliedAlpha);
    }
    else
    {
        // The companion leaves the size and format of the main image alone. Upload it after index
        // 0: a later upload to index 0 would set PREMULTIPLIED_ALPHA from its own argument again.
        _flags |= ALPHA_COMPANION;
        setFlag(PREMULTIPLIED_ALPHA, ImagePremultipliedFlags::has(PMA_ETC1_ALPHA));
    }
    return true;
}

// Last step of a successful main upload, by levels or by strips. The size is kept in pixels, which
// getContentSize divides by the scale, and _maxS and _maxT are 1 because the image fills the whole
// texture.
void Texture2D::recordLevelZero(int width, int height, backend::PixelFormat format, bool premultipliedAlpha)
{
    _contentSize = Size(static_cast<float>(width), static_cast<float>(height));
    _pixelWidth = width;
    _pixelHeight = height;
    _pixelFormat = format;
    _maxS = 1.0f;
    _maxT = 1.0f;
    setFlag(PREMULTIPLIED_ALPHA, premultipliedAlpha);
}

bool Texture2D::initWithImage(Image* image)
{
    KILN_CHECK_RETURN(image != nullptr, false, logger, "initWithImage refused: null image");
    // Replaces any earlier path, unlike the overload below, which fills in a path only when there
    // is none. It is set before the upload, so it also names an image whose upload failed.
    _filePath = image->getFilePath();
    return initWithImage(image, s_defaultPixelFormat, 0);
}

bool Texture2D::initWithImage(Image* image, backend::PixelFormat renderFormat, int index)
{
    KILN_CHECK_RETURN(image != nullptr, false, logger, "initWithImage refused: null image");
    // Keeps the main image's path when a companion is uploaded afterwards with index 1.
    if (_filePath.empty())
        _filePath = image->getFilePath();
    const int maxSize = Configuration::getInstance()->getMaxTextureSize();
    KILN_CHECK_RETURN(image->getWidth() <= maxSize && image->getHeight() <= maxSize, false, logger,
                      "initWithImage refused: {} x {} exceeds the maximum texture size {}", image->getWidth(),
                      image->getHeight(), maxSize);
    KILN_CHECK_RETURN(image->getData() != nullptr, false, logger,
                      "initWithImage refused: the image has no pixels");

    // Must come before both upload routes, so that mipmapped and single images are converted by
    // the same rule.
    renderFormat = uploadFormat(renderFormat, image->getPixelFormat());

    // From two levels on, the image's own level table is used. A single level is described by hand
    // below, from the data offset to the end of the data.
    if (image->getNumberOfMipmaps() >= 2)
        return initWithMipmaps(image->getMipmaps(), image->getNumberOfMipmaps(), image->getPixelFormat(),
                               renderFormat, image->getWidth(), image->getHeight(),
                               image->hasPremultipliedAlpha(), index);
    // The pixels begin at the offset: 1152 bytes with an offset of 128 leave a level of 1024. The
    // bounds keep the address inside the data and the remaining length within an int. An offset
    // equal to the length passes here, but an uncompressed image is then refused for its 0 bytes.
    const long long offset = image->getDataOffset();
    KILN_CHECK_RETURN(offset >= 0 && offset <= image->getDataLen() && image->getDataLen() - offset <= INT_MAX,
                      false, logger, "initWithImage refused: data offset {} of {} bytes", offset,
                      image->getDataLen());
    MipmapInfo level;
    level.address = image->getData() + offset;
    level.len = static_cast<int>(image->getDataLen() - offset);
    return initWithMipmaps(&level, 1, image->getPixelFormat(),
                           image->isCompressed() ? image->getPixelFormat() : renderFormat, image->getWidth(),
                           image->getHeight(), image->hasPremultipliedAlpha(), index);
}

// Decodes and uploads the image band by band through one reused buffer, so the full set of pixels
// is not held in memory at once. It writes level 0 of the main image, without mipmaps. A failed
// call may have consumed rows, and strips with rows already read are refused, so a retry needs
// newly opened ones.
bool Texture2D::initWithStrips(PngStrips& strips, std::string_view path, backend::PixelFormat renderFormat,
                               std::size_t bandBytes)
{
    const int width = strips.getWidth();
    const int height = strips.getHeight();
    const backend::PixelFormat pixelFormat = strips.getPixelFormat();
    const std::size_t rowBytes = strips.getRowBytes();
    const int maxSize = Configuration::getInstance()->getMaxTextureSize();
    KILN_CHECK_RETURN(strips.getRowsRead() == 0 && width > 0 && height > 0, false, logger,
                      "initWithStrips refused: {} x {} with {} rows read", width, height,
                      strips.getRowsRead());
    KILN_CHECK_RETURN(width <= maxSize && height <= maxSize, false, logger,
                      "initWithStrips refused: {} x {} exceeds the maximum texture size {}", width, height,
                      maxSize);
    // Besides refusing formats that cannot be cut into rows, this guarantees that rowBytes is at
    // least 1, which the division for bandRows depends on.
    KILN_CHECK_RETURN(backend::getPixelFormatInfo(pixelFormat).bitsPerPixel != 0 &&
                          !backend::isCompressedPixelFormat(pixelFormat) &&
                          rowBytes >= levelBytes(pixelFormat, width, 1),
                      false, logger, "initWithStrips refused: rows of {} bytes in format {}", rowBytes,
                      static_cast<unsigned>(pixelFormat));
    KILN_CHECK_RETURN(_texture != nullptr, false, logger, "initWithStrips failed: no backend texture");

    renderFormat = uploadFormat(renderFormat, pixelFormat);
    const bool convert = pixelFormat != renderFormat;
    // The number of whole rows that fit in bandBytes, but at least 1 and at most the height: 65536
    // bytes with rows of 4096 give 16 rows, while 1000 bytes give 0, raised to 1. A band may thus
    // be larger than bandBytes when one row is.
    const int bandRows = static_cast<int>(std::clamp<std::size_t>(bandBytes / rowBytes, 1, height));
    // The nothrow form returns null when memory runs out, so this ends in a logged failure like
    // the other errors instead of an exception.
    const std::unique_ptr<unsigned char[]> band(
        new (std::nothrow) unsigned char[rowBytes * static_cast<std::size_t>(bandRows)]);
    KILN_CHECK_RETURN(band != nullptr, false, logger,
                      "initWithStrips failed: no memory for {} rows of {} bytes", bandRows, rowBytes);

    backend::TextureDescriptor descriptor = sampledDescriptor(width, height, isAntialiasEnabled(), false);
    backend::PixelFormat textureFormat = pixelFormat;
    for (int top = 0; top < height; top += bandRows)
    {
        // The last band may be shorter: 100 rows in bands of 16 make six full bands and a final
        // one of 4 rows from row 96.
        const int rows = std::min(bandRows, height - top);
        // Overwrites the previous band, which is why each band is uploaded before the loop comes
        // round again.
        KILN_CHECK_RETURN(strips.read(band.get(), rows), false, logger,
                          "initWithStrips failed: rows {} to {} of '{}' do not decode", top, top + rows - 1,
                          path);
        const std::size_t length = rowBytes * static_cast<std::size_t>(rows);
        backend::ConvertedPixels pixels;
        if (convert)
            pixels = backend::convertPixelData(band.get(), length, pixelFormat, renderFormat);
        if (top == 0)
        {
            // The first band tells whether the conversion exists, as the whole upload's level does.
            if (convert && pixels.format == renderFormat)
                textureFormat = renderFormat;
            // Applied once, for the full width and height, before the first band is written; the
            // later bands fill the same texture at their row offset.
            descriptor.textureFormat = textureFormat;
            KILN_CHECK_RETURN(_texture->updateTextureDescriptor(descriptor, 0), false, logger,
                              "initWithStrips failed: the device made no {} x {} texture of format {}", width,
                              height, static_cast<unsigned>(textureFormat));
        }
        const std::uint8_t* bytes = convert && pixels.format == textureFormat ? pixels.data : band.get();
        KILN_CHECK_RETURN(
            _texture->updateSubData(0, static_cast<std::size_t>(top), static_cast<std::size_t>(width),
                                    static_cast<std::size_t>(rows), 0, bytes, 0),
            false, logger, "initWithStrips failed: rows {} to {} were not uploaded", top, top + rows - 1);
    }

    if (_filePath.empty())
        _filePath = std::string(path);
    // Reached after the last band, so a decoding or upload error leaves the recorded size and
    // format as they were.
    recordLevelZero(width, height, textureFormat, strips.hasPremultipliedAlpha());
    return true;
}

// Has the platform draw the text into an RGBA8 bitmap at pixel scale, converts that to the default
// pixel format and uploads it as a single level.
bool Texture2D::initWithString(const char* text, std::size_t length, const FontDefinition& definition)
{
    KILN_CHECK_RETURN(text != nullptr && length != 0, false, logger, "initWithString refused: empty text");
    unsigned vertical = 0;
    switch (definition._vertAlignment)
    {
    case 0:
        vertical = 0x10;
        break;
    case 1:
        vertical = 0x30;
        break;
    case 2:
        vertical = 0x20;
        break;
    default:
        logger.warning("initWithString refused: vertical alignment {}", definition._vertAlignment);
        return false;
    }
    // The vertical code sits in the upper four bits and the horizontal one in the lower four, so
    // alignment 1 in both directions gives 0x30 | 0x1 | 0x2 = 0x33. A horizontal value other than
    // 0 or 1 counts as 2, whereas an unknown vertical value was refused above.
    const unsigned horizontal = definition._alignment == 0 ? 0x1 : definition._alignment == 1 ? 0x3 : 0x2;
    const auto align = static_cast<Device::TextAlign>(vertical | horizontal);

    const float scale = Director::hasInstance() ? Director::getInstance()->getContentScaleFactor() : 1.0f;
    // Scaling works on a copy, leaving the caller's definition as it was. The bitmap is then
    // larger by the factor that getContentSize divides out again. The font size is cut to a whole
    // number: 13 at a scale of 1.5 is 19.5 and becomes 19.
    FontDefinition scaled = definition;
    scaled._fontSize = static_cast<int>(static_cast<float>(definition._fontSize) * scale);
    scaled._dimensionsWidth = definition._dimensionsWidth * scale;
    scaled._dimensionsHeight = definition._dimensionsHeight * scale;
    scaled._strokeSize = definition._strokeSize * scale;

    int width = 0;
    int height = 0;
    bool premultiplied = false;
    // Fills in width, height and premultiplied, which hold nothing useful before this call.
    const Data bitmap = Device::getTextureDataForText(std::string_view(text, length), scaled, align, width,
                                                      height, premultiplied);
    KILN_CHECK_RETURN(!bitmap.isNull() && width > 0 && height > 0, false, logger,
                      "initWithString failed: the text renderer made no bitmap");

    const backend::ConvertedPixels pixels =
        backend::convertPixelData(bitmap.getBytes(), static_cast<std::size_t>(bitmap.getSize()),
                                  backend::PixelFormat::RGBA8, s_defaultPixelFormat);
    // The format the conversion delivered is passed as both source and render format, so
    // initWithMipmaps does not convert a second time.
    if (!initWithData(pixels.data, pixels.length, pixels.format, pixels.format, width, height, false))
        return false;
    // Has to follow the upload, which records the alpha as not premultiplied from the false passed
    // above.
    setFlag(PREMULTIPLIED_ALPHA, premultiplied);
    return true;
}

bool Texture2D::updateTextureDescriptor(const backend::TextureDescriptor& descriptor, bool premultipliedAlpha)
{
    KILN_CHECK_RETURN(_texture != nullptr, false, logger,
                      "updateTextureDescriptor failed: no backend texture");
    // The result is tested only at the end: the size is first read back from the backend, so that
    // the fields describe the texture it holds even if the request failed.
    const bool made = _texture->updateTextureDescriptor(descriptor, 0);
    _pixelWidth = static_cast<int>(_texture->getWidth());
    _pixelHeight = static_cast<int>(_texture->getHeight());
    _contentSize = Size(static_cast<float>(_pixelWidth), static_cast<float>(_pixelHeight));
    setFlag(PREMULTIPLIED_ALPHA, premultipliedAlpha);
    // Set or cleared by each descriptor, so a texture that was a render target loses the flag when
    // it is described for another use.
    setFlag(RENDER_TARGET, descriptor.textureUsage == backend::TextureUsage::RENDER_TARGET);
    if (_pixelFormat == backend::PixelFormat::NONE)
        _pixelFormat = descriptor.textureFormat;
    KILN_CHECK_RETURN(made, false, logger,
                      "updateTextureDescriptor failed: the device made no {} x {} texture", descriptor.width,
                      descriptor.height);
    return true;
}

// Overwrites a rectangle of level 0 in the main image. No format is passed and nothing is
// converted, so the pixels must already be in the texture's format. Bad arguments return false
// without a log entry.
bool Texture2D::updateWithSubData(const void* data, int offsetX, int offsetY, int width, int height)
{
    if (data == nullptr || width < 1 || height < 1 || offsetX < 0 || offsetY < 0 || _texture == nullptr)
        return false;
    return _texture->updateSubData(static_cast<std::size_t>(offsetX), static_cast<std::size_t>(offsetY),
                                   static_cast<std::size_t>(width), static_cast<std::size_t>(height), 0,
                                   static_cast<const std::uint8_t*>(data), 0);
}

// ---- Sampling -------------------------------------------------------------------------------------------

void Texture2D::useNearestFiltering()
{
    if (!isAntialiasEnabled())
        return;
    // The flag changes first because applyFiltering reads it. Later uploads read it too, so the
    // choice survives a reload and also holds when there is no backend texture yet.
    _flags &= ~ANTIALIAS;
    applyFiltering();
}

void Texture2D::useLinearFiltering()
{
    if (isAntialiasEnabled())
        return;
    _flags |= ANTIALIAS;
    applyFiltering();
}

void Texture2D::applyFiltering()
{
    // The backend is asked whether there are mipmaps, so the minifying filter suits the texture it
    // holds. DONT_CARE names no address mode, as filtering is the one thing being changed.
    if (_texture != nullptr)
        _texture->updateSamplerDescriptor(
            filtering(isAntialiasEnabled(), _texture->hasMipmaps(), backend::SamplerAddressMode::DONT_CARE));
}

void Texture2D::setSamplerDescriptor(const backend::SamplerDescriptor& descriptor)
{
    // The ANTIALIAS flag stays as it is, and the next upload builds its sampler from that flag
    // with clamped edges. A special sampler therefore has to be set again after a reload.
    if (_texture != nullptr)
        _texture->updateSamplerDescriptor(descriptor);
}

// ---- Cap insets -----------------------------------------------------------------------------------------

void Texture2D::setCapInsets(SpriteFrame* spriteFrame, const Rect& capInsets)
{
    // Created on first use, so textures without insets carry no table. A null frame stands for the
    // texture as a whole.
    if (_ninePatchInfo == nullptr)
        _ninePatchInfo = std::make_unique<NinePatchInfo>();
    if (spriteFrame == nullptr)
        _ninePatchInfo->capInsets = capInsets;
    else
        _ninePatchInfo->capInsetsForFrames[spriteFrame] = capInsets;
}

Rect Texture2D::getCapInsets(SpriteFrame* spriteFrame) const
{
    if (_ninePatchInfo == nullptr)
        return Rect();
    if (spriteFrame != nullptr)
    {
        auto found = _ninePatchInfo->capInsetsForFrames.find(spriteFrame);
        if (found != _ninePatchInfo->capInsetsForFrames.end())
            return found->second;
    }
    // Reached for a null frame and for a frame without an entry of its own, which then takes the
    // insets of the whole texture.
    return _ninePatchInfo->capInsets;
}

void Texture2D::removeCapInsets(SpriteFrame* spriteFrame)
{
    // Removes the entry of one frame; the insets of the whole texture stay. A null frame removes
    // nothing, since setCapInsets does not store null as a key.
    if (_ninePatchInfo != nullptr)
        _ninePatchInfo->capInsetsForFrames.erase(spriteFrame);
}

} // namespace kiln
