/*
 * Advances one playing state and writes the sampled pose into an armature's bones and slots. play
 * picks the animation data, borrows a pooled state and restores the setup pose; advanceTime then
 * adds scaled time, queues the events passed on the way and samples the timelines. Bones receive
 * offsets that they combine with their setup pose in their own update, while slots are set through
 * their setters. init has to supply the armature before play can succeed. Events are only queued
 * here, and the armature dispatches them at the end of its advance.
 */
#include "platform/dragonbones/Animation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/dragonbones/Armature.h"
#include "platform/dragonbones/Events.h"

namespace dragonBones
{

namespace
{
// The last key at or before `time` (the first when there is none), and how far towards the next one.
template <typename Key> std::size_t keyAt(const std::vector<Key>& keys, float time)
{
    // Needs a non-empty list sorted by time. Keys at 0, 0.5 and 1 with time 0.5 give index 1;
    // among keys with equal times the last one wins.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& key) { return t < key.time; });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin() - 1);
}

// From 0 to 1: a key at 0.5 and the next at 1.0 give 0.5 at time 0.75. A key without tween, the
// last key and a zero span give 0, so a positive result also proves that a next key exists.
template <typename Key> float progressOf(const std::vector<Key>& keys, std::size_t index, float time)
{
    const Key& key = keys[index];
    if (!key.tween || index + 1 >= keys.size())
        return 0.0f;
    const float span = keys[index + 1].time - key.time;
    return span > 0.0f ? std::clamp((time - key.time) / span, 0.0f, 1.0f) : 0.0f;
}

// Linear mix of one component, chosen by `value`: from 10 to 20 at progress 0.25 gives 12.5. The
// list must not be empty.
float sample(const std::vector<TweenKey>& keys, float time, int value)
{
    const std::size_t index = keyAt(keys, time);
    const float from = keys[index].values[value];
    const float progress = progressOf(keys, index, time);
    return progress > 0.0f ? from + (keys[index + 1].values[value] - from) * progress : from;
}

// Multipliers mix as floats and offsets round to the nearest integer: 0 to 255 halfway gives 128.
ColorTransform sampleColor(const std::vector<ColorKey>& keys, float time)
{
    const std::size_t index = keyAt(keys, time);
    const ColorTransform& from = keys[index].color;
    const float p = progressOf(keys, index, time);
    if (p <= 0.0f)
        return from;
    const ColorTransform& to = keys[index + 1].color;
    auto mix = [p](float a, float b) { return a + (b - a) * p; };
    auto mixInt = [p](int a, int b)
    { return static_cast<int>(std::lround(static_cast<float>(a) + static_cast<float>(b - a) * p)); };
    return {mix(from.alphaMultiplier, to.alphaMultiplier), mix(from.redMultiplier, to.redMultiplier),
            mix(from.greenMultiplier, to.greenMultiplier), mix(from.blueMultiplier, to.blueMultiplier),
            mixInt(from.alphaOffset, to.alphaOffset),      mixInt(from.redOffset, to.redOffset),
            mixInt(from.greenOffset, to.greenOffset),      mixInt(from.blueOffset, to.blueOffset)};
}
} // namespace

// ---- States -------------------------------------------------------------------------------------------

const std::string& AnimationState::getName() const
{
    // A static, because the method returns a reference that must outlive the call.
    static const std::string none;
    return _animationData != nullptr ? _animationData->name : none;
}

// An endless state never completes. A zero-length one completes as soon as it has started.
// Otherwise advanceTime caps _time at this same product, so a finished state stays finished.
bool AnimationState::isCompleted() const
{
    if (_animationData == nullptr || _playTimes == 0)
        return false;
    const float duration = _animationData->duration;
    if (duration <= 0.0f)
        return _started;
    return _time >= duration * static_cast<float>(_playTimes);
}

// Counts finished passes: 5 seconds into a 2 second animation gives 2. The cap keeps the
// conversion to unsigned in range when the animation plays forever.
unsigned AnimationState::getCurrentPlayTimes() const
{
    const float duration = _animationData != nullptr ? _animationData->duration : 0.0f;
    if (duration <= 0.0f)
        return isCompleted() ? _playTimes : 0;
    const double passes = std::floor(static_cast<double>(_time) / duration);
    const double cap = _playTimes > 0 ? static_cast<double>(_playTimes) : 4294967295.0;
    return static_cast<unsigned>(std::min(passes, cap));
}

float AnimationState::getCurrentTime() const
{
    const float duration = _animationData != nullptr ? _animationData->duration : 0.0f;
    if (duration <= 0.0f)
        return 0.0f;
    // At the end fmod would give 0 and snap the pose back to the first frame.
    if (isCompleted())
        return duration;
    return std::fmod(_time, duration);
}

// States are pooled and play sets just the data and the play count, so the other fields have to
// return to their starting values here.
void AnimationState::_onClear()
{
    timeScale = 1.0f;
    _animationData = nullptr;
    _playTimes = 1;
    _time = 0.0f;
    _playing = true;
    _started = false;
}

// ---- The armature's animation -------------------------------------------------------------------------

void Animation::init(Armature* armature)
{
    _armature = armature;
}

AnimationState* Animation::play(const std::string& animationName, int playTimes)
{
    ArmatureData* data = _armature != nullptr ? _armature->getArmatureData() : nullptr;
    if (data == nullptr)
        return nullptr;
    AnimationData* animation =
        animationName.empty() ? data->defaultAnimation : data->getAnimation(animationName);
    if (animation == nullptr)
        return nullptr;
    // Released only after the lookup has succeeded. A state pointer kept from an earlier play must
    // not be used after this.
    if (_state != nullptr)
        _state->returnToPool();
    _state = BaseObject::borrowObject<AnimationState>();
    _state->_animationData = animation;
    _state->_playTimes = playTimes < 0 ? animation->playTimes : static_cast<unsigned>(playTimes);
    // Bones and slots without a timeline in the new animation would otherwise keep the previous
    // animation's pose.
    resetPose();
    return _state;
}

void Animation::stop(const std::string& animationName)
{
    if (_state != nullptr && (animationName.empty() || animationName == _state->getName()))
        _state->stop();
}

bool Animation::isPlaying() const
{
    return _state != nullptr && _state->isPlaying();
}

bool Animation::isCompleted() const
{
    return _state != nullptr && _state->isCompleted();
}

bool Animation::hasAnimation(const std::string& animationName) const
{
    return _armature != nullptr && _armature->getArmatureData()->getAnimation(animationName) != nullptr;
}

const std::vector<std::string>& Animation::getAnimationNames() const
{
    return _armature->getArmatureData()->animationNames;
}

const std::string& Animation::getLastAnimationName() const
{
    static const std::string none;
    return _state != nullptr ? _state->getName() : none;
}

void Animation::resetPose()
{
    for (Bone* bone : _armature->getBones())
        bone->animationPose = {};
    for (Slot* slot : _armature->getSlots())
    {
        slot->setDisplayIndex(slot->getSlotData()->displayIndex);
        slot->setColor(slot->getSlotData()->color);
    }
}

// The range excludes `from` and includes `to`, so a key at 0.2 fires once over the steps 0.1 to
// 0.2 and 0.2 to 0.3. includeFrom is for the start of a pass, where a key at 0 would otherwise be
// missed.
void Animation::queueFrameEvents(float from, float to, bool includeFrom)
{
    // `from` and `to` lie in one pass (seconds into it).
    for (const FrameEventKey& key : _state->_animationData->frameEvents)
    {
        if ((key.time > from || (includeFrom && key.time == from)) && key.time <= to)
            _armature->queueEvent(EventObject::FRAME_EVENT, key.name, key.time, _state);
    }
}

void Animation::advanceTime(float passedTime)
{
    if (_state == nullptr)
        return;
    AnimationState& state = *_state;
    // Read before the flag is set. It lets a zero-length animation, which counts as completed once
    // started, run its one step, and lets frame events at time 0 fire.
    const bool first = !state._started;
    if (first)
    {
        state._started = true;
        _armature->queueEvent(EventObject::START, "", 0.0f, _state);
    }
    // Stopped or done: the pose holds (and may be changed by hand).
    if (!state._playing || (state.isCompleted() && !first))
        return;
    const float duration = state._animationData->duration;
    float step = passedTime * timeScale * state.timeScale;
    if (!(step > 0.0f))
        step = 0.0f; // negative or NaN
    const float previous = state._time;
    // With no length there are no passes to count: the first advance queues the events at 0 and,
    // unless endless, COMPLETE without LOOP_COMPLETE.
    if (duration <= 0.0f)
    {
        state._time = previous + step;
        if (first)
            queueFrameEvents(0.0f, 0.0f, true);
        if (first && state._playTimes > 0)
            _armature->queueEvent(EventObject::COMPLETE, "", 0.0f, _state);
        apply(0.0f);
        return;
    }

    const float end = state._playTimes > 0 ? duration * static_cast<float>(state._playTimes) : FLT_MAX;
    const float next = std::min(previous + step, end);
    state._time = next;
    // True only on the step that reaches the end, so COMPLETE is queued once.
    const bool completed = next >= end && (previous < end || first);
    // Passes count from 0. With duration 2, three plays, previous 3.5 and a step of 5, next is
    // capped at 6, fromPass is 1 and toPass is 2. Events come from 1.5 to 2, then LOOP_COMPLETE,
    // then 0 to 2, then LOOP_COMPLETE and COMPLETE.
    const double fromPass = std::floor(static_cast<double>(previous) / duration);
    // A completed state ends its last pass at the duration instead of starting another.
    const double toPass = completed ? static_cast<double>(state._playTimes) - 1.0
                                    : std::floor(static_cast<double>(next) / duration);
    const auto into = [&](float time, double pass)
    { return static_cast<float>(static_cast<double>(time) - pass * duration); };

    if (step > 0.0f || first)
    {
        // A step that lands exactly on the end of a pass other than the last already counts as the
        // next pass, so it takes the other branch and fires the keys at 0; the following step does
        // not repeat them.
        if (toPass <= fromPass)
        {
            queueFrameEvents(into(previous, fromPass), into(next, fromPass), first);
        }
        else
        {
            // The rest of the pass under way, its end, then the last pass up to now (passes between are
            // skipped).
            queueFrameEvents(into(previous, fromPass), duration, first);
            _armature->queueEvent(EventObject::LOOP_COMPLETE, "", duration, _state);
            queueFrameEvents(0.0f, into(next, toPass), true);
        }
        if (completed)
        {
            _armature->queueEvent(EventObject::LOOP_COMPLETE, "", duration, _state);
            _armature->queueEvent(EventObject::COMPLETE, "", duration, _state);
        }
    }
    apply(state.getCurrentTime());
}

// Writes just the channels that have keys; the others keep their value from resetPose or from a
// change made by hand.
void Animation::apply(float time)
{
    const AnimationData& data = *_state->_animationData;
    const auto& bones = _armature->getBones();
    for (const BoneTimelineData& timeline : data.boneTimelines)
    {
        const auto index = static_cast<std::size_t>(timeline.bone->index);
        if (index >= bones.size())
            continue;
        Transform& pose = bones[index]->animationPose;
        if (!timeline.translate.empty())
        {
            pose.x = sample(timeline.translate, time, 0);
            pose.y = sample(timeline.translate, time, 1);
        }
        if (!timeline.rotate.empty())
            pose.rotation = sample(timeline.rotate, time, 0);
        if (!timeline.scale.empty())
        {
            pose.scaleX = sample(timeline.scale, time, 0);
            pose.scaleY = sample(timeline.scale, time, 1);
        }
    }
    const auto& slots = _armature->getSlots();
    for (const SlotTimelineData& timeline : data.slotTimelines)
    {
        // Slots are built in data order; a host that refused one shifts the rest.
        const auto index = static_cast<std::size_t>(timeline.slot->zOrder);
        // The position is only a first guess, confirmed by comparing the data pointer; a mismatch
        // falls back to a search of the slots.
        Slot* found =
            index < slots.size() && slots[index]->getSlotData() == timeline.slot ? slots[index] : nullptr;
        for (std::size_t i = 0; found == nullptr && i < slots.size(); ++i)
            found = slots[i]->getSlotData() == timeline.slot ? slots[i] : nullptr;
        if (found == nullptr)
            continue;
        Slot& slot = *found;
        // Display indices step from key to key and are not mixed.
        if (!timeline.display.empty())
            slot.setDisplayIndex(timeline.display[keyAt(timeline.display, time)].displayIndex);
        if (!timeline.color.empty())
            slot.setColor(sampleColor(timeline.color, time));
    }
}

// The state is owned here and goes back to the pool. The armature is only forgotten, because it
// owns this animation.
void Animation::_onClear()
{
    if (_state != nullptr)
        _state->returnToPool();
    _state = nullptr;
    _armature = nullptr;
    timeScale = 1.0f;
}

} // namespace dragonBones
