#include "engine/renderer/TextureCache.h"

#include "engine/base/StringUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"

namespace kiln
{

TextureCache::~TextureCache()
{
    removeAllTextures();
}

Texture2D* TextureCache::addTextureForKey(Texture2D* texture, const std::string& key)
{
    if (texture == nullptr)
    {
        return nullptr;
    }
    auto found = _textures.find(key);
    if (found != _textures.end())
    {
        return found->second;
    }
    texture->retain();
    _textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::addImageForKey(Image* image, const std::string& key)
{
    return addImageForKey(image, key, Texture2D::getDefaultPixelFormat());
}

Texture2D* TextureCache::addImageForKey(Image* image, const std::string& key,
                                        backend::PixelFormat format)
{
    if (Texture2D* cached = getTextureForKey(key))
    {
        return cached;
    }
    if (image == nullptr)
    {
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image, format))
    {
        texture->release();
        return nullptr;
    }
    Texture2D* cached = addTextureForKey(texture, key);
    texture->release();
    return cached;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    auto found = _textures.find(key);
    return found != _textures.end() ? found->second : nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    auto found = _textures.find(key);
    if (found != _textures.end())
    {
        Texture2D* texture = found->second;
        _textures.erase(found);
        texture->release();
    }
}

void TextureCache::removeUnusedTextures()
{
    for (auto iter = _textures.begin(); iter != _textures.end();)
    {
        if (iter->second->getReferenceCount() == 1)
        {
            Texture2D* texture = iter->second;
            iter = _textures.erase(iter);
            texture->release();
        }
        else
        {
            ++iter;
        }
    }
}

void TextureCache::removeAllTextures()
{
    auto textures = std::move(_textures);
    _textures.clear();
    for (auto& entry : textures)
    {
        entry.second->release();
    }
}

std::string TextureCache::getCachedTextureInfo() const
{
    std::string info;
    for (const auto& entry : _textures)
    {
        info += StringUtils::format("\"%s\" rc=%u %d x %d\n", entry.first.c_str(),
                                    entry.second->getReferenceCount(), entry.second->getPixelWidth(),
                                    entry.second->getPixelHeight());
    }
    info += StringUtils::format("TextureCache: %zu textures\n", _textures.size());
    return info;
}

} // namespace kiln
