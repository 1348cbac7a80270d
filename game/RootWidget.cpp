/*
 * Builds the application's root node step by step: the node, its size, the services, the scene
 * context over them, and last the start scene, which needs the context's loader and stack. A step
 * that fails returns null, and what was built so far is released on the way out.
 */
#include "game/RootWidget.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/NodeFactory.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext.h"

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
    // adopt takes over the reference that new created, so each early return below destroys the
    // node.
    kiln::RefPtr<RootWidget> root = kiln::RefPtr<RootWidget>::adopt(new RootWidget());
    if (!root->init())
        return nullptr;
    // Both sides must be positive: 400 by 0 also falls back to 828 by 1792. The size is set before
    // the scene context is given the node.
    root->setContentSize(size.width > 0.0f && size.height > 0.0f ? size : kDefaultSurface);
    std::shared_ptr<ApplicationContext> services;
    try
    {
        // An exception from the services ends here as a logged null, so the caller has one kind of
        // failure to handle.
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

    auto start = std::make_shared<Scene::Scene>();
    start->factory =
        QethGames::Kiln::NodeFactory<kiln::Node>(root->sceneContext_->nodeLoader, std::string(kStartLayout));
    start->location = Scene::Location::StartScene;
    root->sceneContext_->stack->Push(start, nullptr);
    // release gives up the reference without dropping it and autorelease takes it over. The caller
    // must retain the node, for instance by adding it to a parent, before the pool is drained.
    RootWidget* made = root.release();
    made->autorelease();
    return made;
}

RootWidget* CreateRootWidget(ApplicationContext::Platform platform)
{
    kiln::Director* director = kiln::Director::getInstance();
    // Without a director the size is zero, which create replaces with the default surface.
    const kiln::Size visible = director != nullptr ? director->getVisibleSize() : kiln::Size::ZERO;
    return RootWidget::create(visible, std::move(platform));
}

} // namespace Velmora
