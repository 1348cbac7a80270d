#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace kiln::backend
{

// A device texture with up to two sub-textures: index 0 the colour texture, index 1 the separate alpha
// texture of ETC1 images. Main thread only.
class TextureBackend : public Ref
{
public:
    // DONT_CARE members keep the current setting.
    virtual void updateSamplerDescriptor(const SamplerDescriptor& sampler) = 0;
    // Once per texture; only RGBA8, R5G6B5, RGBA4 and RGB5A1, never for render targets.
    virtual void generateMipmaps() = 0;
    // Stores the descriptor's fields and (re)creates the sub-texture: a new size or format gives a new
    // native texture. False when the device could not make it.
    virtual bool updateTextureDescriptor(const TextureDescriptor& descriptor, int index = 0) = 0;
    // Highest sub-texture index in use + 1.
    virtual int getCount() const = 0;
    // The native texture of a sub-texture (borrowed; null when absent).
    virtual void* getHandler(int index = 0) const = 0;
    // Whether every texel that sampling can read for coordinates in the region of level 0 has full alpha,
    // so that what is sampled there alone is opaque. The region is in texels, rows top first, its right and
    // bottom edges excluded; where it passes the texture's edge, the sampler's wrapping decides which
    // texels are read. False when it cannot be told: no texels to read back, mipmaps, a separate alpha
    // texture, a render target, a region past an edge that the sampler wraps around.
    virtual bool isRegionOpaque(int left, int top, int right, int bottom)
    {
        (void)left, (void)top, (void)right, (void)bottom;
        return false;
    }
    // Whether every texel that sampling can read for coordinates in the region (as isRegionOpaque reads it)
    // is 255 in all four bytes, so that what is sampled there alone is white. False when it cannot be told.
    virtual bool isRegionWhite(int left, int top, int right, int bottom)
    {
        (void)left, (void)top, (void)right, (void)bottom;
        return false;
    }
    // Narrows the region (as isRegionOpaque reads it) to the smallest box that holds every texel of it
    // with a byte other than zero: outside the box, sampling within the region reads nothing but zeros.
    // An empty box (left == right) when every texel is zero. False, the region untouched, when it cannot
    // be told, as for isRegionOpaque.
    virtual bool narrowToVisible(int& left, int& top, int& right, int& bottom)
    {
        (void)left, (void)top, (void)right, (void)bottom;
        return false;
    }

    std::uint8_t getBitsPerPixel() const { return _bitsPerPixel; }
    bool hasMipmaps() const { return _hasMipmaps; }
    std::uint32_t getWidth() const { return _width; }
    std::uint32_t getHeight() const { return _height; }
    TextureType getTextureType() const { return _textureType; }
    PixelFormat getTextureFormat() const { return _textureFormat; }
    TextureUsage getTextureUsage() const { return _textureUsage; }

protected:
    TextureBackend() = default;
    // Copies the descriptor's fields into the stored ones.
    void storeDescriptor(const TextureDescriptor& descriptor)
    {
        _width = descriptor.width;
        _height = descriptor.height;
        _textureType = descriptor.textureType;
        _textureFormat = descriptor.textureFormat;
        _textureUsage = descriptor.textureUsage;
        _bitsPerPixel = getPixelFormatInfo(descriptor.textureFormat).bitsPerPixel;
    }

    std::uint8_t _bitsPerPixel = 0;
    bool _hasMipmaps = false;
    std::uint32_t _width = 0;
    std::uint32_t _height = 0;
    TextureType _textureType = TextureType::TEXTURE_2D;
    PixelFormat _textureFormat = PixelFormat::NONE;
    TextureUsage _textureUsage = TextureUsage::READ;
};

// Uploads return false, writing nothing, when the data does not fit the sub-texture at that level (wrong
// size, short data, missing sub-texture).
class Texture2DBackend : public TextureBackend
{
public:
    virtual bool updateData(const std::uint8_t* data, std::size_t width, std::size_t height,
                            std::size_t level, int index = 0) = 0;
    virtual bool updateCompressedData(const std::uint8_t* data, std::size_t width, std::size_t height,
                                      std::size_t dataLength, std::size_t level, int index = 0) = 0;
    virtual bool updateSubData(std::size_t xOffset, std::size_t yOffset, std::size_t width,
                               std::size_t height, std::size_t level, const std::uint8_t* data,
                               int index = 0) = 0;
    virtual bool updateCompressedSubData(std::size_t xOffset, std::size_t yOffset, std::size_t width,
                                         std::size_t height, std::size_t dataLength, std::size_t level,
                                         const std::uint8_t* data, int index = 0) = 0;
};

class TextureCubemapBackend : public TextureBackend
{
public:
    // One face of width × height pixels of the texture's format.
    virtual bool updateFaceData(TextureCubeFace face, const void* data, int index = 0) = 0;
};

} // namespace kiln::backend
