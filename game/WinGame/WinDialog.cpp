/*
 * Builds the win dialog from its layout and fills in what the layout leaves open. A LayerFactory
 * registers a handler under the name WinDialogComponent in the shared loader, and that handler
 * attaches a component to the node it is given. The component's OnLoad then finds nodes by name,
 * places two item icons, sets the portrait and wires two buttons. The handler holds weak
 * references and locks them per node, so a component gets whatever still exists at that moment.
 */
#include "game/WinGame/WinDialog.h"

#include <new>
#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/iOS/CrossPromotion.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/CurrentCharacterComponent.h"
#include "game/Game/SharedResources.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"

namespace Velmora::WinDialog
{

namespace
{

constexpr double kFullHappiness = 100.0;

// Null when the scene context or its application context is missing; the component accepts that
// and leaves the icons out.
std::shared_ptr<SharedResources> ResourcesOf(const std::shared_ptr<SceneContext>& scenes)
{
    return scenes != nullptr && scenes->applicationContext != nullptr
               ? scenes->applicationContext->sharedResources
               : nullptr;
}

// Accepts the result of a failed search: dynamic_cast of a null pointer gives null, so a missing
// button, or a node that is no widget, just gets no listener.
void OnClick(kiln::Node* node, std::function<void()> action)
{
    if (auto* button = dynamic_cast<kiln::ui::Widget*>(node))
        button->addClickEventListener([action = std::move(action)](kiln::Ref*) { action(); });
}

void OpenCrossPromotion()
{
    // Neither function captures anything, so both stay usable after the dialog that started them
    // has gone.
    Ads::iOS::OpenCrossPromotion(
        [](std::function<void()> task)
        {
            // The task is handed to the scheduler instead of being run in place; with no director
            // it is dropped.
            if (kiln::Director* director = kiln::Director::getInstance())
                director->getScheduler()->runOnMainThread(std::move(task));
        },
        [](const std::string& url)
        {
            kiln::Application* application = kiln::Application::getInstance();
            return application != nullptr && application->openURL(url);
        });
}

} // namespace

WinDialogComponent* WinDialogComponent::Create(std::shared_ptr<Scene::Stack> stack,
                                               std::shared_ptr<SharedResources> resources)
{
    return Kiln::Initialized(new (std::nothrow) WinDialogComponent(std::move(stack), std::move(resources)));
}

WinDialogComponent::WinDialogComponent(std::shared_ptr<Scene::Stack> stack,
                                       std::shared_ptr<SharedResources> resources)
    : stack_(std::move(stack)), resources_(std::move(resources))
{
}

void WinDialogComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    ShowItemIcon(QethGames::Kiln::FindNode(owner, "Marital"), "Marital10");
    // The second picture is a marital item too.
    ShowItemIcon(QethGames::Kiln::FindNode(owner, "Transport"), "Marital8");
    // The portrait component must already sit on the node when this runs; otherwise the portrait
    // is left as it is.
    if (kiln::Node* character = QethGames::Kiln::FindNode(owner, "Character"))
        if (auto* portrait = QethGames::Kiln::GetComponent<FullVersion::CurrentCharacterComponent>(character))
            portrait->SetHappiness(kFullHappiness);
    OnClick(QethGames::Kiln::FindNode(owner, "ButtonStart"), [] { OpenCrossPromotion(); });
    // The listener takes its own copy of the stack pointer and not the component, so a click needs
    // nothing from this object.
    OnClick(QethGames::Kiln::FindNode(owner, "CloseButton"),
            [stack = stack_]
            {
                if (stack != nullptr)
                    stack->PopTo(Scene::Location::StartScene, nullptr);
            });
}

void WinDialogComponent::ShowItemIcon(kiln::Node* node, std::string_view item) const
{
    if (node == nullptr || resources_ == nullptr || !resources_->GetAtlas(item))
        return;
    const std::optional<int> category = resources_->GetFolderCategory(item);
    // Nothing is inserted between folder and name, so the folder text has to bring its own
    // separator. Without a category the pattern is just "$0.png", which turns Marital10 into
    // Marital10.png.
    std::string pattern = (category ? GetImageFolder(*category) : std::string()) + "$0.png";
    auto atlas = std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
        std::move(pattern), std::make_shared<Kiln::TextureSpriteAtlas>());
    if (Kiln::ImageComponent* image = Kiln::ImageComponent::Create(std::move(atlas)))
    {
        (void)node->addComponent(image);
        image->Set(item);
    }
}

LayerFactory::LayerFactory(std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                           const std::shared_ptr<SceneContext>& scenes,
                           const std::shared_ptr<Scene::Stack>& stack)
    : loader_(std::move(loader))
{
    if (loader_ == nullptr)
        return;
    // The handler does not capture the factory, so it can outlive it inside the shared loader. If
    // the stack has expired when a node is built, the component is still created, with a null
    // stack.
    loader_->RegisterHandler(
        "WinDialogComponent",
        [weakStack = std::weak_ptr<Scene::Stack>(stack), weakScenes = std::weak_ptr<SceneContext>(scenes)](
            kiln::Node* node, std::string_view, std::string_view)
        {
            if (node == nullptr)
                return;
            if (auto* component =
                    WinDialogComponent::Create(weakStack.lock(), ResourcesOf(weakScenes.lock())))
                (void)node->addComponent(component);
        });
}

LayerFactory::LayerFactory(const std::shared_ptr<SceneContext>& scenes,
                           std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
    : loader_(std::move(loader))
{
    if (loader_ == nullptr)
        return;
    // Here the stack is read from the scene context each time a node is built, so the component
    // gets the one the context holds then. With the context gone, stack and resources are both
    // null.
    loader_->RegisterHandler("WinDialogComponent",
                             [weakScenes = std::weak_ptr<SceneContext>(scenes)](
                                 kiln::Node* node, std::string_view, std::string_view)
                             {
                                 const std::shared_ptr<SceneContext> locked = weakScenes.lock();
                                 if (node == nullptr)
                                     return;
                                 auto* component = WinDialogComponent::Create(
                                     locked ? locked->stack : nullptr, ResourcesOf(locked));
                                 if (component != nullptr)
                                     (void)node->addComponent(component);
                             });
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    if (loader_ == nullptr)
        return nullptr;
    // A local loader made from the shared one serves this single build and ends with the call.
    const QethGames::KilnStudio::NodeLoader child(*loader_);
    return child.Create(WinDialogComponent::kLayout, size);
}

} // namespace Velmora::WinDialog
