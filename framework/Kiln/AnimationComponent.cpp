/*
 * Steps an animation from a node's component and offers free functions that play, measure or query
 * its timelines by name. Entering schedules the owner's updates, and each update of the component
 * passes the elapsed time on. The free functions first look up the component on the node; without
 * one, or without an animation in it, they do nothing or answer false or zero.
 */
#include "framework/Kiln/AnimationComponent.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "engine/2d/Node.h"

namespace QethGames::Kiln
{

int FramesFromSeconds(float seconds)
{
    // frames / 60 in single precision is off by at most half a unit in the last place; relative to the
    // frame count that stays far below this margin, while no authored time comes this close to a frame.
    constexpr double Margin = 1e-6;
    const double frames = static_cast<double>(seconds) * static_cast<double>(kAnimationFramesPerSecond);
    const double margin = Margin * std::max(1.0, std::fabs(frames));
    // Truncation alone would lose a frame. At 60 frames per second 0.35f gives 20.9999996, which
    // would become 20; the margin of 0.000021 lifts it over 21. copysign pushes away from zero, so
    // -0.35f gives -21.
    return static_cast<int>(std::trunc(frames + std::copysign(margin, frames)));
}

// ---- Component ------------------------------------------------------------------------------------------

AnimationComponent* AnimationComponent::create(std::shared_ptr<IAnimation> animation)
{
    auto* component = new (std::nothrow) AnimationComponent(std::move(animation));
    if (component == nullptr)
        return nullptr;
    // The pool takes over the reference from new, so a caller that keeps the component must retain
    // it.
    component->autorelease();
    return component;
}

AnimationComponent::~AnimationComponent() = default;

void AnimationComponent::update(float delta)
{
    // Held here: a completion function may remove this component, and with it the last owner.
    if (const std::shared_ptr<IAnimation> animation = animation_)
        animation->Step(delta);
}

void AnimationComponent::onEnter()
{
    Component::onEnter();
    if (kiln::Node* owner = getOwner())
        owner->scheduleUpdate();
}

// ---- Free functions -------------------------------------------------------------------------------------

namespace
{

std::shared_ptr<IAnimation> AnimationOf(const kiln::Node* node)
{
    const AnimationComponent* component = GetComponent<AnimationComponent>(node);
    return component != nullptr ? component->GetAnimation() : nullptr;
}

IAnimation::Timeline Whole(std::string_view name)
{
    // Only the name is set; the other fields keep their defaults.
    IAnimation::Timeline timeline;
    timeline.name = name;
    return timeline;
}

} // namespace

bool HasAnimation(const kiln::Node* node, std::string_view name)
{
    const std::shared_ptr<IAnimation> animation = AnimationOf(node);
    return animation != nullptr && animation->GetTimeline(name).has_value();
}

float GetAnimationDuration(const kiln::Node* node, std::string_view name)
{
    const std::shared_ptr<IAnimation> animation = AnimationOf(node);
    if (animation == nullptr)
        return 0.0f;
    const std::optional<IAnimation::Timeline> timeline = animation->GetTimeline(name);
    // The absolute value covers a timeline whose end lies before its start: 2.0 to 0.5 lasts 1.5.
    // An unknown name gives zero, as an empty timeline does; HasAnimation tells them apart.
    return timeline ? std::fabs(timeline->end - timeline->start) : 0.0f;
}

void PlayAnimation(kiln::Node* node, std::string_view name, bool loop)
{
    PlayAnimationOnTrack(0, node, name, loop);
}

void PlayAnimationOnTrack(std::size_t track, kiln::Node* node, std::string_view name, bool loop)
{
    const std::shared_ptr<IAnimation> animation = AnimationOf(node);
    if (animation == nullptr)
        return;
    if (loop)
        animation->PlayLooped(track, Whole(name), 1.0f);
    else
        animation->Play(track, Whole(name), {}, 1.0f);
}

void PlayAnimationWithCallback(kiln::Node* node, std::string_view name, IAnimation::Completion completion)
{
    // Without an animation the completion is dropped and not called, so nothing should depend on
    // it running.
    if (const std::shared_ptr<IAnimation> animation = AnimationOf(node))
        animation->Play(0, Whole(name), std::move(completion), 1.0f);
}

void ShowAnimationEnd(kiln::Node* node, std::string_view name)
{
    const std::shared_ptr<IAnimation> animation = AnimationOf(node);
    if (animation == nullptr)
        return;
    // An unknown name leaves track 0 where it is.
    if (const std::optional<IAnimation::Timeline> timeline = animation->GetTimeline(name))
        animation->GotoTime(0, timeline->end);
}

} // namespace QethGames::Kiln
