#pragma once

#include "engine/2d/SpriteFrame.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

namespace kiln
{

// One frame of an animation: the sprite frame it shows (held).
class AnimationFrame : public Ref
{
public:
    // Null for a null sprite frame.
    [[nodiscard]] static AnimationFrame* create(SpriteFrame* spriteFrame);
    SpriteFrame* getSpriteFrame() const { return _spriteFrame.get(); }

protected:
    AnimationFrame() = default;

    RefPtr<SpriteFrame> _spriteFrame;
};

// An ordered list of animation frames (held).
class Animation : public Ref
{
public:
    [[nodiscard]] static Animation* create(const Vector<AnimationFrame*>& frames);
    // One animation frame per sprite frame, in order; null entries are skipped.
    [[nodiscard]] static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames);
    const Vector<AnimationFrame*>& getFrames() const { return _frames; }

protected:
    Animation() = default;

    Vector<AnimationFrame*> _frames;
};

} // namespace kiln
