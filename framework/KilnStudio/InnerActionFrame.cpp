#include "framework/KilnStudio/InnerActionFrame.h"

#include <memory>
#include <new>

#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "framework/Kiln/AnimationComponent.h"

namespace QethGames::KilnStudio
{

InnerActionFrame* InnerActionFrame::create()
{
    auto* frame = new (std::nothrow) InnerActionFrame();
    if (frame != nullptr)
        frame->autorelease();
    return frame;
}

InnerActionFrame* InnerActionFrame::createFrom(const kilnstudio::timeline::InnerActionFrame& source)
{
    InnerActionFrame* frame = create();
    if (frame != nullptr)
    {
        frame->CopyFrom(source);
        frame->setNode(source.getNode());
    }
    return frame;
}

void InnerActionFrame::CopyFrom(const kilnstudio::timeline::InnerActionFrame& source)
{
    setPlayMode(source.getPlayMode());
    setSingleFrame(source.getSingleFrame());
    // The setters keep the name only when entered by name, the range only otherwise.
    setEnterByName(source.isEnterByName());
    setInnerClipName(source.getInnerClipName());
    setInnerStartFrame(source.getInnerStartFrame());
    setInnerEndFrame(source.getInnerEndFrame());
    copyCommonFrom(&source);
}

void InnerActionFrame::enter(kilnstudio::timeline::Frame*, int)
{
    const Kiln::AnimationComponent* component = Kiln::GetComponent<Kiln::AnimationComponent>(getNode());
    if (component == nullptr || component->GetAnimation() == nullptr)
        return;
    // Held: the play may run callbacks that drop the component.
    const std::shared_ptr<Kiln::IAnimation> animation = component->GetAnimation();
    Kiln::IAnimation::Timeline named;
    named.name = getInnerClipName();
    switch (getPlayMode())
    {
    case kilnstudio::timeline::Looping:
        animation->PlayLooped(0, named, 1.0f);
        break;
    case kilnstudio::timeline::Once:
        animation->Play(0, named, {}, 1.0f);
        break;
    case kilnstudio::timeline::HoldFrame:
        animation->GotoAndStop(0, kilnstudio::timeline::WholeTimelineClipName,
                               Kiln::SecondsFromFrames(getSingleFrame()));
        break;
    default:
        break;
    }
}

InnerActionFrame* InnerActionFrame::clone() const
{
    InnerActionFrame* frame = create();
    if (frame != nullptr)
        frame->CopyFrom(*this);
    return frame;
}

} // namespace QethGames::KilnStudio
