#pragma once

// A skeleton node that plays animations: an animation state advanced every frame by the frame time times
// the node's time scale, applied to the skeleton before its world transforms are updated, with the state's
// events forwarded to optional callbacks. Main thread only.

#include <functional>
#include <string>

#include "extensions/spine/SkeletonRenderer.h"

namespace spine
{

class SkeletonAnimation;

using StartListener = std::function<void(TrackEntry*)>;
using InterruptListener = std::function<void(TrackEntry*)>;
using EndListener = std::function<void(TrackEntry*)>;
using DisposeListener = std::function<void(TrackEntry*)>;
using CompleteListener = std::function<void(TrackEntry*)>;
using EventListener = std::function<void(TrackEntry*, Event*)>;
using UpdateWorldTransformsListener = std::function<void(SkeletonAnimation*)>;

// The six callbacks a track entry may carry as its renderer object (see onTrackEntryEvent).
struct TrackEntryListeners
{
    StartListener startListener;
    InterruptListener interruptListener;
    EndListener endListener;
    DisposeListener disposeListener;
    CompleteListener completeListener;
    EventListener eventListener;
};

// The state's listener: hands every event to the node that is the state's renderer object, then, when
// the entry carries a TrackEntryListeners record as its renderer object, to the node's onTrackEntryEvent.
// The record belongs to whoever set it; it must outlive the entry's dispose event.
void animationStateCallback(AnimationState* state, EventType type, TrackEntry* entry, Event* event);

class SkeletonAnimation : public SkeletonRenderer
{
public:
    // Autoreleased. The layouts pass false: the data stays with its cache.
    [[nodiscard]] static SkeletonAnimation* createWithData(SkeletonData* skeletonData,
                                                           bool ownsSkeletonData = false);

    // The renderer's initialisation, then a new animation state over the skeleton's data with this node
    // as its renderer object and listener target.
    void initialize() override;

    // The entry now on the track; null (logged "Spine: Animation not found: <name>") for a name the data
    // lacks, the track keeping what it had.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    AnimationState* getState() const { return _state.get(); }

    void setStartListener(StartListener listener) { _startListener = std::move(listener); }
    void setInterruptListener(InterruptListener listener) { _interruptListener = std::move(listener); }
    void setEndListener(EndListener listener) { _endListener = std::move(listener); }
    void setDisposeListener(DisposeListener listener) { _disposeListener = std::move(listener); }
    void setCompleteListener(CompleteListener listener) { _completeListener = std::move(listener); }
    void setEventListener(EventListener listener) { _eventListener = std::move(listener); }
    void setPreUpdateWorldTransformsListener(UpdateWorldTransformsListener listener)
    {
        _preUpdateListener = std::move(listener);
    }
    void setPostUpdateWorldTransformsListener(UpdateWorldTransformsListener listener)
    {
        _postUpdateListener = std::move(listener);
    }
    // Off: an invisible node still advances.
    void setUpdateOnlyIfVisible(bool value) { _updateOnlyIfVisible = value; }

    // The state advances by delta x the time scale, poses the skeleton and updates its world transforms.
    void update(float delta) override;
    // The first draw poses the skeleton first (an update of 0 seconds).
    void draw(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags) override;
    using SkeletonRenderer::draw;

    // The callback of the event's type, when set.
    virtual void onAnimationStateEvent(TrackEntry* entry, EventType type, Event* event);
    // The callback of the type from the entry's TrackEntryListeners record (its renderer object), if any.
    virtual void onTrackEntryEvent(TrackEntry* entry, EventType type, Event* event);

protected:
    SkeletonAnimation() = default;
    ~SkeletonAnimation() override;

private:
    Owned<AnimationState> _state;
    bool _ownsAnimationStateData = false;
    Owned<AnimationStateData> _stateData;
    bool _updateOnlyIfVisible = false;
    bool _firstDraw = true;
    StartListener _startListener;
    InterruptListener _interruptListener;
    EndListener _endListener;
    DisposeListener _disposeListener;
    CompleteListener _completeListener;
    EventListener _eventListener;
    UpdateWorldTransformsListener _preUpdateListener;
    UpdateWorldTransformsListener _postUpdateListener;
};

} // namespace spine
