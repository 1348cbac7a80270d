#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "game/TriggerTutorial/LayerTypes.h"
#include "game/TriggerTutorial/NodeHandle.h"

#include <functional>

namespace Velmora::TriggerTutorial
{

// An arrow that stands at one side of its target, follows it while it moves and fades in and out.
class Pointer : public kiln::Node, public QethGames::Kiln::ILoadable
{
public:
    static constexpr float kFadeSeconds = 0.25f;

    // Autoreleased; null when init fails.
    [[nodiscard]] static Pointer* create();

    void OnLoad() override;
    void SetTarget(kiln::Node* target, PointerEdge edge);
    void Remove(bool animated);
    void Place(kiln::Node* arrow, PointerEdge edge);
    void update(float dt) override;

    kiln::Node* GetArrow() const { return arrow_; }
    kiln::Node* GetTarget() const { return target_.Get(); }
    bool IsShown() const { return shown_ > 0; }

private:
    Pointer() = default;

    kiln::Node* arrow_ = nullptr;
    NodeHandle<kiln::Node> target_;
    PointerEdge edge_ = PointerEdge::Bottom;
    int shown_ = 0;
};

// Darkens the screen and leaves a cut-out ("Mask", with "Light" over it) over one rectangle; shows and
// hides with its timelines "Show" and "Hide".
class Shadow : public kiln::ui::Widget, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when init fails.
    [[nodiscard]] static Shadow* create();

    void OnLoad() override;
    void Show(kiln::Node* target);
    // An empty or degenerate rectangle closes the cut-out.
    void SetRect(const kiln::Rect& rect);
    // Without a "Hide" timeline, or while not shown, nothing happens and onHidden is not called.
    void Hide(std::function<void()> onHidden, bool animated);

    bool IsShown() const { return shown_; }
    kiln::Node* GetMask() const { return mask_; }
    kiln::Node* GetLight() const { return light_; }

private:
    Shadow() = default;

    kiln::Node* mask_ = nullptr;
    kiln::Node* light_ = nullptr;
    bool shown_ = false;
};

} // namespace Velmora::TriggerTutorial
