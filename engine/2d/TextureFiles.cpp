/*
 * Gets textures of image files through a texture cache. One function tries the name as given
 * before loading in a chosen pixel format; the other resolves the full path first and reports
 * failures through the caller's logger.
 */
#include "engine/2d/TextureFiles.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"

namespace kiln
{

Texture2D* textureForFile(TextureCache* cache, std::string_view fileName, backend::PixelFormat format)
{
    if (cache == nullptr || fileName.empty())
    {
        return nullptr;
    }
    // On a hit the requested format is not looked at, so it matters only for a new load.
    if (Texture2D* cached = cache->getTextureForKey(std::string(fileName)))
    {
        return cached;
    }
    return cache->addImageWithPixelFormat(fileName, format);
}

Texture2D* loadTextureFile(const std::string& imageFile, const Logger& logger, bool quiet)
{
    TextureCache* cache = Director::getInstance()->getTextureCache();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(imageFile);
    // Checked before loading, so that a missing file and one that does not decode get different
    // messages.
    if (cache == nullptr || fullPath.empty() || !FileUtils::getInstance()->isFileExist(fullPath))
    {
        if (!quiet)
            logger.warningOnce("image \"{}\" not found", imageFile);
        return nullptr;
    }
    Texture2D* texture = cache->addImage(fullPath);
    if (texture == nullptr && !quiet)
        logger.warningOnce("image \"{}\" cannot be decoded", imageFile);
    return texture;
}

} // namespace kiln
