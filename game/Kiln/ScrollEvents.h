#pragma once

// Every listener of a scroll view's events. The engine's scroll view keeps one event callback; the
// game's list, scroll component and page switcher may sit on the same view, so the view's callback is
// taken once by a hub component on the view that passes each event to every listener, in the order
// they started listening. A listener hears events while the token it was given lives; the hub holds the
// listeners weakly, so either side may go first. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "framework/Kiln/Component.h"

namespace Velmora::Kiln
{

class ScrollEvents : public QethGames::Kiln::Component<ScrollEvents>
{
public:
    using EventType = kiln::ui::ScrollView::EventType;
    using Listener = std::function<void(EventType)>;
    // Keeps the listener registered while held.
    using Token = std::shared_ptr<Listener>;

    // Registers the listener with the view's hub, attaching the hub first when the view has none; null
    // (nothing registered, logged) for a null view or when the hub cannot be attached.
    [[nodiscard]] static Token Listen(kiln::ui::ScrollView* view, Listener listener);

    // The listeners still held, in registration order.
    std::size_t GetListenerCount() const;

private:
    ScrollEvents() = default;
    void OnEvent(EventType type);

    std::vector<std::weak_ptr<Listener>> listeners_;
    int notifying_ = 0;
};

} // namespace Velmora::Kiln
