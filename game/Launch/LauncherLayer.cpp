/*
 * Builds the launch screen, starts the texture loads and calls the completion once they have
 * ended. Build counts each request in pending_, OnLoadEnded counts it down, and the end of the
 * last one leads to Finish. Loads that end while Build is still requesting are only counted;
 * Finish then comes from the scheduler.
 */
#include "game/Launch/LauncherLayer.h"

#include <new>
#include <string>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/PropertyActions.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/TextureCache.h"
#include "game/Game/SharedResources.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Launch
{

namespace
{

const kiln::Color4B kTop(28, 92, 109, 255);
const kiln::Color4B kBottom(34, 180, 185, 255);

// The picture, or null (logged) when it cannot be made.
kiln::Sprite* Picture(const char* file)
{
    kiln::Sprite* sprite = kiln::Sprite::create(file);
    if (sprite == nullptr)
        kiln::log("LAUNCH: the launch screen's picture \"{}\" is missing: left out", file);
    return sprite;
}

} // namespace

LauncherLayer* LauncherLayer::create(const kiln::Vec2& size, kiln::TextureCache* cache)
{
    // Initialised before its loads start, so that a load ending at once finds the node whole.
    LauncherLayer* layer = Kiln::Initialized(new (std::nothrow) LauncherLayer());
    if (layer != nullptr)
        layer->Build(size, cache);
    return layer;
}

void LauncherLayer::Build(const kiln::Vec2& size, kiln::TextureCache* cache)
{
    setContentSize(kiln::Size(size.x, size.y));

    // Children are added from back to front: the gradient first, then the logo and the loader over
    // it.
    if (kiln::LayerGradient* gradient = kiln::LayerGradient::create(kTop, kBottom))
    {
        gradient->setContentSize(getContentSize());
        addChild(gradient);
    }
    if (kiln::Sprite* logo = Picture("PreloadLogo.png"))
    {
        logo->setScale(0.7f);
        logo->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
        logo->setPosition(kiln::Vec2(size.x * 0.5f, size.y * 0.5f));
        addChild(logo);
    }
    if (kiln::Sprite* loader = Picture("PreloadLoader.png"))
    {
        loader->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
        // On a layer of 640 by 960 this is the point (320, 240), below the logo at (320, 480).
        loader->setPosition(kiln::Vec2(size.x * 0.5f, size.y * 0.25f));
        loader->runAction(kiln::RepeatForever::create(kiln::RotateBy::create(1.0f, 359.0f)));
        addChild(loader);
    }

    if (cache == nullptr)
        cache = kiln::Director::getInstance()->getTextureCache();
    KILN_CHECK_RETURN(cache != nullptr, , "LAUNCH: no texture cache: the sheets are not loaded");
    pending_ = 0;
    // With textures that are ready at once, the count returns to 0 after each request; this flag
    // keeps OnLoadEnded from taking the first such zero for the end of all loads.
    building_ = true;
    for (const std::string& path : SharedResources::GetPreloadTextures())
    {
        // Counted before the request, because the callback may run inside addImageAsync and
        // expects a count above 0.
        ++pending_;
        // The request holds the layer, so that its end never finds it gone.
        cache->addImageAsync(path, [self = kiln::RefPtr<LauncherLayer>(this)](kiln::Texture2D*)
                             { self->OnLoadEnded(); });
    }
    building_ = false;
    if (pending_ == 0)
        scheduleOnce([this](float) { Finish(); }, 0.0f, kFinishKey);
}

void LauncherLayer::OnLoadEnded()
{
    KILN_CHECK_RETURN(pending_ > 0, , "LAUNCH: a load ended that was never asked for");
    // The decrement stands first so that it happens even while building.
    if (--pending_ > 0 || building_)
        return;
    Finish();
}

void LauncherLayer::Finish()
{
    // Without a completion nothing is marked as finished.
    if (finished_ || !completion_)
        return;
    finished_ = true;
    // Moved to a local first, so the function being run stays alive even if it sets a new
    // completion or drops the layer. No member is touched after the call.
    const std::function<void()> completion = std::move(completion_);
    completion_ = nullptr;
    completion();
}

} // namespace Velmora::Launch
