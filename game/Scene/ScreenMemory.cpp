#include "game/Scene/ScreenMemory.h"

#include <malloc.h>

#include <utility>

#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/TextureCache.h"

namespace Velmora::Scene
{

ScreenMemory::ScreenMemory(std::shared_ptr<Stack> stack)
    : registration_(std::move(stack), static_cast<ITransferHandler*>(this), 0)
{
}

void ScreenMemory::OnTransferStarted(const std::shared_ptr<Scene>& previousTop,
                                     const std::shared_ptr<Scene>& newTop)
{
    if (previousTop != nullptr && previousTop != newTop)
        (void)malloc_trim(0); // whether pages went back changes nothing here
}

void ScreenMemory::OnTransferFinished(const std::shared_ptr<Scene>& previousTop,
                                      const std::shared_ptr<Scene>& newTop)
{
    if (previousTop == nullptr || previousTop == newTop || *queued_ || !kiln::Director::hasInstance())
        return;
    *queued_ = true;
    kiln::Director::getInstance()->getScheduler()->runOnMainThread(
        [queued = queued_]
        {
            *queued = false;
            Release();
        });
}

void ScreenMemory::Release()
{
    if (!kiln::Director::hasInstance())
        return;
    // Atlases and frames hold their textures: they go first.
    kiln::FontAtlasCache::removeUnusedAtlases();
    // Whole sheets only: a screen looks frames of the sheets it shows up by name later.
    kiln::SpriteFrameCache::getInstance()->removeUnusedSpriteSheets();
    if (kiln::TextureCache* textures = kiln::Director::getInstance()->getTextureCache())
        textures->removeUnusedTextures();
    (void)malloc_trim(0); // whether pages went back changes nothing here
}

} // namespace Velmora::Scene
