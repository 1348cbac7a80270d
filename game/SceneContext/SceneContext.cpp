/*
 * Assembles the screen machinery on a root node. Create refuses null arguments and then runs
 * Build, which first loads or checks the layouts it requires and only afterwards changes the root.
 * From there the order follows the dependencies: the presenter and the stack come first, because
 * the dialog factories, the keyboard handler and the back-action handlers are constructed from
 * them.
 */
#include "game/SceneContext/SceneContext.h"

#include <string>
#include <utility>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "framework/Kiln/NodeFactory.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Animation/AnimationContext.h"
#include "game/Application/ApplicationContext.h"
#include "game/Kiln/StackLayer.h"
#include "game/KilnContext/KilnContext.h"
#include "game/Scene/ActivityIndicator.h"
#include "game/Scene/BackAction.h"
#include "game/Scene/BackActionHandlers.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/ScreenMemory.h"
#include "game/Scene/Stack.h"
#include "game/Text/TextContext.h"

namespace Velmora
{

namespace
{

using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;

// The layout at the size, as a T; null (logged) when it does not load or its root is not a T.
template <class T> T* LoadLayer(const Loader& loader, std::string_view path, const kiln::Size& size)
{
    QethGames::Kiln::NodeFactory<T> factory(loader, std::string(path));
    T* layer = factory.Create(kiln::Vec2(size.width, size.height));
    if (layer == nullptr)
        kiln::log("SCENE: the required layout {} cannot be loaded: the screens cannot be shown", path);
    return layer;
}

} // namespace

SceneContext::SceneContext(std::shared_ptr<ApplicationContext> services)
    : applicationContext(std::move(services))
{
}

// Defaulted here because the header only declares the types its unique_ptr members hold, and
// deleting them needs the full definitions.
SceneContext::~SceneContext() = default;

std::shared_ptr<SceneContext> SceneContext::Create(kiln::Node* root,
                                                   std::shared_ptr<ApplicationContext> services)
{
    KILN_CHECK_RETURN(root != nullptr && services != nullptr, nullptr,
                      "SCENE: the scene context needs a root node and the application's services");
    // The constructor is private, so make_shared could not reach it.
    std::shared_ptr<SceneContext> context(new SceneContext(std::move(services)));
    if (!context->Build(root))
        return nullptr;
    return context;
}

// Hands back the loader it was given, now extended. Without services or their texts only the text
// vocabulary is left out; the rest is still registered.
Loader SceneContext::BindNodeLoader(const std::shared_ptr<ApplicationContext>& services, Loader loader)
{
    KILN_CHECK_RETURN(loader != nullptr, loader, "SCENE: no loader to bind the vocabulary to");
    if (services != nullptr && services->text != nullptr)
        (void)TextContext::BindNodeLoader(services->text, loader);
    (void)KilnContext::BindNodeLoader(loader);
    loader->RegisterFactory<Scene::LoadablePresentableNode>("PresentableNode");
    return loader;
}

bool SceneContext::Build(kiln::Node* root)
{
    // Read once and used for the layers made here, so the root needs its final size before Create
    // is called.
    const kiln::Size size = root->getContentSize();
    nodeLoader = std::make_shared<QethGames::KilnStudio::NodeLoader>();
    (void)BindNodeLoader(applicationContext, nodeLoader);

    // Every layer is made before any goes on the root, so that a missing one leaves the root as it was.
    const kiln::RefPtr<Scene::PresentableNode> dialogLayer(
        LoadLayer<Scene::PresentableNode>(nodeLoader, kDialogLayerLayout, size));
    // Held by reference pointers until the root takes them as children, so returning early lets go
    // of whichever layer did load.
    const kiln::RefPtr<Kiln::StackLayer> scenesLayer(
        LoadLayer<Kiln::StackLayer>(nodeLoader, kScenesLayerLayout, size));
    // Tested after both loads, so two broken layouts are both logged in one run.
    if (dialogLayer == nullptr || scenesLayer == nullptr)
        return false;
    // The indicator's layout goes to a factory further down instead of being loaded here, so only
    // its presence is checked. A file that exists but does not load passes this test.
    KILN_CHECK_RETURN(kiln::FileUtils::getInstance()->isFileExist(std::string(kIndicatorLayout)), false,
                      "SCENE: the required layout {} is missing: the screens cannot be shown",
                      kIndicatorLayout);

    dialogLayer->setName("dialogLayer");
    presenter = std::make_shared<Scene::Presenter>(dialogLayer.get());
    // The factories take the presenter as it is at this moment, so it has to be set before them.
    confirmDialogFactory = ConfirmDialogFactory(Scene::ConfirmDialogFactory(presenter, nodeLoader));
    infoDialogFactory = InfoDialogFactory(Scene::InfoDialogFactory(presenter, nodeLoader));
    root->addChild(dialogLayer.get(), kDialogsZ);

    scenesLayer->setName("scenesLayer");
    stack = std::make_shared<Scene::Stack>(scenesLayer.get());
    // Added after the dialog layer yet drawn beneath it: the z-order decides, 0 against 100, not
    // the order of adding.
    root->addChild(scenesLayer.get(), kScenesZ);

    // A bare node without a layout, so it needs its name and size set by hand.
    kiln::Node* indicatorLayer = kiln::Node::create();
    indicatorLayer->setName("activityIndicatorLayer");
    indicatorLayer->setContentSize(size);
    activityIndicator = std::make_shared<Scene::ActivityIndicator>(
        Scene::ActivityIndicator::Factory(
            QethGames::Kiln::NodeFactory<Scene::PresentableNode>(nodeLoader, std::string(kIndicatorLayout))),
        indicatorLayer, 0);
    root->addChild(indicatorLayer, kIndicatorZ);

    keyboardHandler = std::make_unique<Scene::KeyboardHandler>(stack, presenter);
    // Needs the stack made above, whose transfers it handles.
    screenMemory = std::make_unique<Scene::ScreenMemory>(stack);

    backActionDispatcher = std::make_shared<Scene::BackActionDispatcher>();
    sceneBackActionDispatcher = std::make_shared<Scene::BackActionDispatcher>(backActionDispatcher);
    // Added in this order, the root dispatcher asks the dialog handler before the scenes' dispatcher.
    dialogBackActionHandler =
        std::make_unique<Scene::DialogBackActionHandler>(presenter, backActionDispatcher);
    sceneBackActionHandler =
        std::make_unique<Scene::SceneBackActionHandler>(stack, sceneBackActionDispatcher);
    // The services can be used without a test because Create has already refused null ones.
    systemBackActionPerformer = std::make_unique<Scene::SystemBackActionPerformer>(
        applicationContext->application, backActionDispatcher);

    animationContext = AnimationContext::Create(scenesLayer.get(), presenter);

    // Kept in a member as well as under the root, unlike the other layers, which the root alone
    // owns once the local pointers go.
    tutorialLayer = kiln::RefPtr<kiln::Node>(kiln::Node::create());
    tutorialLayer->setContentSize(size);
    root->addChild(tutorialLayer, kTutorialZ);
    return true;
}

// Shares the context's presenter and differs from confirmDialogFactory only in the loader. That
// loader is used as given: BindNodeLoader is not run on it here.
SceneContext::ConfirmDialogFactory SceneContext::CreateConfirmDialogFactory(Loader loader) const
{
    return ConfirmDialogFactory(Scene::ConfirmDialogFactory(presenter, std::move(loader)));
}

// The third argument replaces the layout that infoDialogFactory leaves at its default.
SceneContext::InfoDialogFactory SceneContext::CreateGdprInfoDialogFactory(Loader loader) const
{
    return InfoDialogFactory(
        Scene::InfoDialogFactory(presenter, std::move(loader), std::string(kGdprInfoDialogLayout)));
}

} // namespace Velmora
