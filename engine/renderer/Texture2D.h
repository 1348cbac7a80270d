#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/renderer/backend/PixelFormat.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

class Image;
class PngStrips;
class SpriteFrame;
struct FontDefinition;
struct MipmapInfo;

// A 2D texture: one backend texture with its size, format, filtering and premultiplication, made from a
// decoded image, raw pixels, a mipmap chain or a rendered text. Index 1 of the backend texture holds the
// alpha companion of an ETC1 image. Main thread only.
//
// A texture may be initialised again (the cache's reload does): each upload replaces the levels it
// writes, and a new size or format gets a backend texture of its own size.
class Texture2D : public Ref
{
public:
    // The flag word; the upper 16 bits are the sampler flags nodes pass to program states.
    enum Flag : std::uint32_t
    {
        ANTIALIAS = 2,
        PREMULTIPLIED_ALPHA = 4,
        RENDER_TARGET = 8,
        ALPHA_COMPANION = 0x20000,
    };

    // The bytes a band of a strip upload holds by default.
    static constexpr std::size_t kStripBandBytes = std::size_t{1} << 20;

    // Asks the device for an empty backend texture; without a device the texture has none and every
    // upload fails.
    Texture2D();
    ~Texture2D() override;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int getPixelWidth() const { return _pixelWidth; }
    int getPixelHeight() const { return _pixelHeight; }
    const Size& getContentSizeInPixels() const { return _contentSize; }
    // In points: the pixel size divided by the director's content scale factor.
    Size getContentSize() const;
    // Borrowed; null when the device could not make one.
    backend::Texture2DBackend* getBackendTexture() const { return _texture.get(); }
    backend::PixelFormat getPixelFormat() const { return _pixelFormat; }
    unsigned int getBitsPerPixel() const;
    // The bytes of level 0 at its pixel size and format.
    std::size_t getByteSize() const;
    // The largest texture coordinates of the content (1 once level 0 was uploaded).
    float getMaxS() const { return _maxS; }
    float getMaxT() const { return _maxT; }
    std::uint32_t getFlags() const { return _flags; }
    bool hasPremultipliedAlpha() const { return (_flags & PREMULTIPLIED_ALPHA) != 0; }
    bool isAntialiasEnabled() const { return (_flags & ANTIALIAS) != 0; }
    bool isRenderTarget() const { return (_flags & RENDER_TARGET) != 0; }
    bool hasAlphaCompanion() const { return (_flags & ALPHA_COMPANION) != 0; }
    // The path of the image the texture was first made from.
    const std::string& getPath() const { return _filePath; }

    // One level of `dataLength` bytes at index 0; false when it is refused or not uploaded.
    [[nodiscard]] bool initWithData(const void* data, std::size_t dataLength,
                                    backend::PixelFormat pixelFormat, backend::PixelFormat renderFormat,
                                    int pixelsWide, int pixelsHigh, bool premultipliedAlpha);
    // Levels of `pixelFormat` (level l is max(w >> l, 1) x max(h >> l, 1)), converted to `renderFormat`
    // when both are uncompressed. False, with a log line, when refused (no levels, a format without bits,
    // compressed data the device cannot sample, a level shorter than its size needs) or when a level
    // could not be uploaded; the recorded size and format then stay as they were.
    [[nodiscard]] bool initWithMipmaps(const MipmapInfo* mipmaps, int mipmapCount,
                                       backend::PixelFormat pixelFormat, backend::PixelFormat renderFormat,
                                       int pixelsWide, int pixelsHigh, bool premultipliedAlpha,
                                       int index = 0);
    // In the default pixel format, remembering the image's path.
    [[nodiscard]] bool initWithImage(Image* image);
    // `renderFormat` NONE keeps the image's format; RGB8, L8 and LA8 become RGBA8. Index 1 makes the
    // image the alpha companion.
    [[nodiscard]] bool initWithImage(Image* image, backend::PixelFormat renderFormat, int index = 0);
    // A PNG decoded a band of rows at a time into level 0, so that no whole decoded copy is held: the same
    // texture as initWithImage of the whole decode with `renderFormat`, remembering `path`. Each band holds
    // about `bandBytes` (at least one row). False, with a log line, when refused (rows already read, a side
    // beyond the maximum texture size) or when a band does not decode or upload.
    [[nodiscard]] bool initWithStrips(PngStrips& strips, std::string_view path,
                                      backend::PixelFormat renderFormat,
                                      std::size_t bandBytes = kStripBandBytes);
    // The text rendered by the device's text renderer, in the default pixel format.
    [[nodiscard]] bool initWithString(const char* text, std::size_t length, const FontDefinition& definition);
    // Applies a descriptor (render textures); the size becomes the backend texture's.
    [[nodiscard]] bool updateTextureDescriptor(const backend::TextureDescriptor& descriptor,
                                               bool premultipliedAlpha = false);
    // Writes a rectangle of level 0 in the texture's format.
    [[nodiscard]] bool updateWithSubData(const void* data, int offsetX, int offsetY, int width, int height);

    void useNearestFiltering();
    void useLinearFiltering();
    void setSamplerDescriptor(const backend::SamplerDescriptor& descriptor);

    static void setDefaultPixelFormat(backend::PixelFormat format) { s_defaultPixelFormat = format; }
    static backend::PixelFormat getDefaultPixelFormat() { return s_defaultPixelFormat; }

    // Null frame: the texture's own cap insets; otherwise the insets of that sprite frame.
    void setCapInsets(SpriteFrame* spriteFrame, const Rect& capInsets);
    bool hasNinePatchInfo() const { return _ninePatchInfo != nullptr; }
    // The frame's insets when it has its own, otherwise the texture's (zero without nine-patch info).
    Rect getCapInsets(SpriteFrame* spriteFrame) const;
    void removeCapInsets(SpriteFrame* spriteFrame);

private:
    struct NinePatchInfo
    {
        Rect capInsets;
        std::unordered_map<SpriteFrame*, Rect> capInsetsForFrames;
    };

    // Sets the backend sampler's filters from the antialias flag, keeping its address modes.
    void applyFiltering();
    void setFlag(Flag flag, bool on) { _flags = on ? (_flags | flag) : (_flags & ~flag); }
    // The size, format and premultiplication of a level 0 uploaded.
    void recordLevelZero(int width, int height, backend::PixelFormat format, bool premultipliedAlpha);

    backend::PixelFormat _pixelFormat = backend::PixelFormat::NONE;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    RefPtr<backend::Texture2DBackend> _texture;
    float _maxS = 0.0f;
    float _maxT = 0.0f;
    Size _contentSize;
    std::uint32_t _flags = ANTIALIAS;
    std::unique_ptr<NinePatchInfo> _ninePatchInfo;
    std::string _filePath;

    inline static backend::PixelFormat s_defaultPixelFormat = backend::PixelFormat::RGBA8;
};

} // namespace kiln
