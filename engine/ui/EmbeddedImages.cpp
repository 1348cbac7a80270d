/*
 * Turns Base64 text into sprites by way of bytes, a decoded image and a texture. One function
 * makes a new texture for its sprite; the other asks the director's texture cache first and
 * decodes on a miss. Both answer null when the text cannot be decoded.
 */
#include "engine/ui/EmbeddedImages.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Base64.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace
{
constexpr kiln::Logger logger{"UI"};
} // namespace

namespace kiln::ui
{

namespace
{
RefPtr<Image> decode(std::string_view base64)
{
    unsigned char* bytes = nullptr;
    const std::size_t length = base64Decode(base64.data(), base64.size(), &bytes);
    if (length == 0 || bytes == nullptr)
    {
        logger.warning("an embedded image is not Base64 text");
        return nullptr;
    }
    // The new object already counts one reference, which adopt takes over.
    auto image = RefPtr<Image>::adopt(new Image());
    // The image takes the bytes over, also when decoding fails.
    if (!image->initWithImageData(bytes, static_cast<long long>(length), true))
    {
        logger.warning("an embedded image could not be decoded");
        return nullptr;
    }
    return image;
}
} // namespace

Sprite* spriteFromEmbeddedImage(std::string_view base64)
{
    RefPtr<Image> image = decode(base64);
    if (!image)
        return nullptr;
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    if (!texture->initWithImage(image.get()))
        return nullptr;
    return Sprite::createWithTexture(texture.get());
}

Sprite* cachedSpriteFromEmbeddedImage(std::string_view base64, const std::string& key)
{
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // Without a cache the sprite still gets its image, at the cost of a texture of its own.
    if (cache == nullptr)
        return spriteFromEmbeddedImage(base64);
    // A hit ignores the text, so one key has to stand for one image.
    Texture2D* texture = cache->getTextureForKey(key);
    if (texture == nullptr)
    {
        RefPtr<Image> image = decode(base64);
        if (!image)
            return nullptr;
        texture = cache->addImageForKey(image.get(), key);
    }
    return Sprite::createWithTexture(texture);
}

} // namespace kiln::ui
