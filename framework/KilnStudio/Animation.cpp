/*
 * Plays named clips of a layout timeline on separate tracks, each made of a timeline and at most
 * one current play. The constructor prepares the timeline and starts it as track 0; the calls that
 * begin a play or show a still frame make further tracks on demand by cloning it, and the other
 * calls pass over a missing track. Step advances the timelines, which call back into their tracks
 * at key frames and clip ends, where events reach the handler and a finished play runs its
 * completion. Callers give times in seconds from the clip's start, and the code adds the clip's
 * first frame to reach timeline frames.
 */
#include "framework/KilnStudio/Animation.h"

#include <utility>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "extensions/kilnstudio/timeline/Frame.h"
#include "extensions/kilnstudio/timeline/Timeline.h"
#include "framework/KilnStudio/InnerActionFrame.h"

namespace
{
constexpr kiln::Logger logger{"ANIMATION"};
} // namespace

namespace QethGames::KilnStudio
{

using kilnstudio::timeline::ActionTimeline;
using kilnstudio::timeline::AnimationClip;

namespace
{

// Replaces the engine's inner-action key frames, at the same index, with the framework's, in every
// per-node timeline whose first key frame is one.
void ReplaceInnerActionFrames(kilnstudio::timeline::Timeline* timeline)
{
    const auto& frames = timeline->getFrames();
    // The first key frame decides for the whole list. A list that begins with a framework frame
    // counts as converted, so preparing the same timeline again leaves it alone.
    if (frames.empty() || dynamic_cast<InnerActionFrame*>(frames.at(0)) != nullptr ||
        dynamic_cast<kilnstudio::timeline::InnerActionFrame*>(frames.at(0)) == nullptr)
        return;
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        auto* engineFrame = dynamic_cast<kilnstudio::timeline::InnerActionFrame*>(frames.at(i));
        if (engineFrame == nullptr || dynamic_cast<InnerActionFrame*>(engineFrame) != nullptr)
            continue;
        // Keeps the engine frame alive through its own removal from the list.
        const kiln::RefPtr<kilnstudio::timeline::Frame> held(engineFrame);
        InnerActionFrame* replacement = InnerActionFrame::createFrom(*engineFrame);
        // Without a replacement the engine's frame stays in place, so no key frame is lost.
        if (replacement == nullptr)
            continue;
        timeline->removeFrame(engineFrame);
        // Inserting at i undoes the shift made by the removal, so the loop index stays valid: for
        // A, B, C and i = 1 the list becomes A, C and then A, B', C.
        timeline->insertFrame(replacement, static_cast<int>(i));
    }
}

void Prepare(ActionTimeline* timeline)
{
    // Makes the whole timeline addressable by name like any other clip. A duration of 120 gives a
    // clip from frame 0 to 120.
    AnimationClip whole;
    whole.name = kilnstudio::timeline::WholeTimelineClipName;
    whole.startFrame = 0;
    whole.endFrame = timeline->getDuration();
    timeline->addClip(whole);
    for (kilnstudio::timeline::Timeline* perNode : timeline->getTimelines())
        ReplaceInnerActionFrames(perNode);
}

} // namespace

// ---- Track ----------------------------------------------------------------------------------------------

std::uint64_t Animation::Track::Playback::GenerateID()
{
    // Shared by all tracks of all animations and not synchronised, so plays must be started on one
    // thread.
    static std::uint64_t next = 0;
    return next++;
}

// Callbacks are not registered here, because weak_from_this() stays empty until a shared_ptr owns
// the track. Hence Start, called after make_shared.
Animation::Track::Track(ActionTimeline* timeline, EventHandler handler)
    : timeline_(timeline), handler_(std::move(handler))
{
}

Animation::Track::~Track() = default;

void Animation::Track::Start(kiln::Node* node)
{
    // The timeline may outlive the track (others can hold it): its functions check that the track lives.
    const std::weak_ptr<Track> self = weak_from_this();
    timeline_->setFrameEventCallback(
        [self](kilnstudio::timeline::Frame* frame)
        {
            // The locked pointer also keeps the track alive until the event handler has returned.
            if (const std::shared_ptr<Track> track = self.lock())
                track->OnEvent(frame);
        });
    timeline_->startWithTarget(node);
}

