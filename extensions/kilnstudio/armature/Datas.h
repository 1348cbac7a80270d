#pragma once

// The records armature configuration files decode into: armatures (bones with their displays),
// animations (movements made of one key-frame track per bone) and texture regions (pivots and collision
// contours). Records are passive reference-counted values; containers hold them through RefPtr, so a
// container is the only owner once a decoder has handed a record over. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tsl/robin_map.h>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "engine/renderer/RenderTypes.h"

namespace kilnstudio
{

// A name-to-record map that keeps its records in first-insertion order (so bones are built and drawn in
// file order). Storing under a name already present replaces that record in place and releases the old
// one; lookups of absent names give null.
template <typename T> class RetainingMap
{
public:
    using Entry = std::pair<std::string, kiln::RefPtr<T>>;

    void insert(std::string_view name, T* record)
    {
        if (auto found = _index.find(std::string(name)); found != _index.end())
        {
            _entries[found->second].second.reset(record);
            return;
        }
        _index.emplace(std::string(name), _entries.size());
        _entries.emplace_back(std::string(name), kiln::RefPtr<T>(record));
    }
    // Borrowed; null when absent.
    T* find(std::string_view name) const
    {
        const auto found = _index.find(std::string(name));
        return found == _index.end() ? nullptr : _entries[found->second].second.get();
    }
    // False when nothing is stored under the name.
    bool erase(std::string_view name)
    {
        const auto found = _index.find(std::string(name));
        if (found == _index.end())
            return false;
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(found->second));
        _index.clear();
        for (std::size_t i = 0; i < _entries.size(); ++i)
            _index.emplace(_entries[i].first, i);
        return true;
    }
    void clear()
    {
        _entries.clear();
        _index.clear();
    }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    typename std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
    tsl::robin_map<std::string, std::size_t> _index;
};

// ---- Transforms -----------------------------------------------------------------------------------------

// A 2D pose with an optional colour: bone setup poses, skin poses and key frames. Skews are in radians.
// The colour components are plain integers, since the difference of two records may be negative.
class BaseData : public kiln::Ref
{
public:
    BaseData() = default;
    ~BaseData() override = default;

    // Every field of the other record.
    virtual void copy(const BaseData* other);
    // to - from into this record (tween deltas); with limitRotation the skew deltas are brought into
    // [-pi, pi] by one turn, then the target's extra turns are added. zOrder and tweenRotation stay.
    virtual void subtract(const BaseData* from, const BaseData* to, bool limitRotation);
    // The four colour bytes; hasColor is not touched.
    virtual void setColor(const kiln::Color4B& color);
    virtual kiln::Color4B getColor() const;

    float x = 0.0f;
    float y = 0.0f;
    std::int32_t zOrder = 0;
    float skewX = 0.0f;
    float skewY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float tweenRotation = 0.0f;
    bool hasColor = false;
    std::int32_t a = 255;
    std::int32_t r = 255;
    std::int32_t g = 255;
    std::int32_t b = 255;
};

// ---- Displays -------------------------------------------------------------------------------------------

// What a display description shows; stored as a plain int32, since a file may give any value.
namespace DisplayType
{
enum : std::int32_t
{
    Sprite = 0,
    Armature = 1,
    Particle = 2,
    Unset = 3,
};
} // namespace DisplayType

// What a bone can show: a sprite frame, another armature or a particle system, by name.
class DisplayData : public kiln::Ref
{
public:
    DisplayData() = default;
    ~DisplayData() override = default;

    // The name and the type.
    virtual void copy(const DisplayData* other);

    std::int32_t displayType = DisplayType::Unset;
    std::string displayName;
};

class SpriteDisplayData : public DisplayData
{
public:
    SpriteDisplayData() { displayType = DisplayType::Sprite; }
    // The base fields, and the skin pose when the other description is a sprite display too.
    void copy(const DisplayData* other) override;

    // The sprite's pose relative to its bone.
    BaseData skinData;
};

class ArmatureDisplayData : public DisplayData
{
public:
    ArmatureDisplayData() { displayType = DisplayType::Armature; }
};

class ParticleDisplayData : public DisplayData
{
public:
    ParticleDisplayData() { displayType = DisplayType::Particle; }
};

// ---- Armatures ------------------------------------------------------------------------------------------

// A bone's setup pose (the inherited fields), its parent's name and its displays in file order.
class BoneData : public BaseData
{
public:
    virtual bool init() { return true; }
    void addDisplayData(DisplayData* display) { displays.emplace_back(display); }
    // Null when the index lies outside the list.
    DisplayData* getDisplayData(int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < displays.size() ? displays[index].get()
                                                                               : nullptr;
    }

