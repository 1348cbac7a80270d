/*
 * Drives a skeleton from an animation state and passes the state's events on to callbacks. The
 * base class's setSkeletonData calls initialize, which builds the state over the skeleton's data
 * and registers this node with it; setAnimation then fills tracks, and update advances the state,
 * applies it and refreshes the world transforms. Events come back through animationStateCallback,
 * which finds the node through the state's renderer object and serves the node's listeners before
 * the entry's own.
 */
#include "extensions/spine/SkeletonAnimation.h"

#include "engine/base/Log.h"

namespace spine
{

namespace
{
constexpr const char* kSource = "extensions/spine/SkeletonAnimation";
} // namespace

void animationStateCallback(AnimationState* state, EventType type, TrackEntry* entry, Event* event)
{
    auto* node = static_cast<SkeletonAnimation*>(state->getRendererObject());
    if (node == nullptr)
        return;
    node->onAnimationStateEvent(entry, type, event);
    if (entry != nullptr && entry->getRendererObject() != nullptr)
        node->onTrackEntryEvent(entry, type, event);
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* skeletonData, bool ownsSkeletonData)
{
    auto node = kiln::RefPtr<SkeletonAnimation>::adopt(new SkeletonAnimation());
    node->setSkeletonData(skeletonData, ownsSkeletonData);
    node->autorelease();
    return node.release();
}

// Without the explicit resets the members would go in reverse order of declaration, _stateData
// before the _state that refers to it.
SkeletonAnimation::~SkeletonAnimation()
{
    // The state first: it refers to its data.
    _state.reset();
    _stateData.reset();
}

void SkeletonAnimation::initialize()
{
    SkeletonRenderer::initialize();
    _ownsAnimationStateData = true;
    _updateOnlyIfVisible = false;
    // On a repeated call the old state has to go before the assignment below frees the state data
    // it refers to.
    _state.reset();
    _stateData = makeOwned<AnimationStateData>(kSource, __LINE__, getSkeleton()->getData());
    _state = makeOwned<AnimationState>(kSource, __LINE__, _stateData.get());
    _state->setRendererObject(this);
    _state->setListener(animationStateCallback);
    _firstDraw = true;
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop)
{
    Animation* animation = getSkeleton()->getData()->findAnimation(String(name));
    // A negative track is refused here because the cast to std::size_t would turn it into a huge
    // index; it is logged with the same message.
    if (animation == nullptr || trackIndex < 0)
    {
        kiln::log(kiln::LogLevel::warning, "Spine: Animation not found: {}", name);
        return nullptr;
    }
    return _state->setAnimation(static_cast<std::size_t>(trackIndex), animation, loop);
}

void SkeletonAnimation::update(float delta)
{
    if (_updateOnlyIfVisible && !isVisible())
        return;
    SkeletonRenderer::update(delta);
    // The base update gets the unscaled delta; only the state is slowed or sped up, so 0.02 s at a
    // time scale of 0.5 advances it by 0.01 s.
    const float scaled = delta * getTimeScale();
    if (_preUpdateListener)
        _preUpdateListener(this);
    _state->update(scaled);
    // The state writes local bone poses, so the world transforms must be updated after it. The
    // post listener therefore sees this frame's transforms, the pre listener still the previous
    // ones.
    _state->apply(*getSkeleton());
    getSkeleton()->updateWorldTransform();
    if (_postUpdateListener)
        _postUpdateListener(this);
}

void SkeletonAnimation::draw(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags)
{
    if (_firstDraw)
    {
        // An animation set before the first frame would otherwise first show in the setup pose.
        // This update runs the pre and post listeners too.
        _firstDraw = false;
        update(0.0f);
    }
    SkeletonRenderer::draw(renderer, transform, flags);
}

void SkeletonAnimation::onAnimationStateEvent(TrackEntry* entry, EventType type, Event* event)
{
    switch (type)
    {
    case EventType_Start:
        if (_startListener)
            _startListener(entry);
        break;
    case EventType_Interrupt:
        if (_interruptListener)
            _interruptListener(entry);
        break;
    case EventType_End:
        if (_endListener)
            _endListener(entry);
        break;
    case EventType_Complete:
        if (_completeListener)
            _completeListener(entry);
        break;
    case EventType_Dispose:
        if (_disposeListener)
            _disposeListener(entry);
        break;
    case EventType_Event:
        if (_eventListener)
            _eventListener(entry, event);
        break;
    }
}

void SkeletonAnimation::onTrackEntryEvent(TrackEntry* entry, EventType type, Event* event)
{
    const auto* listeners =
        entry != nullptr ? static_cast<const TrackEntryListeners*>(entry->getRendererObject()) : nullptr;
    // Checked again for callers that reach this public method without going through
    // animationStateCallback.
    if (listeners == nullptr)
        return;
    switch (type)
    {
    case EventType_Start:
        if (listeners->startListener)
            listeners->startListener(entry);
        break;
    case EventType_Interrupt:
        if (listeners->interruptListener)
            listeners->interruptListener(entry);
        break;
    case EventType_End:
        if (listeners->endListener)
            listeners->endListener(entry);
        break;
    case EventType_Dispose:
        if (listeners->disposeListener)
            listeners->disposeListener(entry);
        break;
    case EventType_Complete:
        if (listeners->completeListener)
            listeners->completeListener(entry);
        break;
    case EventType_Event:
        if (listeners->eventListener)
            listeners->eventListener(entry, event);
        break;
    }
}

} // namespace spine
