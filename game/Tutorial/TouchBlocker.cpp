/*
 * Relays touches from the blocker to its current target. The outcome of onTouchBegan is kept in
 * forwarding_, which decides whether the later move, end or cancel reaches the target. The target
 * is fetched anew for each event, so one that dies in the middle of a gesture simply stops
 * receiving it.
 */
#include "game/Tutorial/TouchBlocker.h"

#include <utility>

namespace Velmora::Tutorial
{

bool TouchBlocker::init()
{
    if (!kiln::ui::Widget::init())
        return false;
    setAnchorPoint(kiln::Vec2::ZERO);
    setTouchEnabled(true);
    return true;
}

void TouchBlocker::SetTargetAndTap(kiln::ui::Widget* target, std::function<void()> onTap)
{
    target_ = target;
    onTap_ = std::move(onTap);
    if (target == nullptr || policy_.newTargetEndsGesture)
        forwarding_ = false;
}

bool TouchBlocker::onTouchBegan(kiln::Touch* touch, kiln::Event* event)
{
    const bool taken = kiln::ui::Widget::onTouchBegan(touch, event);
    kiln::ui::Widget* target = Target();
    forwarding_ = taken && target != nullptr && target->onTouchBegan(touch, event);
    // A touch claimed only through the policy is swallowed without being forwarded, since
    // forwarding_ also needs the widget's own consent.
    return taken || policy_.claimsEveryTouch;
}

void TouchBlocker::onTouchMoved(kiln::Touch* touch, kiln::Event* event)
{
    kiln::ui::Widget::onTouchMoved(touch, event);
    if (kiln::ui::Widget* target = forwarding_ ? Target() : nullptr)
        target->onTouchMoved(touch, event);
}

void TouchBlocker::onTouchEnded(kiln::Touch* touch, kiln::Event* event)
{
    kiln::ui::Widget::onTouchEnded(touch, event);
    kiln::ui::Widget* target = forwarding_ ? Target() : nullptr;
    // Cleared before the target is called, so that code run by the release finds the gesture
    // already over.
    forwarding_ = false;
    if (target == nullptr)
        return;
    // Read before the target handles the release, which may reset its highlight.
    const bool pressed = target->isHighlighted();
    // Copied: the target's click or the action itself may set another target and action.
    std::function<void()> onTap = policy_.tapKeepsActionOfPress ? onTap_ : nullptr;
    target->onTouchEnded(touch, event);
    if (!policy_.tapKeepsActionOfPress)
        onTap = onTap_;
    if (onTap && pressed)
        onTap();
}

void TouchBlocker::onTouchCancelled(kiln::Touch* touch, kiln::Event* event)
{
    kiln::ui::Widget::onTouchCancelled(touch, event);
    kiln::ui::Widget* target = forwarding_ ? Target() : nullptr;
    forwarding_ = false;
    if (target != nullptr)
        target->onTouchCancelled(touch, event);
}

} // namespace Velmora::Tutorial