    std::string name;
    std::string parentName;
    std::vector<kiln::RefPtr<DisplayData>> displays;
};

class ArmatureData : public kiln::Ref
{
public:
    bool init() { return true; }
    // Stored under the bone's name, replacing (and releasing) a bone already there.
    void addBoneData(BoneData* bone) { bones.insert(bone->name, bone); }
    BoneData* getBoneData(std::string_view boneName) const { return bones.find(boneName); }

    std::string name;
    RetainingMap<BoneData> bones;
    float dataVersion = 0.1f;
};

// ---- Animations -----------------------------------------------------------------------------------------

// One key frame of a bone's track: the bone's pose (relative to its setup pose from data version 0.3)
// and what happens when the frame is reached.
class FrameData : public BaseData
{
public:
    FrameData() = default;
    ~FrameData() override = default;

    // The base fields; from another frame also the display index, duration, easing (parameters
    // copied into a buffer of this frame's own), tween flag and blend function. The frame index and the
    // four names stay this frame's.
    void copy(const BaseData* other) override;

    std::int32_t frameIndex = 0;
    std::int32_t duration = 1;
    std::int32_t easingType = 0;
    std::int32_t easingParamCount = 0;
    // easingParamCount floats; empty without custom easing.
    std::vector<float> easingParams;
    bool tweenEnabled = true;
    std::int32_t displayIndex = 0;
    kiln::BlendFunc blendFunc{kiln::backend::BlendFactor::ONE,
                              kiln::backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    std::string eventName;
    std::string movementName;
    std::string soundName;
    std::string soundEffectName;

    // The easing parameters, or null without any.
    const float* getEasingParams() const { return easingParams.empty() ? nullptr : easingParams.data(); }
};

// One bone's track in one movement.
class MovementBoneData : public kiln::Ref
{
public:
    virtual bool init() { return true; }
    void addFrameData(FrameData* frame) { frames.emplace_back(frame); }
    // Null when the index lies outside the track.
    FrameData* getFrameData(int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < frames.size() ? frames[index].get() : nullptr;
    }

    float delay = 0.0f;
    float scale = 1.0f;
    float duration = 0.0f;
    std::string name;
    std::vector<kiln::RefPtr<FrameData>> frames;
};

// A named clip: one track per bone name.
class MovementData : public kiln::Ref
{
public:
    void addMovementBoneData(MovementBoneData* track) { boneMovements.insert(track->name, track); }
    MovementBoneData* getMovementBoneData(std::string_view boneName) const
    {
        return boneMovements.find(boneName);
    }

    std::string name;
    std::int32_t duration = 0;
    float scale = 1.0f;
    std::int32_t transitionDuration = 0;
    std::int32_t tweenDuration = 0;
    bool loop = true;
    std::int32_t easingType = 0;
    RetainingMap<MovementBoneData> boneMovements;
};

// The movements of one armature, by name; movementNames lists every name added, in call order.
class AnimationData : public kiln::Ref
{
public:
    void addMovement(MovementData* movement)
    {
        movements.insert(movement->name, movement);
        movementNames.push_back(movement->name);
    }
    MovementData* getMovement(std::string_view movementName) const { return movements.find(movementName); }
    std::size_t getMovementCount() const { return movements.size(); }

    std::string name;
    RetainingMap<MovementData> movements;
    std::vector<std::string> movementNames;
};

// ---- Textures -------------------------------------------------------------------------------------------

// One closed collision polygon.
class ContourData : public kiln::Ref
{
public:
    virtual bool init() { return true; }
    virtual void addVertex(const kiln::Vec2& vertex) { vertices.push_back(vertex); }

    std::vector<kiln::Vec2> vertices;
};

// A texture region: its size, its pivot as fractions (y from the bottom) and its contours.
class TextureData : public kiln::Ref
{
public:
    virtual bool init() { return true; }
    void addContourData(ContourData* contour) { contours.emplace_back(contour); }

    float height = 0.0f;
    float width = 0.0f;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    std::string name;
    std::vector<kiln::RefPtr<ContourData>> contours;
};

// A new record with one reference that the handle owns (the decoders' form of `new` then `init`).
template <typename T> kiln::RefPtr<T> makeRecord()
{
    return kiln::RefPtr<T>::adopt(new T());
}

} // namespace kilnstudio
