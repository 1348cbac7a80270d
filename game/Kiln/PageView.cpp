/*
 * Keeps one container per page in the engine's view for good and makes or drops only the content
 * inside. After load, update decides each frame from the containers' positions what to fill and
 * what to empty. The switcher splits a tab tap in two: CanSwitch records the page and moves the
 * view but refuses the switch, then the view's events arrive in OnPageViewEvent, which calls
 * Switch with the view as sender. The pending page and the time of the last switch carry the state
 * between the two halves.
 */
#include "game/Kiln/PageView.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{

// ---- Page view ------------------------------------------------------------------------------------------

PageView* PageView::Create(PageFactory factory, int pageCount, int initialPage)
{
    auto* view = new (std::nothrow) PageView(std::move(factory), pageCount, initialPage);
    if (view != nullptr)
        view->autorelease();
    return view;
}

PageView::PageView(PageFactory factory, int pageCount, int initialPage)
    : pageCount_(pageCount), initialPage_(initialPage), factory_(std::move(factory))
{
}

bool PageView::init()
{
    if (!kiln::ui::PageView::init())
        return false;
    setBounceEnabled(true);
    return true;
}

// A null from the factory leaves the container empty, so update asks for that page again on each
// frame in which it is visible.
void PageView::Fill(kiln::ui::Widget* container, int index)
{
    const kiln::Size size = container->getContentSize();
    if (kiln::Node* content = factory_(index, kiln::Vec2(size.width, size.height)); content != nullptr)
        container->addChild(content);
}

void PageView::OnLoad()
{
    KILN_CHECK_RETURN(factory_ != nullptr, , "TOOLKIT: page view \"{}\" has no page factory", getName());
    // This also turns away a page count of zero, since no index is both at least 0 and below 0.
    KILN_CHECK_RETURN(initialPage_ >= 0 && initialPage_ < pageCount_, ,
                      "TOOLKIT: page view \"{}\": initial page {} is not one of its {} pages", getName(),
                      initialPage_, pageCount_);
    for (int index = 0; index < pageCount_; ++index)
    {
        kiln::ui::Widget* container = kiln::ui::Widget::create();
        if (container == nullptr)
            return;
        container->setContentSize(getContentSize());
        insertCustomItem(container, index);
    }
    setCurrentPageIndex(initialPage_);
    // Set only once all containers exist; until then update leaves the pages alone, so the factory
    // is not called for a half-built view.
    loaded_ = true;
    Fill(getItem(initialPage_), initialPage_);
}

bool PageView::Layout()
{
    // The container is resized before its content, which copies the container's new size. Only the
    // first child is sized, as Fill puts a single node into an empty container.
    for (kiln::ui::Widget* container : getItems())
    {
        container->setContentSize(getContentSize());
        if (!container->getChildren().empty())
            container->getChildren().front()->setContentSize(container->getContentSize());
    }
    return true;
}

void PageView::setContentSize(const kiln::Size& size)
{
    // Read before the base class resizes the view and set again afterwards, so the page survives
    // the new width. The value -1 marks a view without containers, where there is no page to
    // restore.
    const long long current = getItems().empty() ? -1 : getCurrentPageIndex();
    kiln::ui::PageView::setContentSize(size);
    if (current >= 0)
        setCurrentPageIndex(current);
}

bool PageView::IsFilled(int index) const
{
    const kiln::ui::Widget* container = getItem(index);
    return container != nullptr && !container->getChildren().empty();
}

void PageView::update(float dt)
{
    kiln::ui::PageView::update(dt);
    if (!loaded_)
        return;
    // The factory and the removal of content run outside code during the loop; this reference
    // keeps the view alive until the loop ends, even if that code lets go of it.
    const kiln::RefPtr<PageView> keep(this);
    const kiln::Rect view(kiln::Vec2::ZERO, getContentSize());
    const long long current = getCurrentPageIndex();
    const long long count = static_cast<long long>(getItems().size());
    for (long long i = 0; i < count; ++i)
    {
        kiln::ui::Widget* container = getItem(i);
        // The part of the container inside the view, in the view's coordinates: with a view 300
        // wide, a page starting at x = -100 still shows a strip 200 wide.
        const kiln::Rect shown =
            QethGames::Kiln::IntersectRects(QethGames::Kiln::GetBoundsInAncestor(container, this), view);
        const bool visible = shown.size.width > 0.0f && shown.size.height != 0.0f;
        const bool filled = !container->getChildren().empty();
        // The distance rule keeps neighbours filled, so small swipes back and forth do not rebuild
        // them: with page 3 current, pages 2 and 4 keep their content when out of view, while 1
        // and 5 lose it.
        if (filled && !visible && std::llabs(i - current) >= 2)
            container->getChildren().front()->removeFromParent();
        else if (!filled && visible)
            Fill(container, static_cast<int>(i));
    }
}

