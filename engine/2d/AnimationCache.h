#pragma once

#include <string>
#include <string_view>

#include <tsl/robin_map.h>

#include "engine/2d/NameLookup.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace kiln
{

class Animation;

// The process-wide registry of named animations; one reference held per entry. Main thread only.
class AnimationCache : public Ref
{
public:
    // Created on first use.
    static AnimationCache* getInstance();
    // Releases the instance, if any; the next getInstance makes a new, empty one.
    static void destroyInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // Borrowed; null when no animation has the name.
    Animation* getAnimation(std::string_view name) const;
    // Stores (or replaces) the animation under the name; a null animation is ignored.
    void addAnimation(Animation* animation, std::string_view name);
    void removeAnimation(std::string_view name);

protected:
    AnimationCache() = default;
    ~AnimationCache() override;

    tsl::robin_map<std::string, RefPtr<Animation>, StringViewHash, StringViewEqual> _animations;

    static AnimationCache* s_instance;
};

} // namespace kiln
