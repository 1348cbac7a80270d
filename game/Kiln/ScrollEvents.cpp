/*
 * Passes the single event callback of a scroll view on to several listeners through a hub
 * component stored on that view. Listen finds or attaches the hub and returns a shared token,
 * while the hub keeps a weak reference to it. OnEvent locks each reference just before the call,
 * so dropping the token is enough to stop listening.
 */
#include "game/Kiln/ScrollEvents.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace Velmora::Kiln
{

ScrollEvents::Token ScrollEvents::Listen(kiln::ui::ScrollView* view, Listener listener)
{
    KILN_CHECK_RETURN(view != nullptr, nullptr, "TOOLKIT: scroll events of a null view refused");
    auto* hub = QethGames::Kiln::GetComponent<ScrollEvents>(view);
    if (hub == nullptr)
    {
        kiln::RefPtr<ScrollEvents> made =
            kiln::RefPtr<ScrollEvents>::adopt(new (std::nothrow) ScrollEvents());
        KILN_CHECK_RETURN(made != nullptr && made->init() && view->addComponent(made.get()), nullptr,
                          "TOOLKIT: scroll events of \"{}\" cannot be heard", view->getName());
        hub = made.get();
        ScrollEvents* raw = hub;
        // The hub is the view's component: it lives exactly as long as the callback can be called.
        view->addEventListener([raw](kiln::Ref*, EventType type) { raw->OnEvent(type); });
    }
    Token token = std::make_shared<Listener>(std::move(listener));
    hub->listeners_.push_back(token);
    return token;
}

std::size_t ScrollEvents::GetListenerCount() const
{
    return static_cast<std::size_t>(std::count_if(
        listeners_.begin(), listeners_.end(), [](const std::weak_ptr<Listener>& l) { return !l.expired(); }));
}

void ScrollEvents::OnEvent(EventType type)
{
    const kiln::RefPtr<ScrollEvents> keep(this);
    // Counts nested events, as a listener may cause another event before it returns. Erasing
    // during that inner call would shift entries the outer loop still indexes, so the sweep waits
    // until the depth is back to 0.
    ++notifying_;
    // Listeners added meanwhile hear the next event; those whose token is dropped are skipped.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (const Token listener = listeners_[i].lock(); listener != nullptr && *listener)
            (*listener)(type);
    }
    if (--notifying_ == 0)
        std::erase_if(listeners_, [](const std::weak_ptr<Listener>& l) { return l.expired(); });
}

} // namespace Velmora::Kiln
