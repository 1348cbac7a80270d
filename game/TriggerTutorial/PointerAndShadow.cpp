/*
 * Drives two tutorial visuals: an arrow that stands at one side of a node, and a screen shade with
 * a rectangular cut-out. Pointer::SetTarget stores the target and side, turns the arrow and
 * schedules updates; update then calls Place again, so the arrow follows a moving target.
 * Shadow::Show and Hide both go through SetRect, which keeps mask and light on the same rectangle.
 * Both classes look up their child nodes in OnLoad, so that has to run before the other calls have
 * anything to move.
 */
#include "game/TriggerTutorial/PointerAndShadow.h"

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/PropertyActions.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"
#include "game/Tutorial/ScreenControls.h"

#include <cmath>
#include <new>
#include <utility>

namespace Velmora::TriggerTutorial
{

namespace
{
bool IsOpen(const kiln::Rect& rect)
{
    // NaN sizes compare false and close the cut-out.
    return rect.size.width > 0.0f && rect.size.height > 0.0f;
}
} // namespace

Pointer* Pointer::create()
{
    return Kiln::Initialized(new (std::nothrow) Pointer());
}

void Pointer::OnLoad()
{
    arrow_ = Tutorial::HideArrowOf(this);
    shown_ = 0;
    target_ = nullptr;
}

// Bounds are taken in the space of the arrow's parent, because setPosition is relative to that
// parent. For bounds at (100, 50) sized 40 by 20 the start is the centre (120, 60); Left then
// gives (100, 60) and Top gives (120, 70).
void Pointer::Place(kiln::Node* arrow, PointerEdge edge)
{
    kiln::Node* target = target_.Get();
    if (arrow == nullptr || target == nullptr || arrow->getParent() == nullptr)
        return;
    const kiln::Rect bounds = QethGames::Kiln::GetBoundsIn(target, arrow->getParent());
    kiln::Vec2 point(bounds.getMidX(), bounds.getMidY());
    switch (edge)
    {
    case PointerEdge::Left:
        point.x = bounds.getMinX();
        break;
    case PointerEdge::Top:
        point.y = bounds.getMaxY();
        break;
    case PointerEdge::Right:
        point.x = bounds.getMaxX();
        break;
    case PointerEdge::Bottom:
        point.y = bounds.getMinY();
        break;
    }
    if (std::isfinite(point.x) && std::isfinite(point.y))
        arrow->setPosition(point);
}

void Pointer::SetTarget(kiln::Node* target, PointerEdge edge)
{
    // An arrow that would stand off the screen's edge stands on the target's other side.
    if (arrow_ != nullptr && target != nullptr && arrow_->getParent() != nullptr)
        edge = static_cast<PointerEdge>(Tutorial::SideOnScreen(
            *arrow_, QethGames::Kiln::GetBoundsIn(target, arrow_->getParent()), static_cast<int>(edge)));
    // The side is stored after the screen check, so update keeps the arrow on the side that its
    // rotation matches.
    target_ = target;
    edge_ = edge;
    if (arrow_ == nullptr)
        return;
    Place(arrow_, edge);
    switch (edge)
    {
    case PointerEdge::Left:
        arrow_->setRotation(90.0f);
        break;
    case PointerEdge::Top:
        arrow_->setRotation(180.0f);
        break;
    case PointerEdge::Right:
        arrow_->setRotation(-90.0f);
        break;
    case PointerEdge::Bottom:
        arrow_->setRotation(0.0f);
        break;
    }
    scheduleUpdate();
    // While the arrow is already shown, a new target only moves and turns it; the fade does not
    // start again.
    if (shown_ != 0)
        return;
    shown_ = 1;
    Tutorial::FadeArrowIn(*arrow_, kFadeSeconds);
}

void Pointer::Remove(bool animated)
{
    if (shown_ < 1)
        return;
    --shown_;
    // With the target cleared, update no longer moves the arrow while it fades out.
    target_ = nullptr;
    if (arrow_ != nullptr)
        Tutorial::HideArrow(*arrow_, animated, kFadeSeconds);
}

void Pointer::update(float dt)
{
    kiln::Node::update(dt);
    if (target_.Get() != nullptr)
        Place(arrow_, edge_);
}

Shadow* Shadow::create()
{
    return Kiln::Initialized(new (std::nothrow) Shadow());
}

void Shadow::OnLoad()
{
    mask_ = QethGames::Kiln::FindNode(this, "Mask");
    light_ = QethGames::Kiln::FindNode(this, "Light");
}

void Shadow::SetRect(const kiln::Rect& rect)
{
    const bool open = IsOpen(rect);
    for (kiln::Node* node : {mask_, light_})
    {
        if (node == nullptr)
            continue;
        node->setVisible(open);
        if (open)
        {
            node->setContentSize(rect.size);
            node->setPosition(rect.origin);
        }
    }
    if (open)
        QethGames::Kiln::RunLayoutPass(this);
}

// A null target or a missing mask leaves the rectangle zero, which closes the cut-out. When
// already shown, only the cut-out moves. Without a "Show" timeline shown_ stays false, so a later
// Hide returns early too.
void Shadow::Show(kiln::Node* target)
{
    kiln::Rect rect = kiln::Rect::ZERO;
    if (target != nullptr && mask_ != nullptr && mask_->getParent() != nullptr)
        rect = QethGames::Kiln::GetBoundsIn(target, mask_->getParent());
    SetRect(rect);
    if (!shown_ && QethGames::Kiln::HasAnimation(this, "Show"))
    {
        shown_ = true;
        QethGames::Kiln::PlayAnimation(this, "Show", false);
    }
}

void Shadow::Hide(std::function<void()> onHidden, bool animated)
{
    if (!shown_ || !QethGames::Kiln::HasAnimation(this, "Hide"))
        return;
    shown_ = false;
    // The handle is weak because the timeline can end after the shadow is gone; onHidden is still
    // called then. When not animated, it runs before Hide returns.
    const auto finish = [alive = NodeHandle<Shadow>(this), onHidden = std::move(onHidden)]
    {
        if (Shadow* shadow = alive.Get())
            shadow->SetRect(kiln::Rect::ZERO);
        if (onHidden)
            onHidden();
    };
    if (!animated)
    {
        finish();
        return;
    }
    QethGames::Kiln::PlayAnimationWithCallback(this, "Hide", finish);
}

} // namespace Velmora::TriggerTutorial