// ---- Page switcher --------------------------------------------------------------------------------------

PageSwitcherComponent* PageSwitcherComponent::Create(int initialPage, bool animated, Clock clock)
{
    return Initialized(new (std::nothrow) PageSwitcherComponent(initialPage, animated, std::move(clock)));
}

PageSwitcherComponent::PageSwitcherComponent(int initialPage, bool animated, Clock clock)
    : SectionsSwitcherComponent(initialPage), pendingPage_(initialPage), animated_(animated ? 1 : 0),
      clock_(std::move(clock))
{
}

long long PageSwitcherComponent::Now() const
{
    if (clock_)
        return clock_();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(kiln::Director::now().time_since_epoch())
        .count();
}

void PageSwitcherComponent::OnLoad()
{
    SectionsSwitcherComponent::OnLoad();
    pageView_ = dynamic_cast<kiln::ui::PageView*>(QethGames::Kiln::FindNode(getOwner(), "PageView"));
    KILN_CHECK_RETURN(pageView_ != nullptr, ,
                      "TOOLKIT: page switcher of \"{}\" has no page view \"PageView\"",
                      getOwner()->getName());
    // Load counts as a switch, so an animated view's movement in the first 100 ms changes no
    // section until it comes to rest.
    lastSwitch_ = Now();
    pageEvents_ =
        ScrollEvents::Listen(pageView_, [this](ScrollEvents::EventType type) { OnPageViewEvent(type); });
}

bool PageSwitcherComponent::CanSwitch(const void*, int index)
{
    // Recorded even when the view is scrolling by itself and the tap does not move it; without
    // animation, the next event then switches to this page unless it is one that brings the view
    // to rest.
    pendingPage_ = index;
    if (pageView_ != nullptr && !pageView_->isAutoScrolling())
    {
        if (animated_ != 0)
            pageView_->scrollToItem(index);
        else
            pageView_->setCurrentPageIndex(index);
    }
    return false;
}

void PageSwitcherComponent::Switch(const void* sender, int index)
{
    // Addresses are compared, so a tab or any other sender falls through without effect;
    // OnPageViewEvent passes this very pointer.
    if (pageView_ != nullptr && sender == pageView_)
        SectionsSwitcherComponent::Switch(sender, index);
}

void PageSwitcherComponent::OnPageViewEvent(ScrollEvents::EventType type)
{
    if (pageView_ == nullptr)
        return;
    if (animated_ == 0)
    {
        // Where the view comes to rest by itself (a swipe's scroll, or the end of a drag) is the page
        // shown: the tabs follow it rather than the last tapped one.
        const bool atRest =
            type == ScrollEvents::EventType::AUTOSCROLL_ENDED ||
            (type == ScrollEvents::EventType::SCROLLING_ENDED && !pageView_->isAutoScrolling());
        if (atRest)
            pendingPage_ = static_cast<int>(pageView_->getCurrentPageIndex());
        Switch(pageView_, pendingPage_);
        lastSwitch_ = Now();
        return;
    }
    // A turn that comes to rest within the debounce of its last switch has no later move to pick its page
    // up: the end of the scroll does, so the tabs never stay on a page passed on the way.
    const bool atRest = type == ScrollEvents::EventType::AUTOSCROLL_ENDED ||
                        (type == ScrollEvents::EventType::SCROLLING_ENDED && !pageView_->isAutoScrolling());
    if (type != ScrollEvents::EventType::CONTAINER_MOVED && !atRest)
        return;
    const long long page = pageView_->getCurrentPageIndex();
    // Tested before the clock, so that events on an unchanged page do not restart the interval.
    if (GetCurrentSection() == page)
        return;
    const long long now = Now();
    // With the last switch at 0 ms, a move at 60 ms or at exactly 100 ms is skipped and one at 101
    // ms switches; a rest event at 60 ms switches at once.
    if (!atRest && now - lastSwitch_ <= kSwitchInterval)
        return;
    Switch(pageView_, static_cast<int>(page));
    lastSwitch_ = now;
}

} // namespace Velmora::Kiln
