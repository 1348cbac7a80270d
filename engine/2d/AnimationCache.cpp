/*
 * Holds named animations in a map behind one lazily created instance, which lasts until
 * destroyInstance.
 */
#include "engine/2d/AnimationCache.h"

#include "engine/2d/Animation.h"

namespace kiln
{

AnimationCache* AnimationCache::s_instance = nullptr;

AnimationCache* AnimationCache::getInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new AnimationCache();
    }
    return s_instance;
}

void AnimationCache::destroyInstance()
{
    AnimationCache* instance = s_instance;
    // Cleared before the release, so hasInstance is already false while the cache is torn down.
    s_instance = nullptr;
    safeRelease(instance);
}

AnimationCache::~AnimationCache() = default;

Animation* AnimationCache::getAnimation(std::string_view name) const
{
    // The transparent hash and equality let a string_view be looked up without building a string.
    auto found = _animations.find(name);
    return found != _animations.end() ? found->second.get() : nullptr;
}

void AnimationCache::addAnimation(Animation* animation, std::string_view name)
{
    if (animation == nullptr)
    {
        return;
    }
    _animations[std::string(name)].reset(animation);
}

void AnimationCache::removeAnimation(std::string_view name)
{
    _animations.erase(name);
}

} // namespace kiln
