/*
 * Routes a touch to one of several nested scroll views, chosen by the direction of the drag.
 * Touches arrive by two paths: the widget's own touch callbacks, and interceptTouchEvent for those
 * of descendant widgets. On both, active_ stays null until a move passes the threshold and a view
 * is found; that view then gets the events until the touch ends, when EndTouch turns it into
 * last_. The next touch uses last_ to stop or settle that view. ScrollRegistrar fills and empties
 * the list of candidates.
 */
#include "game/Kiln/ScrollTouchDispatcher.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/PageView.h"
#include "game/Kiln/Creation.h"

namespace Velmora::KilnStudio
{

using kiln::ui::ScrollView;
using Direction = ScrollView::Direction;

// ---- Dispatcher -----------------------------------------------------------------------------------------

ScrollTouchDispatcher* ScrollTouchDispatcher::create()
{
    return Kiln::Initialized(new (std::nothrow) ScrollTouchDispatcher());
}

bool ScrollTouchDispatcher::init()
{
    if (!kiln::ui::Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

void ScrollTouchDispatcher::Register(ScrollView* view)
{
    // Duplicates are not filtered: a view registered twice is listed twice and needs two
    // Unregister calls to disappear.
    if (view != nullptr)
        registered_.push_back(view);
}

void ScrollTouchDispatcher::Unregister(ScrollView* view)
{
    // active_ and last_ are borrowed and must not outlast the registration. This can happen in the
    // middle of a touch, which then has no active view.
    if (active_ == view)
        active_ = nullptr;
    if (last_ == view)
        last_ = nullptr;
    if (const auto found = std::find(registered_.begin(), registered_.end(), view);
        found != registered_.end())
        registered_.erase(found);
}

bool ScrollTouchDispatcher::IsRegistered(const kiln::Node* node) const
{
    return std::find(registered_.begin(), registered_.end(), node) != registered_.end();
}

ScrollView* ScrollTouchDispatcher::AcceptingView(Direction direction, kiln::Touch* touch,
                                                 kiln::Event* event) const
{
    // A view that accepts starts the touch; the list is copied because a view's handling may change it.
    const std::vector<ScrollView*> views = registered_;
    for (ScrollView* view : views)
    {
        if (view->getDirection() == direction && IsRegistered(view) && view->onTouchBegan(touch, event))
            return view;
    }
    return nullptr;
}

ScrollView* ScrollTouchDispatcher::ChooseForOwnTouch(kiln::Touch* touch, kiln::Event* event) const
{
    // Horizontal is tried first, and vertical only if no horizontal view accepts. With the
    // threshold at 10, a travel of (12, 30) still asks the horizontal views first; (10, 30) asks
    // only the vertical ones, as the comparison is strict.
    const kiln::Vec2 travel = getTouchMovePosition() - getTouchBeganPosition();
    ScrollView* chosen = nullptr;
    if (std::fabs(travel.x) > threshold_)
        chosen = AcceptingView(Direction::HORIZONTAL, touch, event);
    if (chosen == nullptr && std::fabs(travel.y) > threshold_)
        chosen = AcceptingView(Direction::VERTICAL, touch, event);
    return chosen;
}

ScrollView* ScrollTouchDispatcher::AncestorView(kiln::ui::Widget* sender, Direction direction) const
{
    // Walks up from the sender's parent, so the innermost match wins. For a button in a horizontal
    // list inside a vertical one, a sideways drag finds the inner list, and a vertical drag passes
    // over it to the outer.
    for (kiln::Node* node = sender->getParent(); node != nullptr && node != this; node = node->getParent())
    {
        if (!IsRegistered(node))
            continue;
        auto* view = static_cast<ScrollView*>(node);
        if (view->getDirection() == direction)
            return view;
    }
    return nullptr;
}

ScrollView* ScrollTouchDispatcher::ChooseForIntercepted(kiln::ui::Widget* sender) const
{
    // Unlike ChooseForOwnTouch, this reads the sender's positions and does not call onTouchBegan
    // on the candidates; interceptTouchEvent forwards a BEGAN to the chosen one instead.
    const kiln::Vec2 travel = sender->getTouchMovePosition() - sender->getTouchBeganPosition();
    ScrollView* chosen = nullptr;
    if (std::fabs(travel.x) > threshold_)
        chosen = AncestorView(sender, Direction::HORIZONTAL);
    if (chosen == nullptr && std::fabs(travel.y) > threshold_)
        chosen = AncestorView(sender, Direction::VERTICAL);
    return chosen;
}

void ScrollTouchDispatcher::Forward(ScrollView* view, TouchEventType event, kiln::ui::Widget* sender,
                                    kiln::Touch* touch)
{
    // The handling may remove the view from the scene, so keep holds it for the last line.
    // Registered views have their touch off, hence the switch on for this one call.
    const kiln::RefPtr<ScrollView> keep(view);
    view->setTouchEnabled(true);
    view->interceptTouchEvent(event, sender, touch);
    view->setTouchEnabled(false);
}

void ScrollTouchDispatcher::Settle(ScrollView* view)
{
    if (auto* pages = dynamic_cast<kiln::ui::PageView*>(view); pages != nullptr)
    {
        pages->scrollToItem(pages->getCurrentPageIndex(), 0.5f);
        return;
    }
    if (view->getDirection() == Direction::HORIZONTAL)
    {
        // An overscroll of -8 percent goes back to 0 and one of 112 to 100; a view resting
        // anywhere from 0 to 100 stays where it is.
        const float percent = view->getScrolledPercentHorizontal();
        if (percent < 0.0f || percent > 100.0f)
            view->scrollToPercentHorizontal(std::clamp(percent, 0.0f, 100.0f), 0.5f, true);
    }
    else if (view->getDirection() == Direction::VERTICAL)
    {
        const float percent = view->getScrolledPercentVertical();
        if (percent < 0.0f || percent > 100.0f)
            view->scrollToPercentVertical(std::clamp(percent, 0.0f, 100.0f), 0.5f, true);
    }
}

void ScrollTouchDispatcher::SettleLastUnless(const ScrollView* chosen)
{
    if (last_ != nullptr && last_ != chosen)
        Settle(last_);
}

void ScrollTouchDispatcher::EndTouch()
{
    last_ = active_;
    active_ = nullptr;
}

bool ScrollTouchDispatcher::onTouchBegan(kiln::Touch* touch, kiln::Event* event)
{
    const bool accepted = kiln::ui::Widget::onTouchBegan(touch, event);
    if (accepted && last_ != nullptr)
        last_->stopAutoScroll();
    return accepted;
}

void ScrollTouchDispatcher::onTouchMoved(kiln::Touch* touch, kiln::Event* event)
{
    const kiln::RefPtr<ScrollTouchDispatcher> keep(this);
    if (active_ != nullptr)
    {
        active_->onTouchMoved(touch, event);
        return;
    }
    // The base handling goes before the choice, which reads this widget's own move position. A
    // chosen view has already had its onTouchBegan inside AcceptingView, so later moves go
    // straight to it.
    kiln::ui::Widget::onTouchMoved(touch, event);
    ScrollView* chosen = ChooseForOwnTouch(touch, event);
    SettleLastUnless(chosen);
    active_ = chosen;
    // Widgets under the finger lose their pressed look.
    if (active_ != nullptr)
        kiln::ui::Widget::onTouchCancelled(touch, event);
}

void ScrollTouchDispatcher::onTouchEnded(kiln::Touch* touch, kiln::Event* event)
{
    FinishTouch(touch, event, false);
}

void ScrollTouchDispatcher::onTouchCancelled(kiln::Touch* touch, kiln::Event* event)
{
    FinishTouch(touch, event, true);
}

void ScrollTouchDispatcher::FinishTouch(kiln::Touch* touch, kiln::Event* event, bool cancelled)
{
    const kiln::RefPtr<ScrollTouchDispatcher> keep(this);
    if (active_ != nullptr)
    {
        if (cancelled)
            active_->onTouchCancelled(touch, event);
        else
            active_->onTouchEnded(touch, event);
    }
    else
    {
        if (last_ != nullptr)
            Settle(last_);
        if (cancelled)
            kiln::ui::Widget::onTouchCancelled(touch, event);
        else
            kiln::ui::Widget::onTouchEnded(touch, event);
    }
    // EndTouch reads active_ afresh: if the view unregistered during its handling, Unregister has
    // set active_ to null, and last_ does not pick the view up again.
    EndTouch();
}

void ScrollTouchDispatcher::interceptTouchEvent(TouchEventType event, kiln::ui::Widget* sender,
                                                kiln::Touch* touch)
{
    if (sender == nullptr || touch == nullptr)
        return;
    const kiln::RefPtr<ScrollTouchDispatcher> keep(this);
    const bool ends = event == TouchEventType::ENDED || event == TouchEventType::CANCELED;
    if (active_ != nullptr)
    {
        Forward(active_, event, sender, touch);
        if (ends)
            EndTouch();
        return;
    }
    switch (event)
    {
    case TouchEventType::BEGAN:
        if (last_ != nullptr)
            last_->stopAutoScroll();
        break;
    case TouchEventType::MOVED:
    {
        ScrollView* chosen = ChooseForIntercepted(sender);
        SettleLastUnless(chosen);
        active_ = chosen;
        // The view has not seen this touch start, so the move that selected it is sent as BEGAN;
        // later moves take the active_ branch above.
        if (chosen != nullptr)
            Forward(chosen, TouchEventType::BEGAN, sender, touch);
        break;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        if (last_ != nullptr)
            Settle(last_);
        break;
    }
}

// ---- Registrar ------------------------------------------------------------------------------------------

ScrollRegistrar* ScrollRegistrar::Create()
{
    return Kiln::Initialized(new (std::nothrow) ScrollRegistrar());
}

void ScrollRegistrar::onEnter()
{
    QethGames::Kiln::Component<ScrollRegistrar>::onEnter();
    auto* view = dynamic_cast<ScrollView*>(getOwner());
    KILN_CHECK_RETURN(view != nullptr, , "TOOLKIT: scroll detector on \"{}\", which is no scroll view",
                      getOwner() != nullptr ? getOwner()->getName() : std::string());
    // The search stops at the first dispatcher above the view. Without one, nothing is registered
    // and the view's own touch setting is left alone.
    for (kiln::Node* node = view->getParent(); node != nullptr; node = node->getParent())
    {
        if (auto* dispatcher = dynamic_cast<ScrollTouchDispatcher*>(node); dispatcher != nullptr)
        {
            dispatcher_ = dispatcher;
            dispatcher->Register(view);
            view->setTouchEnabled(false);
            return;
        }
    }
}

void ScrollRegistrar::onExit()
{
    if (dispatcher_ != nullptr)
    {
        // dispatcher_ is set only after the owner passed the dynamic_cast in onEnter, so the
        // static_cast holds. Clearing it afterwards lets the view find another dispatcher when it
        // enters again.
        dispatcher_->Unregister(static_cast<ScrollView*>(getOwner()));
        dispatcher_ = nullptr;
    }
    QethGames::Kiln::Component<ScrollRegistrar>::onExit();
}

} // namespace Velmora::KilnStudio
