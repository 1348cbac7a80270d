/*
 * Samples keyframe curves, builds them from loaded clip data and keeps the finished clips for the
 * life of the process. A request first looks in the cache; on a miss the bundle is read, the
 * curves are built and the clip enters the cache. create and initWithFile each form the cache key
 * from the full path and the clip name, so a change to one must be made in the other.
 */
#include "engine/3d/Animation3D.h"

#include <cmath>
#include <cstring>

#include "engine/3d/Bundle3D.h"
#include "engine/platform/FileUtils.h"

namespace kiln
{

// ---- Curves -----------------------------------------------------------------------------------------------

template <int N> void AnimationCurve<N>::evaluate(float time, float* destination, EvaluateType type) const
{
    // Without keys the destination is left as the caller had it.
    const int count = getCount();
    if (count == 0)
        return;
    // Clamping at both ends leaves only times strictly between the first and the last key for the
    // search below.
    if (count == 1 || time <= _keyTimes.front())
    {
        std::memcpy(destination, getValue(0), sizeof(float) * N);
        return;
    }
    if (time >= _keyTimes.back())
    {
        std::memcpy(destination, getValue(count - 1), sizeof(float) * N);
        return;
    }

    // Binary search for the key that starts the interval around the time. With keys at 0, 0.25,
    // 0.5 and 1 and time 0.7, mid 1 ends too early at 0.5, then mid 2 fits; the fraction becomes
    // 0.2 / 0.5 = 0.4.
    int low = 0, high = count - 1, found = -1;
    while (low <= high)
    {
        const int mid = (low + high) / 2;
        // The last key starts no interval, and reading its successor would run past the end.
        if (mid + 1 >= count)
            break;
        if (_keyTimes[static_cast<std::size_t>(mid)] <= time &&
            time <= _keyTimes[static_cast<std::size_t>(mid + 1)])
        {
            found = mid;
            break;
        }
        if (time < _keyTimes[static_cast<std::size_t>(mid)])
            high = mid - 1;
        else
            low = mid + 1;
    }
    if (found < 0)
    {
        // Key times out of order: the key nearest in time.
        int nearest = 0;
        for (int i = 1; i < count; ++i)
        {
            if (std::fabs(_keyTimes[static_cast<std::size_t>(i)] - time) <
                std::fabs(_keyTimes[static_cast<std::size_t>(nearest)] - time))
                nearest = i;
        }
        std::memcpy(destination, getValue(nearest), sizeof(float) * N);
        return;
    }

    const float t0 = _keyTimes[static_cast<std::size_t>(found)];
    const float t1 = _keyTimes[static_cast<std::size_t>(found + 1)];
    const float span = t1 - t0;
    // Two keys at the same time would divide by zero; fraction 0 selects the earlier one.
    const float fraction = span != 0.0f ? (time - t0) / span : 0.0f;
    const float* from = getValue(found);
    const float* to = getValue(found + 1);
    switch (type)
    {
    case EvaluateType::INT_NEAR:
        // Exactly halfway still gives the earlier key.
        std::memcpy(destination, std::fabs(fraction) > 0.5f ? to : from, sizeof(float) * N);
        break;
    case EvaluateType::INT_QUAT_SLERP:
        // Spherical interpolation needs four components, so a curve of three floats falls through
        // to the linear case.
        if constexpr (N == 4)
        {
            const Quaternion a(from[0], from[1], from[2], from[3]);
            const Quaternion b(to[0], to[1], to[2], to[3]);
            Quaternion result;
            if (fraction >= 0.0f)
                Quaternion::slerp(a, b, fraction, &result);
            else
                Quaternion::slerp(b, a, fraction, &result);
            destination[0] = result.x;
            destination[1] = result.y;
            destination[2] = result.z;
            destination[3] = result.w;
            break;
        }
        [[fallthrough]];
    case EvaluateType::INT_LINEAR:
    default:
        for (int i = 0; i < N; ++i)
            destination[i] = from[i] + (to[i] - from[i]) * fraction;
        break;
    }
}

// The template's evaluate is defined in this source file, so other sources can link only against
// the sizes instantiated here; a further size needs its own line.
template class AnimationCurve<3>;
template class AnimationCurve<4>;

// ---- Clips ------------------------------------------------------------------------------------------------

Animation3D* Animation3D::create(const std::string& fileName, const std::string& animationName)
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fileName);
    const std::string key = fullPath + "#" + animationName;
    if (Animation3D* cached = Animation3DCache::getInstance()->getAnimation(key))
        return cached;
    auto* animation = new Animation3D();
    if (!animation->initWithFile(fileName, animationName))
    {
        // Drops the reference held since construction; a clip that failed to load was not cached.
        animation->release();
        return nullptr;
    }
    animation->autorelease();
    return animation;
}

