#pragma once

#include <memory>

#include "engine/2d/Node.h"
#include "framework/KilnStudio/NodeLoader.h"

namespace Velmora::FullVersion
{

class GameLoopExecutor;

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

// The play-through's node handlers that need no scene machinery: "PauseGame" (a pause held while the
// node is in the running scene) and "CurrentCharacterComponent" (the current portrait on the node's
// drawer). Both hold their object weakly: a layout loaded after the play-through is gone gets nothing.
// The game context registers them between "BackButton" and "SettingsButton".
void BindPauseAndPortrait(QethGames::KilnStudio::NodeLoader& loader,
                          const std::shared_ptr<GameLoopExecutor>& executor,
                          const std::shared_ptr<PortraitValue>& portrait);

} // namespace Velmora::FullVersion
