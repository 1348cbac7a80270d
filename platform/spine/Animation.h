#pragma once

// Animations: timelines of keyed values for bones (rotation, translation, scale), slots (colour,
// attachment) and events. Keys are interpolated linearly, or held until the next key (stepped). Before
// its first key a timeline leaves the setup pose.

#include <vector>

#include "platform/spine/Skeleton.h"

namespace spine
{

enum class CurveType : unsigned char
{
    Linear = 0,
    Stepped = 1,
};

class Timeline : public SpineObject
{
public:
    // `entries` floats per key: its time, then its values.
    Timeline(std::size_t frameCount, std::size_t entries);

    // Poses the skeleton at `time`; an event timeline adds the events keyed in (lastTime, time].
    virtual void apply(Skeleton& skeleton, float lastTime, float time, Vector<Event*>* events) = 0;

    std::size_t getFrameCount() const { return _curves.size(); }
    float getDuration() const { return _frames.empty() ? 0.0f : _frames[_frames.size() - _entries]; }

protected:
    void setKey(std::size_t frame, float time, const float* values, CurveType curve);
    // The last key at or before `time`, or -1 before the first.
    long keyAt(float time) const;
    // Value `index` (0 for the first value) interpolated at `time` from key `key`.
    float valueAt(long key, float time, std::size_t index) const;

    std::vector<float> _frames;
    std::vector<CurveType> _curves;
    std::size_t _entries;
};

class RotateTimeline : public Timeline
{
public:
    RotateTimeline(std::size_t frameCount, int boneIndex) : Timeline(frameCount, 2), _boneIndex(boneIndex) {}
    // Degrees added to the setup rotation.
    void setFrame(std::size_t frame, float time, float degrees, CurveType curve = CurveType::Linear);
    void apply(Skeleton& skeleton, float lastTime, float time, Vector<Event*>* events) override;
    int getBoneIndex() const { return _boneIndex; }

private:
    int _boneIndex;
};

class TranslateTimeline : public Timeline
{
public:
    TranslateTimeline(std::size_t frameCount, int boneIndex) : Timeline(frameCount, 3), _boneIndex(boneIndex)
    {
    }
    // Added to the setup position.
    void setFrame(std::size_t frame, float time, float x, float y, CurveType curve = CurveType::Linear);
    void apply(Skeleton& skeleton, float lastTime, float time, Vector<Event*>* events) override;

private:
    int _boneIndex;
};

class ScaleTimeline : public Timeline
{
public:
    ScaleTimeline(std::size_t frameCount, int boneIndex) : Timeline(frameCount, 3), _boneIndex(boneIndex) {}
    // Multiplies the setup scale.
    void setFrame(std::size_t frame, float time, float x, float y, CurveType curve = CurveType::Linear);
    void apply(Skeleton& skeleton, float lastTime, float time, Vector<Event*>* events) override;

private:
    int _boneIndex;
};

class RGBATimeline : public Timeline
{
public:
    RGBATimeline(std::size_t frameCount, int slotIndex) : Timeline(frameCount, 5), _slotIndex(slotIndex) {}
    void setFrame(std::size_t frame, float time, const Color& color, CurveType curve = CurveType::Linear);
    void apply(Skeleton& skeleton, float lastTime, float time, Vector<Event*>* events) override;

private:
    int _slotIndex;
};

class AttachmentTimeline : public Timeline
{
public:
    AttachmentTimeline(std::size_t frameCount, int slotIndex);
    // "" shows nothing.
    void setFrame(std::size_t frame, float time, const String& attachmentName);
    void apply(Skeleton& skeleton, float lastTime, float time, Vector<Event*>* events) override;

private:
    int _slotIndex;
    std::vector<String> _names;
};

class EventTimeline : public Timeline
{
public:
    explicit EventTimeline(std::size_t frameCount);
    void setFrame(std::size_t frame, Owned<Event> event);
    // Fires the events keyed in (lastTime, time]; when time wrapped below lastTime (a loop), those after
    // lastTime first, then those from the start.
    void apply(Skeleton& skeleton, float lastTime, float time, Vector<Event*>* events) override;

private:
    std::vector<Owned<Event>> _events;
};

class Animation : public SpineObject
{
public:
    Animation(const String& name, std::vector<Owned<Timeline>> timelines, float duration);

    const String& getName() const { return _name; }
    float getDuration() const { return _duration; }
    const std::vector<Owned<Timeline>>& getTimelines() const { return _timelines; }

    // Times are wrapped into the animation when it loops; from `lastTime` in one pass to `time` in a later
    // one, the events keyed after `lastTime` fire, then those up to `time` (`eventsBeforeWrap`, when given,
    // receives how many events came from the earlier pass: all of them when none wrapped).
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop, Vector<Event*>* events,
               std::size_t* eventsBeforeWrap = nullptr) const;

private:
    String _name;
    std::vector<Owned<Timeline>> _timelines;
    float _duration;
};

} // namespace spine
