#pragma once

// The blocker of a tutorial layer, as the main and the triggered tutorials share it: it swallows the
// touches on it while its touch handling is on, hands a whole gesture that begins on its target to the
// target, and runs the tap action when a press is released on the target. Main thread only.

#include "engine/ui/Widget.h"
#include "game/Tutorial/NodeHandle.h"

#include <functional>

namespace Velmora::Tutorial
{

class TouchBlocker : public kiln::ui::Widget
{
public:
    // Where the two tutorials' blockers differ.
    struct Policy
    {
        // Claims every touch, also one the widget itself refused.
        bool claimsEveryTouch = false;
        // A new target ends the gesture being forwarded (else only a null one does).
        bool newTargetEndsGesture = false;
        // A release runs the action held before the target heard it (else the one the target's own
        // click may have set meanwhile).
        bool tapKeepsActionOfPress = false;
    };

    bool init() override;

    bool onTouchBegan(kiln::Touch* touch, kiln::Event* event) override;
    void onTouchMoved(kiln::Touch* touch, kiln::Event* event) override;
    void onTouchEnded(kiln::Touch* touch, kiln::Event* event) override;
    void onTouchCancelled(kiln::Touch* touch, kiln::Event* event) override;

protected:
    explicit TouchBlocker(Policy policy) : policy_(policy) {}

    // The target (may be null) and the action (may be empty).
    void SetTargetAndTap(kiln::ui::Widget* target, std::function<void()> onTap);
    // The target while it lives, else null (borrowed).
    kiln::ui::Widget* Target() const { return target_.Get(); }

private:
    Policy policy_;
    NodeHandle<kiln::ui::Widget> target_;
    bool forwarding_ = false;
    std::function<void()> onTap_;
};

} // namespace Velmora::Tutorial
