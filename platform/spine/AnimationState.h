#pragma once

// Plays animations on numbered tracks: each track holds one entry (an animation, looping or not, with its
// own time and time scale); later tracks are applied over earlier ones. Setting an animation replaces the
// track's entry at once (no mixing). Listeners hear six kinds of event: start, interrupt, end, complete,
// dispose and the animation's own keyed events. Events are queued while the state works and delivered at
// the end of each call that raised them; a listener may set animations again (its events follow).

#include <vector>

#include "platform/spine/Animation.h"

namespace spine
{

enum EventType
{
    EventType_Start = 0,
    EventType_Interrupt = 1,
    EventType_End = 2,
    EventType_Complete = 3,
    EventType_Dispose = 4,
    EventType_Event = 5,
};

class AnimationState;
class TrackEntry;

using AnimationStateListener = void (*)(AnimationState* state, EventType type, TrackEntry* entry,
                                        Event* event);

class AnimationStateData : public SpineObject
{
public:
    explicit AnimationStateData(SkeletonData* skeletonData) : _skeletonData(skeletonData) {}
    SkeletonData* getSkeletonData() const { return _skeletonData; }

private:
    SkeletonData* _skeletonData;
};

class TrackEntry : public SpineObject, public HasRendererObject
{
public:
    TrackEntry(std::size_t trackIndex, Animation& animation, bool loop)
        : _trackIndex(trackIndex), _animation(animation), _loop(loop)
    {
    }

    Animation* getAnimation() const { return &_animation; }
    std::size_t getTrackIndex() const { return _trackIndex; }
    bool getLoop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    float getTrackTime() const { return _trackTime; }
    void setTrackTime(float time) { _trackTime = time; }
    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }
    // The track time inside the animation: wrapped when looping, held at the end otherwise.
    float getAnimationTime() const;

private:
    friend class AnimationState;

    std::size_t _trackIndex;
    Animation& _animation;
    bool _loop;
    float _trackTime = 0.0f;
    float _timeScale = 1.0f;
    float _animationLast = -1.0f;
};

class AnimationState : public SpineObject, public HasRendererObject
{
public:
    explicit AnimationState(AnimationStateData* data);
    // Frees the entries without telling the listener (its owner is going away).
    ~AnimationState() override;

    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // The new entry of the track; null (nothing changes) for a null animation or a name the data lacks.
    TrackEntry* setAnimation(std::size_t trackIndex, Animation* animation, bool loop);
    TrackEntry* setAnimation(std::size_t trackIndex, const String& animationName, bool loop);
    void clearTrack(std::size_t trackIndex);
    void clearTracks();
    TrackEntry* getCurrent(std::size_t trackIndex) const;

    // Advances every track by delta × the state's time scale × the entry's.
    void update(float delta);
    // Poses the skeleton from every track in order, raising the keyed events passed since the last apply
    // and the completion of a pass (a loop) or of the animation, in time order; false without any entry.
    bool apply(Skeleton& skeleton);

    void setListener(AnimationStateListener listener) { _listener = listener; }
    AnimationStateData* getData() const { return _data; }
    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

private:
    struct Queued
    {
        EventType type;
        TrackEntry* entry;
        Event* event;
    };

    void queue(EventType type, TrackEntry* entry, Event* event = nullptr)
    {
        _queue.push_back({type, entry, event});
    }
    // Ends the track's entry: interrupt (when `interrupted`), end and dispose are queued, the entry freed
    // after delivery.
    void retire(std::size_t trackIndex, bool interrupted);
    void drain();

    AnimationStateData* _data;
    std::vector<Owned<TrackEntry>> _tracks;
    std::vector<Owned<TrackEntry>> _retired;
    std::vector<Queued> _queue;
    Vector<Event*> _events;
    AnimationStateListener _listener = nullptr;
    float _timeScale = 1.0f;
    bool _draining = false;
};

} // namespace spine
