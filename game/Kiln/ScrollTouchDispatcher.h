#pragma once

// Nested scroll views sharing touches. The engine gives a touch to one scroll view for good; a dispatcher
// widget placed around nested views ("ScrollTouchDispatcher" in layouts) instead watches every touch and,
// from the direction of the drag, chooses which registered view scrolls and feeds it the touch. Scroll
// views register with their nearest dispatcher through a registrar component (handler "ScrollDetector")
// while they are in the running scene, and stop taking touches themselves. The dispatcher does not own
// the views. Main thread only.

#include <vector>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"

namespace Velmora::KilnStudio
{

class ScrollTouchDispatcher : public kiln::ui::Widget
{
public:
    // A drag must move farther than this (points) along an axis before a view of that axis is chosen.
    static constexpr float kThreshold = 10.0f;

    // Autoreleased, with touch enabled; null when allocation or init fails.
    [[nodiscard]] static ScrollTouchDispatcher* create();

    bool init() override;
    bool onTouchBegan(kiln::Touch* touch, kiln::Event* event) override;
    void onTouchMoved(kiln::Touch* touch, kiln::Event* event) override;
    void onTouchEnded(kiln::Touch* touch, kiln::Event* event) override;
    void onTouchCancelled(kiln::Touch* touch, kiln::Event* event) override;
    // Touches of descendant widgets; never passed further up.
    void interceptTouchEvent(TouchEventType event, kiln::ui::Widget* sender, kiln::Touch* touch) override;

    void Register(kiln::ui::ScrollView* view);
    // Forgets the view's first registration, and clears it as the active or last view.
    void Unregister(kiln::ui::ScrollView* view);

    // Borrowed.
    const std::vector<kiln::ui::ScrollView*>& GetRegisteredViews() const { return registered_; }
    kiln::ui::ScrollView* GetActiveView() const { return active_; }
    kiln::ui::ScrollView* GetLastView() const { return last_; }

protected:
    ScrollTouchDispatcher() = default;

private:
    bool IsRegistered(const kiln::Node* node) const;
    // The first registered view of the direction that accepts the dispatcher's own touch.
    kiln::ui::ScrollView* AcceptingView(kiln::ui::ScrollView::Direction direction, kiln::Touch* touch,
                                        kiln::Event* event) const;
    kiln::ui::ScrollView* ChooseForOwnTouch(kiln::Touch* touch, kiln::Event* event) const;
    // The nearest registered ancestor of the sender (below the dispatcher) of the direction.
    kiln::ui::ScrollView* AncestorView(kiln::ui::Widget* sender,
                                       kiln::ui::ScrollView::Direction direction) const;
    kiln::ui::ScrollView* ChooseForIntercepted(kiln::ui::Widget* sender) const;
    // Lets the view receive an intercepted event while it is handled.
    static void Forward(kiln::ui::ScrollView* view, TouchEventType event, kiln::ui::Widget* sender,
                        kiln::Touch* touch);
    // Snaps a page view to its page, and brings an overscrolled view back into its range.
    static void Settle(kiln::ui::ScrollView* view);
    void SettleLastUnless(const kiln::ui::ScrollView* chosen);
    // The end of the dispatcher's own touch: the active view's or the widget's own handling.
    void FinishTouch(kiln::Touch* touch, kiln::Event* event, bool cancelled);
    void EndTouch();

    kiln::ui::ScrollView* active_ = nullptr;
    kiln::ui::ScrollView* last_ = nullptr;
    std::vector<kiln::ui::ScrollView*> registered_;
    float threshold_ = kThreshold;
};

// On a scroll view: registers it with the nearest dispatcher among its ancestors while the view is in
// the running scene, switching the view's own touch off (it stays off after leaving).
class ScrollRegistrar : public QethGames::Kiln::Component<ScrollRegistrar>
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ScrollRegistrar* Create();

    void onEnter() override;
    void onExit() override;

    // Borrowed; null while not registered.
    ScrollTouchDispatcher* GetDispatcher() const { return dispatcher_; }

private:
    ScrollRegistrar() = default;

    ScrollTouchDispatcher* dispatcher_ = nullptr;
};

} // namespace Velmora::KilnStudio
