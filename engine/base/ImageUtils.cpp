#include "engine/base/ImageUtils.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Base64.h"
#include "engine/base/Director.h"
#include "engine/base/StatsGlyphImage.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace kiln
{

namespace
{

// An image decoded from the Base64 text of an image file (one reference), or null.
Image* imageFromBase64(std::string_view base64)
{
    unsigned char* bytes = nullptr;
    const std::size_t length = base64Decode(base64.data(), base64.size(), &bytes);
    if (length == 0 || bytes == nullptr)
    {
        return nullptr;
    }
    auto* image = new Image();
    // The image takes the bytes over, also when decoding fails.
    if (!image->initWithImageData(bytes, static_cast<long long>(length), true))
    {
        image->release();
        return nullptr;
    }
    return image;
}

// A new texture (one reference) of the image in the given format.
Texture2D* newTextureFromImage(const Image& image, backend::PixelFormat format)
{
    return new Texture2D(image.getWidth(), image.getHeight(), format);
}

// The texture made from the image and cached under the key, or the one already cached there.
Texture2D* addImageForKey(TextureCache* cache, const Image& image, const std::string& key,
                          backend::PixelFormat format)
{
    if (Texture2D* cached = cache->getTextureForKey(key))
    {
        return cached;
    }
    Texture2D* texture = newTextureFromImage(image, format);
    Texture2D* cached = cache->addTextureForKey(texture, key);
    texture->release();
    return cached;
}

} // namespace

Image* newStatsGlyphImage()
{
    auto* image = new Image();
    // Read only: the image copies what it decodes and never frees these bytes.
    if (!image->initWithImageData(const_cast<unsigned char*>(statsGlyphImage()), statsGlyphImageSize(),
                                  false))
    {
        image->release();
        return nullptr;
    }
    return image;
}

Texture2D* makeStatsTexture(TextureCache* cache, const std::string& key)
{
    if (cache == nullptr)
    {
        return nullptr;
    }
    Image* image = newStatsGlyphImage();
    if (image == nullptr)
    {
        return nullptr;
    }
    Texture2D* texture = addImageForKey(cache, *image, key, backend::PixelFormat::RGBA4);
    image->release();
    return texture;
}

void installStatsTextureMaker()
{
    Director::setStatsTextureMaker(makeStatsTexture);
}

namespace utils
{

Sprite* spriteFromBase64Png(std::string_view base64)
{
    Image* image = imageFromBase64(base64);
    if (image == nullptr)
    {
        return nullptr;
    }
    Texture2D* texture = newTextureFromImage(*image, Texture2D::getDefaultPixelFormat());
    image->release();
    // Texture2D has no sampler yet, so there is no filtering to switch to nearest.
    Sprite* sprite = Sprite::createWithTexture(texture);
    texture->release();
    return sprite;
}

Sprite* cachedSpriteFromBase64Png(std::string_view base64, const std::string& key)
{
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (cache == nullptr)
    {
        return nullptr;
    }
    Texture2D* texture = cache->getTextureForKey(key);
    if (texture == nullptr)
    {
        Image* image = imageFromBase64(base64);
        if (image == nullptr)
        {
            return nullptr;
        }
        texture = addImageForKey(cache, *image, key, Texture2D::getDefaultPixelFormat());
        image->release();
    }
    return Sprite::createWithTexture(texture);
}

} // namespace utils

} // namespace kiln
