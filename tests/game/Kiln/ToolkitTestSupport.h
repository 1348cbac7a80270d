#pragma once

// Helpers of the toolkit's tests: named timeline clips on a node, the clip it plays, and time for them.

#include <initializer_list>
#include <memory>
#include <string>

#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "extensions/kilnstudio/timeline/Timeline.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/KilnStudio/Animation.h"

namespace Velmora::Testing
{

// Gives the node an animation component over a timeline holding the named clips, ten frames each.
inline void AttachClips(kiln::Node* node, std::initializer_list<const char*> names)
{
    kilnstudio::timeline::ActionTimeline* timeline = kilnstudio::timeline::ActionTimeline::create();
    int start = 0;
    for (const char* name : names)
    {
        kilnstudio::timeline::AnimationClip clip;
        clip.name = name;
        clip.startFrame = start;
        clip.endFrame = start + 10;
        timeline->addClip(clip);
        start += 10;
    }
    timeline->setDuration(start);
    // A timeline steps only while it holds a track of frames; this one animates nothing.
    timeline->addTimeline(kilnstudio::timeline::Timeline::create());
    QethGames::KilnStudio::AttachAnimation(node, timeline);
}

inline std::shared_ptr<QethGames::Kiln::IAnimation> AnimationOf(const kiln::Node* node)
{
    const auto* component = QethGames::Kiln::GetComponent<QethGames::Kiln::AnimationComponent>(node);
    return component != nullptr ? component->GetAnimation() : nullptr;
}

// The clip playing on track 0; empty when none plays or the node has no clips.
inline std::string Playing(const kiln::Node* node)
{
    const std::shared_ptr<QethGames::Kiln::IAnimation> animation = AnimationOf(node);
    if (animation == nullptr)
        return {};
    const auto current = animation->GetCurrent(0);
    return current ? current->name : std::string();
}

// Advances the node's clips frame by frame (a looped clip plays on past its end, a clip played once stops
// there).
inline void StepClips(const kiln::Node* node, int frames)
{
    if (const std::shared_ptr<QethGames::Kiln::IAnimation> animation = AnimationOf(node))
        for (int i = 0; i < frames; ++i)
            animation->Step(1.0f / 60.0f);
}

} // namespace Velmora::Testing
