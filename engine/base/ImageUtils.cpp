#include "engine/base/ImageUtils.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Base64.h"
#include "engine/base/Director.h"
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

// A new texture (one reference) of the image in the given format; null when it is not uploaded.
Texture2D* newTextureFromImage(Image& image, backend::PixelFormat format)
{
    auto* texture = new Texture2D();
    if (!texture->initWithImage(&image, format))
    {
        texture->release();
        return nullptr;
    }
    return texture;
}

} // namespace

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
    if (texture == nullptr)
    {
        return nullptr;
    }
    texture->useNearestFiltering();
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
        texture = cache->addImageForKey(image, key);
        image->release();
    }
    return Sprite::createWithTexture(texture);
}

} // namespace utils

} // namespace kiln
