/*
 * Resolves an image name to its full path, asks the director's texture cache for it, and decodes
 * the file only on a miss.
 */
#include "engine/2d/FontTextures.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureCache.h"

namespace
{
constexpr kiln::Logger logger{"FONT"};
} // namespace

namespace kiln
{

Texture2D* loadFontTexture(const std::string& imageFile)
{
    FileUtils* files = FileUtils::getInstance();
    TextureCache* cache = Director::getInstance()->getTextureCache();
    KILN_CHECK_RETURN(files != nullptr && cache != nullptr, nullptr, logger, "no texture cache for '{}'",
                      imageFile);
    // The full path is the cache key, so two names that resolve to the same file share one
    // texture.
    const std::string fullPath = files->fullPathForFilename(imageFile);
    KILN_CHECK_RETURN(!fullPath.empty(), nullptr, logger, "image '{}' not found", imageFile);
    if (Texture2D* cached = cache->getTextureForKey(fullPath))
        return cached;
    // Needed only until the cache has its texture; adopt takes over the reference made by new.
    auto image = RefPtr<Image>::adopt(new Image());
    KILN_CHECK_RETURN(image->initWithImageFile(fullPath), nullptr, logger, "image '{}' cannot be decoded",
                      imageFile);
    return cache->addImageForKey(image.get(), fullPath);
}

} // namespace kiln
