/*
 * Registers, under the names a layout uses, the handlers that turn its widgets and nodes into
 * controls of the play-through. Work happens in two steps: a registered handler runs with one node
 * and attaches a listener or a component to it, and a listener acts later, on a click or release.
 * The loader's handlers and the listeners hold play-through objects weakly and lock them at the
 * moment of use, so neither a loader nor a widget on screen prolongs their life.
 */
#include "game/Composition/PlayThroughBindings.h"

#include "engine/ui/Widget.h"
#include "framework/KilnStudio/ExtendedWidget.h"
#include "game/FullVersion/CurrentCharacterComponent.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GamePauseComponent.h"
#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/Scene/BackAction.h"
#include "game/SettingsDialog/DialogFactory.h"

namespace Velmora::FullVersion
{

namespace
{
// What a location-named handler does: go to the location while the transfer still exists.
std::function<void()> GoingOn(const std::weak_ptr<ITransfer>& transfer, Scene::Location location)
{
    // The function owns its copies of the weak pointer and the location, so it may be called long
    // after the handler that made it has returned. The lock also keeps the transfer alive until
    // GoOn returns, even if that call makes its other owners let go.
    return [transfer, location]
    {
        if (std::shared_ptr<ITransfer> locked = transfer.lock())
            locked->GoOn(location);
    };
}
} // namespace

void BindTransfers(QethGames::KilnStudio::NodeLoader& loader, const std::shared_ptr<ITransfer>& transfer)
{
    // Both handlers copy this weak pointer. Capturing the shared one would make the loader an
    // owner of the transfer for as long as it keeps the handlers.
    const std::weak_ptr<ITransfer> weak = transfer;
    loader.RegisterHandler<kiln::ui::Widget>(
        "TransferAfter",
        [weak](kiln::ui::Widget* widget, std::string_view, std::string_view argument)
        {
            // The name is resolved once, while the handler runs, and only the resulting location
            // is stored, so the argument's characters need not outlive this call.
            if (const std::optional<Scene::Location> location = Scene::ToLocation(argument))
                QethGames::KilnStudio::AddReleaseHandler(widget, GoingOn(weak, *location));
        });
    loader.RegisterHandler<kiln::ui::Widget>(
        "Transfer",
        [weak](kiln::ui::Widget* widget, std::string_view, std::string_view argument)
        {
            // The wrapper only drops the sender, which a click listener receives and GoingOn's
            // function does not take.
            if (const std::optional<Scene::Location> location = Scene::ToLocation(argument))
                widget->addClickEventListener([go = GoingOn(weak, *location)](kiln::Ref*) { go(); });
        });
}

void BindBackButton(QethGames::KilnStudio::NodeLoader& loader,
                    const std::shared_ptr<Scene::BackActionDispatcher>& dispatcher)
{
    loader.RegisterHandler<kiln::ui::Widget>(
        "BackButton",
        [weak = std::weak_ptr<Scene::BackActionDispatcher>(dispatcher)](kiln::ui::Widget* widget,
                                                                        std::string_view, std::string_view)
        {
            widget->addClickEventListener(
                [weak](kiln::Ref*)
                {
                    if (std::shared_ptr<Scene::BackActionDispatcher> locked = weak.lock())
                        (void)locked->HandleBackAction();
                });
        });
}

void BindSettingsButton(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                        const std::shared_ptr<SettingsDialog::DialogFactory>& factory)
{
    // Unlike the other binders this one takes the loader as a shared pointer, because the click
    // needs it again later. The handler is stored in that same loader, so it captures it weakly: a
    // strong capture would be a cycle in which the loader keeps itself alive.
    if (!loader)
        return;
    loader->RegisterHandler<kiln::ui::Widget>(
        "SettingsButton",
        [weakFactory = std::weak_ptr<SettingsDialog::DialogFactory>(factory),
         weakLoader = std::weak_ptr<QethGames::KilnStudio::NodeLoader>(loader)](
            kiln::ui::Widget* widget, std::string_view, std::string_view)
        {
            widget->addClickEventListener(
                [weakFactory, weakLoader](kiln::Ref*)
                {
                    if (std::shared_ptr<SettingsDialog::DialogFactory> locked = weakFactory.lock())
                        locked->Create(weakLoader.lock());
                });
        });
}
void BindPauseAndPortrait(QethGames::KilnStudio::NodeLoader& loader,
                          const std::shared_ptr<GameLoopExecutor>& executor,
                          const std::shared_ptr<PortraitValue>& portrait)
{
    loader.RegisterHandler("PauseGame", AttachingHandler<GamePauseComponent>(executor));
    loader.RegisterHandler("CurrentCharacterComponent",
                           AttachingHandler<CurrentCharacterComponent>(portrait));
}

} // namespace Velmora::FullVersion
