/*
 * Runs animations on tracks and reports their progress to a listener. update only moves track
 * times; apply then poses the skeleton, collects the events passed and works out completions.
 * Notifications go into one queue, which drain delivers once the calling method has finished
 * changing the tracks. Replaced or cleared entries move to a retired list and stay alive until the
 * queue is delivered, because queued records hold plain pointers to them.
 */
#include "platform/spine/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace spine
{

float TrackEntry::getAnimationTime() const
{
    const float duration = _animation.getDuration();
    // The duration check keeps fmod from dividing by zero, which would yield NaN.
    if (_loop)
        return duration > 0.0f ? std::fmod(_trackTime, duration) : _trackTime;
    return _trackTime < duration ? _trackTime : duration;
}

AnimationState::AnimationState(AnimationStateData* data) : _data(data) {}

AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::getCurrent(std::size_t trackIndex) const
{
    return trackIndex < _tracks.size() ? _tracks[trackIndex].get() : nullptr;
}

TrackEntry* AnimationState::setAnimation(std::size_t trackIndex, const String& animationName, bool loop)
{
    return setAnimation(trackIndex, _data->getSkeletonData()->findAnimation(animationName), loop);
}

TrackEntry* AnimationState::setAnimation(std::size_t trackIndex, Animation* animation, bool loop)
{
    // Track numbers come from callers: a number far past the tracks in use is refused.
    constexpr std::size_t kMaxTracks = 64;
    if (animation == nullptr || trackIndex >= kMaxTracks)
        return nullptr;
    if (trackIndex >= _tracks.size())
        _tracks.resize(trackIndex + 1);
    // Retiring comes first so that the old entry's interrupt, end and dispose are queued ahead of
    // the new entry's start.
    if (_tracks[trackIndex])
        retire(trackIndex, true);
    _tracks[trackIndex] = makeOwned<TrackEntry>(__FILE__, __LINE__, trackIndex, *animation, loop);
    TrackEntry* entry = _tracks[trackIndex].get();
    queue(EventType_Start, entry);
    drain();
    return entry;
}

void AnimationState::clearTrack(std::size_t trackIndex)
{
    if (trackIndex >= _tracks.size() || !_tracks[trackIndex])
        return;
    retire(trackIndex, false);
    drain();
}

void AnimationState::clearTracks()
{
    for (std::size_t i = 0; i < _tracks.size(); ++i)
    {
        if (_tracks[i])
            retire(i, false);
    }
    drain();
}

void AnimationState::retire(std::size_t trackIndex, bool interrupted)
{
    TrackEntry* entry = _tracks[trackIndex].get();
    if (interrupted)
        queue(EventType_Interrupt, entry);
    queue(EventType_End, entry);
    queue(EventType_Dispose, entry);
    // The move leaves the track empty while the entry itself keeps its address, so the records
    // just queued stay valid.
    _retired.push_back(std::move(_tracks[trackIndex]));
}

void AnimationState::update(float delta)
{
    delta *= _timeScale;
    for (const auto& entry : _tracks)
    {
        if (entry)
            entry->_trackTime += delta * entry->_timeScale;
    }
}

bool AnimationState::apply(Skeleton& skeleton)
{
    bool applied = false;
    for (const auto& entry : _tracks)
    {
        if (!entry)
            continue;
        applied = true;
        // Looping entries pass their whole track time: the animation tells one pass from the next.
        const float duration = entry->_animation.getDuration();
        const float time = entry->_loop ? entry->_trackTime : entry->getAnimationTime();
        const float last = entry->_animationLast;
        // Emptied for each entry, since beforeWrap is an index into this entry's events alone.
        _events.clear();
        std::size_t beforeWrap = 0;
        entry->_animation.apply(skeleton, last, time, entry->_loop, &_events, &beforeWrap);
        // For a looping entry this is the unwrapped time, which the next apply needs to tell
        // passes apart.
        entry->_animationLast = time;

        bool completed = false;
        // A non-looping entry completes once: with a duration of 2, going from 1.9 to 2 completes,
        // and the next apply starts with last at 2, no longer below the duration.
        if (duration > 0.0f)
            completed = entry->_loop
                            ? std::floor(time / duration) > std::floor(std::max(last, 0.0f) / duration)
                            : last < duration && time >= duration;
        // In time order: the events of the pass that ends, its completion, then those of the next pass.
        for (std::size_t i = 0; i < _events.size(); ++i)
        {
            if (completed && i == beforeWrap)
                queue(EventType_Complete, entry.get());
            queue(EventType_Event, entry.get(), _events[i]);
        }
        // Covers completions with no later event to precede, including non-looping ones, where
        // beforeWrap equals the event count.
        if (completed && beforeWrap >= _events.size())
            queue(EventType_Complete, entry.get());
    }
    drain();
    return applied;
}

void AnimationState::drain()
{
    if (_draining)
        return; // the outer delivery reaches what a listener queued
    _draining = true;
    // Indexed, with the size read again each turn and the record copied, because a listener may
    // append to the queue and reallocate it.
    for (std::size_t i = 0; i < _queue.size(); ++i)
    {
        const Queued queued = _queue[i];
        if (_listener != nullptr)
            _listener(this, queued.type, queued.entry, queued.event);
    }
    _queue.clear();
    _retired.clear();
    _draining = false;
}

} // namespace spine
