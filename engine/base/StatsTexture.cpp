/*
 * Turns the built-in glyph PNG into a cached texture; a texture already stored under the key is
 * returned before anything is decoded.
 */
#include "engine/base/StatsTexture.h"

#include "engine/base/StatsGlyphImage.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace kiln
{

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
    if (Texture2D* cached = cache->getTextureForKey(key))
    {
        return cached;
    }
    Image* image = newStatsGlyphImage();
    if (image == nullptr)
    {
        return nullptr;
    }
    Texture2D* texture = cache->addImageForKey(image, key, backend::PixelFormat::RGBA4);
    // This gives back the creation reference from newStatsGlyphImage; no reference to the texture
    // is added here for the caller.
    image->release();
    return texture;
}

} // namespace kiln
