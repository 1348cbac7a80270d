#pragma once

#include <memory>

#include "engine/2d/Node.h"
#include "framework/KilnStudio/NodeLoader.h"

namespace Velmora::Scene
{
class BackActionDispatcher;
}
namespace Velmora::SettingsDialog
{
class DialogFactory;
}

namespace Velmora::FullVersion
{

class GameLoopExecutor;
class ITransfer;

// A handler that attaches a component C made over the object (C::Create) while the object, held weakly,
// still exists; a second one on the same node keeps the first.
template <class C, class T>
QethGames::KilnStudio::Context::Handler AttachingHandler(const std::shared_ptr<T>& object)
{
    return [weak = std::weak_ptr<T>(object)](kiln::Node* node, std::string_view, std::string_view)
    {
        std::shared_ptr<T> locked = weak.lock();
        if (node == nullptr || !locked)
            return;
        if (auto* component = C::Create(std::move(locked)))
            (void)node->addComponent(component);
    };
}
class PortraitValue;

// "TransferAfter" (a release handler run after the widget's own release events, extended widgets only)
// and "Transfer" (the widget's click callback, replacing any set before): both go to the location their
// argument names exactly; an argument that names none binds nothing. The transfer is held weakly.
void BindTransfers(QethGames::KilnStudio::NodeLoader& loader, const std::shared_ptr<ITransfer>& transfer);
// "BackButton": a click dispatches a back action through the dispatcher, held weakly.
void BindBackButton(QethGames::KilnStudio::NodeLoader& loader,
                    const std::shared_ptr<Scene::BackActionDispatcher>& dispatcher);
// "SettingsButton": a click opens the settings dialog with the loader; both are held weakly, and a
// loader that is gone is handed on empty.
void BindSettingsButton(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                        const std::shared_ptr<SettingsDialog::DialogFactory>& factory);

// The play-through's node handlers that need no scene machinery: "PauseGame" (a pause held while the
// node is in the running scene) and "CurrentCharacterComponent" (the current portrait on the node's
// drawer). Both hold their object weakly: a layout loaded after the play-through is gone gets nothing.
// The game context registers them between "BackButton" and "SettingsButton".
void BindPauseAndPortrait(QethGames::KilnStudio::NodeLoader& loader,
                          const std::shared_ptr<GameLoopExecutor>& executor,
                          const std::shared_ptr<PortraitValue>& portrait);

} // namespace Velmora::FullVersion
