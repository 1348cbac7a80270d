/*
 * Loads a sprite sheet into the engine's shared frame cache, at once or in the background, and
 * looks frames up there by name. The background path first has the texture cache load the image,
 * then runs the immediate path on the main thread. The atlas itself holds just the two paths.
 */
#include "framework/Kiln/SpriteAtlas.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/renderer/TextureCache.h"
#include "framework/Text/Strings.h"

namespace QethGames::Kiln
{

std::shared_ptr<SpriteAtlas> SpriteAtlas::Create(std::string_view sheetPath)
{
    return std::make_shared<SpriteAtlas>(sheetPath);
}

SpriteAtlas::SpriteAtlas(std::string_view sheetPath)
    : sheetPath_(sheetPath), texturePath_(Text::ReplaceExtension(sheetPath, "png"))
{
}

bool SpriteAtlas::IsLoaded() const
{
    return kiln::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheetPath_);
}

void SpriteAtlas::Load(const std::function<void()>& completion)
{
    if (!completion)
    {
        kiln::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheetPath_,
                                                                       kiln::SpriteFrameCache::PLIST_FORMAT);
        return;
    }
    kiln::TextureCache* textures = kiln::Director::getInstance()->getTextureCache();
    // The callback holds a weak reference, so a pending load does not keep the atlas alive.
    std::weak_ptr<SpriteAtlas> weak = shared_from_this();
    textures->addImageAsync(texturePath_,
                            [weak, completion](kiln::Texture2D*)
                            {
                                const std::shared_ptr<SpriteAtlas> atlas = weak.lock();
                                if (atlas == nullptr)
                                    return;
                                // The empty completion selects the immediate branch above, so the
                                // frames are registered before the completion runs.
                                atlas->Load(nullptr);
                                completion();
                            });
}

kiln::SpriteFrame* SpriteAtlas::GetSpriteFrame(std::string_view name)
{
    // The first lookup may therefore block on file reading; a finished background load avoids
    // that. While the cache does not report the sheet as loaded, each lookup loads again.
    if (!IsLoaded())
        Load(nullptr);
    return kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

} // namespace QethGames::Kiln
