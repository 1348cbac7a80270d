#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/3d/Bundle3DData.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Quaternion.h"

namespace kiln
{

// Curve evaluation: 0 linear, 1 nearest key, 2 spherical (quaternion curves).
enum class EvaluateType : int
{
    INT_LINEAR = 0,
    INT_NEAR = 1,
    INT_QUAT_SLERP = 2,
};

// Keyframes of N floats each at key times that are fractions of the clip. A time before the first key or
// after the last gives that key; a time between keys that no interval holds (key times out of order)
// gives the nearest key, and equal key times give the earlier key's value.
template <int N> class AnimationCurve : public Ref
{
public:
    // Copies count times and count × N values. Autoreleased.
    [[nodiscard]] static AnimationCurve* create(const float* keyTimes, const float* values, int count)
    {
        auto* curve = new AnimationCurve();
        const auto n = static_cast<std::size_t>(count < 0 ? 0 : count);
        curve->_keyTimes.assign(keyTimes, keyTimes + n);
        curve->_values.assign(values, values + n * N);
        curve->autorelease();
        return curve;
    }

    void evaluate(float time, float* destination, EvaluateType type) const;

    int getCount() const { return static_cast<int>(_keyTimes.size()); }
    static constexpr int getComponentSize() { return N * 4; }
    float getKeyTime(int index) const { return _keyTimes[static_cast<std::size_t>(index)]; }
    const float* getValue(int index) const { return &_values[static_cast<std::size_t>(index) * N]; }

private:
    AnimationCurve() = default;

    std::vector<float> _values;
    std::vector<float> _keyTimes;
};

// The keyframe curves of one skeletal clip: per bone name a translation, a rotation and a scale curve
// (each may be absent). Immutable once loaded; loaded clips stay in the process-wide cache.
class Animation3D : public Ref
{
public:
    struct Curve
    {
        RefPtr<AnimationCurve<3>> translateCurve;
        RefPtr<AnimationCurve<4>> rotCurve;
        RefPtr<AnimationCurve<3>> scaleCurve;
    };

    // The cached clip of the file and name ("" for the file's first), or the clip loaded now; null when
    // the file or the clip cannot be loaded (nothing is cached then). Cached clips are borrowed;
    // a new one is autoreleased.
    [[nodiscard]] static Animation3D* create(const std::string& fileName,
                                             const std::string& animationName = "");

    [[nodiscard]] bool initWithFile(const std::string& fileName, const std::string& animationName);
    bool init(const AnimationData& data);

    Curve* getBoneCurveByName(const std::string& name) const;
    const std::unordered_map<std::string, std::unique_ptr<Curve>>& getBoneCurves() const
    {
        return _boneCurves;
    }
    float getDuration() const { return _duration; }

protected:
    Animation3D() = default;

    std::unordered_map<std::string, std::unique_ptr<Curve>> _boneCurves;
    float _duration = 0.0f;
};

// Every clip loaded by the process, by "full path#clip name"; entries are never removed.
class Animation3DCache
{
public:
    static Animation3DCache* getInstance();

    Animation3D* getAnimation(const std::string& key) const;
    // Holds the clip; a key already present keeps its clip.
    void addAnimation(const std::string& key, Animation3D* animation);

private:
    Animation3DCache() = default;

    std::unordered_map<std::string, RefPtr<Animation3D>> _animations;
};

} // namespace kiln
