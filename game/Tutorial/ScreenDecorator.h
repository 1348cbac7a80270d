#pragma once

// What the main and the triggered tutorials' layer factories share: each decorates a screen's node
// factory and keeps its own registrations on a child of the screens' loader, so they go with it.

#include "engine/math/Vec2.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Utils/Factory.h"

#include <memory>
#include <utility>

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::Tutorial
{

class ScreenDecorator
{
public:
    using ScreenFactory = QethGames::Utils::Factory<kiln::Node*, const kiln::Vec2&>;

    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

protected:
    // The child loader is made from the parent's registrations.
    ScreenDecorator(const QethGames::KilnStudio::NodeLoader& parent, ScreenFactory screen)
        : loader_(std::make_shared<QethGames::KilnStudio::NodeLoader>(parent)), screen_(std::move(screen))
    {
    }

    // The screen as its own factory makes it (null when that fails).
    kiln::Node* CreateScreen(const kiln::Vec2& size) const { return screen_(size); }

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;

private:
    ScreenFactory screen_;
};

} // namespace Velmora::Tutorial
