#include "engine/2d/TextureFiles.h"

#include <string>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureCache.h"

namespace kiln
{

Texture2D* textureForFile(TextureCache* cache, std::string_view fileName, backend::PixelFormat format)
{
    if (cache == nullptr || fileName.empty())
    {
        return nullptr;
    }
    const std::string name(fileName);
    if (Texture2D* cached = cache->getTextureForKey(name))
    {
        return cached;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (fullPath.empty())
    {
        return nullptr;
    }
    if (Texture2D* cached = cache->getTextureForKey(fullPath))
    {
        return cached;
    }
    auto image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithFullPath(fullPath))
    {
        return nullptr;
    }
    return cache->addImageForKey(image.get(), fullPath, format);
}

Texture2D* loadTextureFile(const std::string& imageFile, const char* prefix, bool quiet)
{
    TextureCache* cache = Director::getInstance()->getTextureCache();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(imageFile);
    if (cache == nullptr || fullPath.empty() || !FileUtils::getInstance()->isFileExist(fullPath))
    {
        if (!quiet)
            log("{}: image \"{}\" not found", prefix, imageFile);
        return nullptr;
    }
    if (Texture2D* cached = cache->getTextureForKey(fullPath))
        return cached;
    auto image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithImageFile(fullPath))
    {
        if (!quiet)
            log("{}: image \"{}\" cannot be decoded", prefix, imageFile);
        return nullptr;
    }
    return cache->addImageForKey(image.get(), fullPath);
}

} // namespace kiln