bool Animation::Track::Play(const Timeline& timeline, Completion completion, float speed, bool loop)
{
    // Checked before Drop, so an unknown name leaves the current play running.
    if (!timeline_->hasClip(timeline.name))
        return false;
    Drop();
    const AnimationClip& clip = timeline_->getClip(timeline.name);
    const int first = clip.startFrame;

    Playback play;
    play.completion = std::move(completion);
    play.name = timeline.name;
    play.firstFrame = first;
    play.loop = loop;
    play.id = Playback::GenerateID();
    // Stored before the callback is registered and the clip starts, because OnEnd compares against
    // it.
    playback_ = std::move(play);

    const std::weak_ptr<Track> self = weak_from_this();
    // The callback carries the id of its play, so the end of an old play cannot finish a newer
    // one: once play 7 is replaced by play 8, a call with 7 fails the comparison in OnEnd.
    timeline_->setClipEndCallback(playback_->name,
                                  [self, id = playback_->id]
                                  {
                                      if (const std::shared_ptr<Track> track = self.lock())
                                          track->OnEnd(id);
                                  });
    timeline_->setSpeed(speed);
    // Equal start and end select the whole clip, and the position is then ignored. Otherwise all
    // three times are offsets into the clip: with a first frame of 40, a start worth 10 frames
    // begins the range at frame 50.
    if (timeline.end == timeline.start)
        timeline_->playClip(playback_->name, loop);
    else
        timeline_->playRange(first + Kiln::FramesFromSeconds(timeline.start),
                             first + Kiln::FramesFromSeconds(timeline.end),
                             first + Kiln::FramesFromSeconds(timeline.position), loop);
    return true;
}

void Animation::Track::Drop()
{
    // Without a play the timeline is left untouched, so a second call has no effect.
    if (!playback_)
        return;
    playback_.reset();
    timeline_->pause();
}

void Animation::Track::OnEnd(std::uint64_t id)
{
    // A looped play stays current when it reaches its end, and a differing id belongs to a play
    // that has been replaced.
    if (!playback_ || playback_->id != id || playback_->loop)
        return;
    // Dropped first, so that the completion may start a new play on this track.
    const Completion completion = std::move(playback_->completion);
    playback_.reset();
    timeline_->pause();
    if (completion)
        completion();
}

void Animation::Track::OnEvent(kilnstudio::timeline::Frame* frame)
{
    const auto* eventFrame = dynamic_cast<const kilnstudio::timeline::EventFrame*>(frame);
    // Only event frames carry a name to report; other kinds are ignored.
    if (!handler_ || eventFrame == nullptr)
        return;
    Event event;
    event.name = eventFrame->getEvent();
    // A copy: the handler may replace itself.
    const EventHandler handler = handler_;
    handler(event);
}

// ---- Animation ------------------------------------------------------------------------------------------

Animation::Animation(ActionTimeline* timeline, kiln::Node* node)
{
    // Runs on the original timeline only. The copies made in Obtain rely on what clone() carries
    // over.
    Prepare(timeline);
    auto first = std::make_shared<Track>(timeline, EventHandler());
    first->Start(node);
    tracks_.push_back(std::move(first));
}

Animation::~Animation() = default;

Animation::Track* Animation::Find(std::size_t track) const
{
    return track < tracks_.size() ? tracks_[track].get() : nullptr;
}

Animation::Track& Animation::Obtain(std::size_t track)
{
    // Growing may leave empty slots: asking for track 3 when only track 0 exists makes four slots
    // and fills the last. Slots 1 and 2 stay null, which Find passes on to its callers.
    if (track >= tracks_.size())
        tracks_.resize(track + 1);
    if (tracks_[track] == nullptr)
    {
        const Track& first = *tracks_[0];
        const kiln::RefPtr<ActionTimeline> copy(first.GetActionTimeline()->clone());
        // The copy carries the end functions of track 0's plays; its own plays register their own.
        copy->clearFrameEndCallbacks();
        // A new track takes over track 0's node and its event handler as set at this moment.
        auto made = std::make_shared<Track>(copy.get(), first.GetEventHandler());
        made->Start(first.GetActionTimeline()->getTarget());
        tracks_[track] = std::move(made);
    }
    return *tracks_[track];
}

std::optional<Kiln::IAnimation::Timeline> Animation::GetTimeline(std::string_view name) const
{
    const ActionTimeline* timeline = tracks_[0]->GetActionTimeline();
    if (!timeline->hasClip(name))
        return std::nullopt;
    const AnimationClip& clip = timeline->getClip(name);
    Timeline result;
    // Only the length counts, not the clip's place in the timeline: frames 40 to 100 give the
    // seconds of 60 frames.
    result.end = Kiln::SecondsFromFrames(clip.endFrame - clip.startFrame);
    result.name = name;
    return result;
}

int Animation::GetState(std::size_t track) const
{
    // 0 means no current play, 1 a running one, and 2 a play whose timeline is not running, as
    // after Pause. A still frame set by GotoAndStop reports 0, because it has no play.
    const Track* found = Find(track);
    if (found == nullptr || !found->GetPlayback())
        return 0;
    return found->GetActionTimeline()->isPlaying() ? 1 : 2;
}

bool Animation::Play(std::size_t track, const Timeline& timeline, Completion completion, float speed)
{
    // The track is made before the name is checked, so it exists afterwards even when Play returns
    // false.
    return Obtain(track).Play(timeline, std::move(completion), speed, false);
}

bool Animation::PlayLooped(std::size_t track, const Timeline& timeline, float speed)
{
    return Obtain(track).Play(timeline, {}, speed, true);
}

