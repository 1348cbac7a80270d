/*
 * Stores keyed values over time and poses a skeleton from them. Each timeline keeps its keys in
 * one flat float array, the time first and the values after it, with a curve per key. An apply
 * looks up the key in force, reads or interpolates its values and combines them with the setup
 * pose, so the result does not build on the previous frame. Event timelines instead append to a
 * list the events passed between two times. Animation::apply wraps looping times first, then runs
 * its timelines in order with the same times.
 */
#include "platform/spine/Animation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace spine
{

// ---- Keys -------------------------------------------------------------------------------------------------

Timeline::Timeline(std::size_t frameCount, std::size_t entries)
    : _frames(frameCount * entries, 0.0f), _curves(frameCount, CurveType::Linear), _entries(entries)
{
}

// Out-of-range frames are ignored. With one entry per key the copy loop does not run, so values
// may then be null.
void Timeline::setKey(std::size_t frame, float time, const float* values, CurveType curve)
{
    if (frame >= _curves.size())
        return;
    float* key = _frames.data() + frame * _entries;
    key[0] = time;
    for (std::size_t i = 1; i < _entries; ++i)
        key[i] = values[i - 1];
    _curves[frame] = curve;
}

long Timeline::keyAt(float time) const
{
    const std::size_t count = _curves.size();
    // Written as a negated comparison so that a NaN time also counts as before the first key.
    if (count == 0 || !(time >= _frames[0]))
        return -1;
    // Keys are few: a forward walk.
    std::size_t key = 0;
    // Relies on times set in ascending order. Of several keys at the same time the last one wins.
    while (key + 1 < count && _frames[(key + 1) * _entries] <= time)
        ++key;
    return static_cast<long>(key);
}

// The key must come from keyAt and not be -1, which callers handle themselves. For example, linear
// keys of 10 at time 1 and 30 at time 3 give, at time 1.5, a span of 2, t of 0.25 and a value of
// 15.
float Timeline::valueAt(long key, float time, std::size_t index) const
{
    const std::size_t k = static_cast<std::size_t>(key);
    const float* from = _frames.data() + k * _entries;
    // The last key has no successor to blend towards, so its value holds for any later time.
    if (k + 1 >= _curves.size() || _curves[k] == CurveType::Stepped)
        return from[1 + index];
    const float* to = from + _entries;
    const float span = to[0] - from[0];
    // Two keys at the same time have a zero span; the check avoids a division by zero.
    const float t = span > 0.0f ? (time - from[0]) / span : 0.0f;
    return from[1 + index] + (to[1 + index] - from[1 + index]) * t;
}

// ---- Bones ------------------------------------------------------------------------------------------------

void RotateTimeline::setFrame(std::size_t frame, float time, float degrees, CurveType curve)
{
    setKey(frame, time, &degrees, curve);
}

void RotateTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*)
{
    Bone& bone = *skeleton.getBones()[static_cast<std::size_t>(_boneIndex)];
    const long key = keyAt(time);
    // Starts from the setup rotation rather than the bone's current one, so repeated applies do
    // not accumulate.
    bone.rotation = bone.getData().rotation + (key < 0 ? 0.0f : valueAt(key, time, 0));
}

void TranslateTimeline::setFrame(std::size_t frame, float time, float x, float y, CurveType curve)
{
    const float values[2] = {x, y};
    setKey(frame, time, values, curve);
}

void TranslateTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*)
{
    Bone& bone = *skeleton.getBones()[static_cast<std::size_t>(_boneIndex)];
    const long key = keyAt(time);
    bone.x = bone.getData().x + (key < 0 ? 0.0f : valueAt(key, time, 0));
    bone.y = bone.getData().y + (key < 0 ? 0.0f : valueAt(key, time, 1));
}

void ScaleTimeline::setFrame(std::size_t frame, float time, float x, float y, CurveType curve)
{
    const float values[2] = {x, y};
    setKey(frame, time, values, curve);
}

void ScaleTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*)
{
    Bone& bone = *skeleton.getBones()[static_cast<std::size_t>(_boneIndex)];
    const long key = keyAt(time);
    // Before the first key the neutral factor is 1, not 0, which keeps the setup scale. A setup
    // scale of 2 with a keyed 1.5 gives 3.
    bone.scaleX = bone.getData().scaleX * (key < 0 ? 1.0f : valueAt(key, time, 0));
    bone.scaleY = bone.getData().scaleY * (key < 0 ? 1.0f : valueAt(key, time, 1));
}

// ---- Slots ------------------------------------------------------------------------------------------------

void RGBATimeline::setFrame(std::size_t frame, float time, const Color& color, CurveType curve)
{
    const float values[4] = {color.r, color.g, color.b, color.a};
    setKey(frame, time, values, curve);
}

void RGBATimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*)
{
    Slot& slot = *skeleton.getSlots()[static_cast<std::size_t>(_slotIndex)];
    const long key = keyAt(time);
    if (key < 0)
    {
        slot.getColor() = slot.getData().getColor();
        return;
    }
    // Keyed colours replace the slot's colour outright; the setup colour matters only before the
    // first key.
    slot.getColor().set(valueAt(key, time, 0), valueAt(key, time, 1), valueAt(key, time, 2),
                        valueAt(key, time, 3));
}

AttachmentTimeline::AttachmentTimeline(std::size_t frameCount, int slotIndex)
    : Timeline(frameCount, 1), _slotIndex(slotIndex), _names(frameCount)
{
}

void AttachmentTimeline::setFrame(std::size_t frame, float time, const String& attachmentName)
{
    if (frame >= _names.size())
        return;
    // Names cannot be blended, so the key holds only its time and the name sits in _names under
    // the same index.
    setKey(frame, time, nullptr, CurveType::Stepped);
    _names[frame] = attachmentName;
}

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*)
{
    Slot& slot = *skeleton.getSlots()[static_cast<std::size_t>(_slotIndex)];
    const long key = keyAt(time);
    const String& name = key < 0 ? slot.getData().getAttachmentName() : _names[static_cast<std::size_t>(key)];
    slot.setAttachment(skeleton.getAttachment(static_cast<std::size_t>(_slotIndex), name));
}

// ---- Events -----------------------------------------------------------------------------------------------

EventTimeline::EventTimeline(std::size_t frameCount) : Timeline(frameCount, 1), _events(frameCount) {}

void EventTimeline::setFrame(std::size_t frame, Owned<Event> event)
{
    if (frame >= _events.size() || !event)
        return;
    // The key's time is taken from the event itself, which keeps the two in step.
    setKey(frame, event->getTime(), nullptr, CurveType::Stepped);
    _events[frame] = std::move(event);
}

void EventTimeline::apply(Skeleton& skeleton, float lastTime, float time, Vector<Event*>* events)
{
    if (events == nullptr || _events.empty())
        return;
    // Time ran backwards, so the rest of the earlier pass fires first. Starting again from -1 lets
    // a key at time 0 pass the strict comparison below.
    if (lastTime > time)
    {
        apply(skeleton, lastTime, FLT_MAX, events);
        lastTime = -1.0f;
    }
    for (std::size_t i = 0; i < _events.size(); ++i)
    {
        const float keyTime = _frames[i];
        // Open at the start and closed at the end, so consecutive applies that share a boundary
        // fire a key there once. The list receives plain pointers; the timeline keeps ownership.
        if (keyTime > lastTime && keyTime <= time && _events[i])
            events->add(_events[i].get());
    }
}

// ---- Animations -------------------------------------------------------------------------------------------

Animation::Animation(const String& name, std::vector<Owned<Timeline>> timelines, float duration)
    : _name(name), _timelines(std::move(timelines)), _duration(duration)
{
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, Vector<Event*>* events,
                      std::size_t* eventsBeforeWrap) const
{
    bool wrappedPass = false;
    if (loop && _duration > 0.0f)
    {
        // Before the first apply (lastTime -1) the pass so far counts from 0.
        const bool wrapped = std::floor(time / _duration) > std::floor(std::max(lastTime, 0.0f) / _duration);
        // With a duration of 2, going from 1.5 to 2.5 crosses from pass 0 to pass 1: time becomes
        // 0.5 and lastTime stays 1.5. Events after 1.5 fire first, then those from the start up to
        // 0.5.
        time = std::fmod(time, _duration);
        if (lastTime > 0.0f)
            lastTime = std::fmod(lastTime, _duration);
        if (wrapped && events != nullptr)
        {
            // Into a new pass: the events keyed after lastTime in the old one, then this one's from its
            // start (wrapped times alone cannot tell a whole pass from none).
            for (const auto& timeline : _timelines)
            {
                // Only event timelines run for the old pass; posing timelines depend on the final
                // time alone and run once below.
                if (auto* keyed = dynamic_cast<EventTimeline*>(timeline.get()))
                    keyed->apply(skeleton, lastTime, FLT_MAX, events);
            }
            lastTime = -1.0f;
            wrappedPass = true;
            // Taken before the new pass adds its events, so the count marks the index where they
            // begin.
            if (eventsBeforeWrap != nullptr)
                *eventsBeforeWrap = events->size();
        }
    }
    for (const auto& timeline : _timelines)
        timeline->apply(skeleton, lastTime, time, events);
    if (eventsBeforeWrap != nullptr && !wrappedPass)
        *eventsBeforeWrap = events != nullptr ? events->size() : 0;
}

} // namespace spine
