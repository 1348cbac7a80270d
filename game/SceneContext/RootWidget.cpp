/*
 * Builds the root node step by step, size first, then services, then scene context, and gives null
 * as soon as a step fails. The context is built over the node itself, so the node must be
 * initialised and sized before it.
 */
#include "game/SceneContext/RootWidget.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/Component.h"
#include "game/SceneContext/SceneContext.h"

namespace Velmora
{

namespace
{
// The design surface of the game's reference frame, in design points.
const kiln::Size kDefaultSurface(828.0f, 1792.0f);
} // namespace

RootWidget::~RootWidget() = default;

RootWidget* RootWidget::create(const kiln::Size& size, ApplicationContext::Platform platform)
{
    // Owns the node until the end, so the early returns let go of it.
    kiln::RefPtr<RootWidget> root = kiln::RefPtr<RootWidget>::adopt(new RootWidget());
    if (!root->init())
        return nullptr;
    // Both sides must be positive: 800 by 0 falls back to the whole default surface.
    root->setContentSize(size.width > 0.0f && size.height > 0.0f ? size : kDefaultSurface);
    std::shared_ptr<ApplicationContext> services;
    try
    {
        services = std::make_shared<ApplicationContext>(std::move(platform));
    }
    catch (const std::exception& error)
    {
        kiln::log("SCENE: the application's root cannot be built: the game's tables cannot be read: {}",
                  error.what());
        return nullptr;
    }
    root->sceneContext_ = SceneContext::Create(root.get(), std::move(services));
    KILN_CHECK_RETURN(root->sceneContext_ != nullptr, nullptr,
                      "SCENE: the application's root cannot be built: its layers are missing");
    RootWidget* made = root.release();
    made->autorelease();
    return made;
}

void RootWidget::SetComposition(const std::shared_ptr<FullVersion::MultiApplicationContext>& composition)
{
    composition_ = composition;
    // The member is only a weak reference; this is what ties the composition's life to the node.
    QethGames::Kiln::KeepAlive(this, composition);
}

} // namespace Velmora