bool Animation::GotoAndStop(std::size_t track, std::string_view name, float seconds)
{
    Track& found = Obtain(track);
    ActionTimeline* timeline = found.GetActionTimeline();
    if (!timeline->hasClip(name))
        return false;
    // Ends the current play without its completion before the still frame is shown. In a clip
    // starting at frame 40, a time worth 15 frames stops the timeline at 55.
    found.Drop();
    timeline->pauseAtFrame(timeline->getClip(name).startFrame + Kiln::FramesFromSeconds(seconds));
    return true;
}

void Animation::Pause(std::size_t track)
{
    if (Track* found = Find(track); found != nullptr && found->GetPlayback())
        found->GetActionTimeline()->pause();
}

void Animation::Resume(std::size_t track)
{
    // After Stop or a natural end there is no play, so Resume does not set the timeline going
    // again.
    if (Track* found = Find(track); found != nullptr && found->GetPlayback())
        found->GetActionTimeline()->resume();
}

void Animation::Stop(std::size_t track)
{
    if (Track* found = Find(track))
        found->Drop();
}

std::optional<Kiln::IAnimation::Timeline> Animation::GetCurrent(std::size_t track) const
{
    const Track* found = Find(track);
    if (found == nullptr || !found->GetPlayback())
        return std::nullopt;
    const Track::Playback& play = *found->GetPlayback();
    const ActionTimeline* timeline = found->GetActionTimeline();
    Timeline current;
    // Reverses the conversion made in Play: in a clip starting at frame 40, a range of 50 to 80 is
    // reported as the seconds of frames 10 to 40.
    current.start = Kiln::SecondsFromFrames(timeline->getStartFrame() - play.firstFrame);
    current.end = Kiln::SecondsFromFrames(timeline->getEndFrame() - play.firstFrame);
    current.position = Kiln::SecondsFromFrames(timeline->getCurrentFrame() - play.firstFrame);
    current.name = play.name;
    return current;
}

float Animation::GetSpeed(std::size_t track) const
{
    const Track* found = Find(track);
    // 0 can mean no play or a play with speed 0; GetState tells them apart.
    return found != nullptr && found->GetPlayback() ? found->GetActionTimeline()->getSpeed() : 0.0f;
}

void Animation::SetSpeed(std::size_t track, float speed)
{
    if (Track* found = Find(track); found != nullptr && found->GetPlayback())
        found->GetActionTimeline()->setSpeed(speed);
}

void Animation::GotoTime(std::size_t track, float seconds)
{
    const Track* found = Find(track);
    if (found == nullptr || !found->GetPlayback())
        return;
    // Counts from the clip's first frame, not from the start of the range given to Play.
    found->GetActionTimeline()->setCurrentFrame(found->GetPlayback()->firstFrame +
                                                Kiln::FramesFromSeconds(seconds));
}

void Animation::SetEventHandler(EventHandler handler)
{
    // Empty slots need no handler now: Obtain copies track 0's when it fills them.
    for (const std::shared_ptr<Track>& track : tracks_)
    {
        if (track != nullptr)
            track->SetEventHandler(handler);
    }
}

void Animation::Step(float seconds)
{
    // Only the tracks there were: a callback may add tracks, which start stepping with the next frame.
    const std::size_t count = tracks_.size();
    // Goes by index because growing tracks_ during a callback would invalidate iterators.
    for (std::size_t i = 0; i < count; ++i)
    {
        // Held: a callback may destroy this animation's last owner.
        if (const std::shared_ptr<Track> track = tracks_[i])
            track->GetActionTimeline()->step(seconds);
    }
}

// ---- Attaching ------------------------------------------------------------------------------------------

void AttachAnimation(kiln::Node* node, ActionTimeline* timeline)
{
    KILN_CHECK_RETURN(node != nullptr && timeline != nullptr, , logger, "null node or timeline refused");
    KILN_CHECK_RETURN(Kiln::GetComponent<Kiln::AnimationComponent>(node) == nullptr, , logger,
                      "node \"{}\" has an animation already", node->getName());
    // Built only after the checks above, since the Animation constructor already changes the
    // timeline and starts it on the node.
    Kiln::AnimationComponent* component =
        Kiln::AnimationComponent::create(std::make_shared<Animation>(timeline, node));
    KILN_CHECK_RETURN(component != nullptr, , logger, "out of memory");
    // A component's init always succeeds.
    (void)component->init();
    node->addComponent(component);
}

void AttachInnerTimeline(kiln::Node* node)
{
    if (node == nullptr || node->getTag() == -1)
        return;
    // An action of another type under this tag fails the cast and keeps running.
    auto* action = dynamic_cast<ActionTimeline*>(node->getActionByTag(node->getTag()));
    if (action == nullptr)
        return;
    // Held: stopping the action drops the action manager's reference.
    const kiln::RefPtr<ActionTimeline> timeline(action);
    // Stopped before attaching, so that the action manager and the component never both advance
    // the timeline.
    node->stopActionByTag(node->getTag());
    AttachAnimation(node, timeline.get());
}

} // namespace QethGames::KilnStudio