bool Animation3D::initWithFile(const std::string& fileName, const std::string& animationName)
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fileName);
    std::unique_ptr<Bundle3D> bundle = Bundle3D::create();
    AnimationData data;
    const bool loaded = bundle->load(fullPath) && bundle->loadAnimation(animationName, &data);
    // Done before the result is tested so that both outcomes release the bundle; the curves are
    // built from the data alone.
    Bundle3D::destroy(bundle);
    if (!loaded)
        return false;
    init(data);
    const std::string key = fullPath + "#" + animationName;
    Animation3DCache* cache = Animation3DCache::getInstance();
    // When the key is already taken, the cached clip stays and this object is usable but uncached.
    if (cache->getAnimation(key) == nullptr)
        cache->addAnimation(key, this);
    return true;
}

bool Animation3D::init(const AnimationData& data)
{
    _duration = data.totalTime;
    // Finds or creates the one entry in which a bone's three channels meet, as the key lists are
    // separate and may name different bones.
    const auto curveOf = [this](const std::string& bone) -> Curve&
    {
        std::unique_ptr<Curve>& curve = _boneCurves[bone];
        if (curve == nullptr)
            curve = std::make_unique<Curve>();
        return *curve;
    };
    // These buffers are reused for every curve, which works because create copies their contents.
    std::vector<float> times, values;
    const auto fill3 = [&](const std::vector<AnimationData::Vec3Key>& keys)
    {
        times.clear();
        values.clear();
        for (const AnimationData::Vec3Key& key : keys)
        {
            times.push_back(key.time);
            values.insert(values.end(), {key.value.x, key.value.y, key.value.z});
        }
        return AnimationCurve<3>::create(times.data(), values.data(), static_cast<int>(keys.size()));
    };
    for (const auto& [bone, keys] : data.translationKeys)
    {
        // Fetched before the empty test, so a bone with an empty key list still gets an entry,
        // with that curve left null.
        Curve& curve = curveOf(bone);
        if (!keys.empty())
            curve.translateCurve.reset(fill3(keys));
    }
    for (const auto& [bone, keys] : data.rotationKeys)
    {
        Curve& curve = curveOf(bone);
        if (keys.empty())
            continue;
        times.clear();
        values.clear();
        for (const AnimationData::QuatKey& key : keys)
        {
            times.push_back(key.time);
            // The order x, y, z, w is the one evaluate uses when it rebuilds quaternions from four
            // floats.
            values.insert(values.end(), {key.value.x, key.value.y, key.value.z, key.value.w});
        }
        curve.rotCurve.reset(
            AnimationCurve<4>::create(times.data(), values.data(), static_cast<int>(keys.size())));
    }
    for (const auto& [bone, keys] : data.scaleKeys)
    {
        Curve& curve = curveOf(bone);
        if (!keys.empty())
            curve.scaleCurve.reset(fill3(keys));
    }
    return true;
}

Animation3D::Curve* Animation3D::getBoneCurveByName(const std::string& name) const
{
    const auto found = _boneCurves.find(name);
    return found != _boneCurves.end() ? found->second.get() : nullptr;
}

// ---- Cache ------------------------------------------------------------------------------------------------

Animation3DCache* Animation3DCache::getInstance()
{
    static auto* cache = new Animation3DCache();
    return cache;
}

Animation3D* Animation3DCache::getAnimation(const std::string& key) const
{
    const auto found = _animations.find(key);
    return found != _animations.end() ? found->second.get() : nullptr;
}

void Animation3DCache::addAnimation(const std::string& key, Animation3D* animation)
{
    // Does nothing if the key exists, so pointers handed out for it stay valid.
    _animations.try_emplace(key, animation);
}

} // namespace kiln
