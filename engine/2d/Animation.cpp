/*
 * Builds autoreleased animation frames and animations; createWithSpriteFrames wraps each sprite
 * frame and hands the resulting list to create.
 */
#include "engine/2d/Animation.h"

namespace kiln
{

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame)
{
    if (spriteFrame == nullptr)
    {
        return nullptr;
    }
    auto* frame = new AnimationFrame();
    frame->_spriteFrame.reset(spriteFrame);
    frame->autorelease();
    return frame;
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames)
{
    auto* animation = new Animation();
    // Copies the list, so later changes to the caller's vector do not alter the animation.
    animation->_frames = frames;
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames)
{
    Vector<AnimationFrame*> animationFrames;
    // An upper bound: skipped null entries leave the list shorter.
    animationFrames.reserve(frames.size());
    for (SpriteFrame* frame : frames)
    {
        if (AnimationFrame* animationFrame = AnimationFrame::create(frame))
        {
            animationFrames.pushBack(animationFrame);
        }
    }
    return create(animationFrames);
}

} // namespace kiln
