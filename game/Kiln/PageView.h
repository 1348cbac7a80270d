#pragma once

// Full-size pages side by side that the player swipes between, filled lazily: one empty container per
// page, the initial page filled at load, a page filled when it scrolls into view and emptied when it is
// out of view and two or more pages from the current one. The page switcher drives a sections switcher
// from such a view: a tab tap moves the view, and the view's movement decides the section. Main thread
// only.

#include <chrono>
#include <functional>

#include "engine/ui/PageView.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/ScrollEvents.h"
#include "game/Kiln/SectionsSwitcher.h"

namespace Velmora::Kiln
{

class PageView : public kiln::ui::PageView, public QethGames::Kiln::ILoadable, public QethGames::Kiln::ILayout
{
public:
    // Makes a page's content for its index and size (autoreleased, or null for an empty page).
    using PageFactory = std::function<kiln::Node*(int index, const kiln::Vec2& size)>;

    // Allocated and autoreleased, not initialised: the caller runs init. Null when allocation fails.
    [[nodiscard]] static PageView* Create(PageFactory factory, int pageCount, int initialPage);

    // The engine page view's, then bouncing at the edges.
    bool init() override;
    // Makes the page containers, jumps to the initial page and fills it; inert (logged) without a factory
    // or with the initial page outside the pages.
    void OnLoad() override;
    // Every container takes the view's size, every filled page's content the container's.
    bool Layout() override;
    // Keeps the current page.
    void setContentSize(const kiln::Size& size) override;
    // Fills the pages that came into view and empties those out of view two pages away or more.
    void update(float dt) override;

    int GetPageCount() const { return pageCount_; }
    int GetInitialPage() const { return initialPage_; }
    // Whether the page's container holds its content.
    bool IsFilled(int index) const;

protected:
    PageView(PageFactory factory, int pageCount, int initialPage);

private:
    void Fill(kiln::ui::Widget* container, int index);

    int pageCount_;
    int initialPage_;
    PageFactory factory_;
    bool loaded_ = false;
};

// A sections switcher whose tabs do not switch by themselves: a tap moves the page view "PageView", and
// the view's movement makes the section current, which updates the tabs and every section listener.
// Animated: the section follows the page under the view's centre, on change only and at most once per
// 100 ms. Not animated: a tap jumps, every event of the view confirms the tapped page, and the page the
// view comes to rest on by itself (after a swipe) becomes the tapped page.
class PageSwitcherComponent : public SectionsSwitcherComponent
{
public:
    // Monotonic nanoseconds.
    using Clock = std::function<long long()>;
    static constexpr long long kSwitchInterval = 100'000'000;

    // Autoreleased; null when allocation or init fails. An empty clock reads the frames' clock.
    [[nodiscard]] static PageSwitcherComponent* Create(int initialPage, bool animated, Clock clock = {});

    // Inert (logged) without "PageView"; its events are heard beside any other listener.
    void OnLoad() override;
    // Remembers the page and moves the view there unless it is scrolling by itself; never lets the tabs
    // change.
    bool CanSwitch(const void* sender, int index) override;
    // Only the page view switches.
    void Switch(const void* sender, int index) override;

    int GetPendingPage() const { return pendingPage_; }
    // Borrowed; null before load or without "PageView".
    kiln::ui::PageView* GetPageView() const { return pageView_; }

private:
    PageSwitcherComponent(int initialPage, bool animated, Clock clock);
    void OnPageViewEvent(ScrollEvents::EventType type);
    long long Now() const;

    int pendingPage_;
    int animated_;
    kiln::ui::PageView* pageView_ = nullptr;
    Clock clock_;
    long long lastSwitch_ = 0;
    ScrollEvents::Token pageEvents_;
};

} // namespace Velmora::Kiln
