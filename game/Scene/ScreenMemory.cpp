#include "game/Scene/ScreenMemory.h"

#include <malloc.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace Velmora::Scene
{
namespace
{
// Main thread only.
int listening = 0;         // screen memories whose listener runs before each frame drawn
bool texturesWait = false; // the unused textures go before the next frame drawn
// Held until then; never destroyed, so that what it holds at exit is not let go after the engine.
std::vector<kiln::RefPtr<kiln::Texture2D>>& kept = *new std::vector<kiln::RefPtr<kiln::Texture2D>>();
} // namespace

ScreenMemory::ScreenMemory(std::shared_ptr<Stack> stack)
    : registration_(std::move(stack), static_cast<ITransferHandler*>(this), 0)
{
    if (!kiln::Director::hasInstance())
        return;
    dispatcher_ = kiln::Director::getInstance()->getEventDispatcher();
    beforeDraw_ = dispatcher_->addCustomEventListener(kiln::Director::EVENT_BEFORE_DRAW,
                                                      [](kiln::EventCustom*)
                                                      {
                                                          if (!texturesWait)
                                                              return;
                                                          texturesWait = false;
                                                          kept.clear();
                                                          ReleaseTextures();
                                                      });
    ++listening;
}

ScreenMemory::~ScreenMemory()
{
    if (beforeDraw_ == nullptr)
        return;
    if (kiln::Director::hasInstance() && kiln::Director::getInstance()->getEventDispatcher() == dispatcher_)
        dispatcher_->removeEventListener(beforeDraw_);
    if (--listening == 0)
    {
        texturesWait = false;
        kept.clear();
    }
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
            ReleaseFrames();
            ReleaseTexturesBeforeTheNextDraw();
        });
}

void ScreenMemory::ReleaseTexturesBeforeTheNextDraw()
{
    if (listening > 0)
        texturesWait = true;
    else
        ReleaseTextures();
}

void ScreenMemory::KeepTexturesUntilTheNextDraw()
{
    if (listening == 0 || !kiln::Director::hasInstance())
        return;
    kiln::TextureCache* textures = kiln::Director::getInstance()->getTextureCache();
    if (textures == nullptr)
        return;
    for (kiln::Texture2D* texture : textures->getTextures())
        kept.emplace_back(texture);
    texturesWait = true;
}

void ScreenMemory::Release()
{
    ReleaseFrames();
    ReleaseTextures();
}

void ScreenMemory::ReleaseFrames()
{
    if (!kiln::Director::hasInstance())
        return;
    // Atlases and frames hold their textures: they go first.
    kiln::FontAtlasCache::removeUnusedAtlases();
    // Whole sheets only: a screen looks frames of the sheets it shows up by name later.
    kiln::SpriteFrameCache::getInstance()->removeUnusedSpriteSheets();
    (void)malloc_trim(0); // whether pages went back changes nothing here
}

void ScreenMemory::ReleaseTextures()
{
    if (!kiln::Director::hasInstance())
        return;
    kiln::TextureCache* textures = kiln::Director::getInstance()->getTextureCache();
    if (textures == nullptr)
        return;
    const std::size_t before = textures->getTextureCount();
    textures->removeUnusedTextures();
    if (textures->getTextureCount() != before)
        (void)malloc_trim(0);
}

} // namespace Velmora::Scene
