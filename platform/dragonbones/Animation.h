#pragma once

// Plays one animation of an armature at a time: play replaces what was playing (no fading or layers),
// the time advances by the clock's time × the animation's and the state's time scales, and the
// timelines pose bones (offsets from their setup pose) and slots (display index, colour). Start, loop
// complete, complete and frame events go to the armature's proxy when it listens for them.

#include <string>
#include <vector>

#include "platform/dragonbones/Data.h"

namespace dragonBones
{

class Armature;

class AnimationState : public BaseObject
{
    DRAGONBONES_CLASS_TYPE(AnimationState)

public:
    float timeScale = 1.0f;

    const std::string& getName() const;
    AnimationData* getAnimationData() const { return _animationData; }
    // 0 plays forever.
    unsigned getPlayTimes() const { return _playTimes; }
    unsigned getCurrentPlayTimes() const;
    // Seconds into the current pass (the end once completed).
    float getCurrentTime() const;
    bool isPlaying() const { return _playing && !isCompleted(); }
    bool isCompleted() const;
    void play() { _playing = true; }
    void stop() { _playing = false; }

protected:
    void _onClear() override;

private:
    friend class Animation;

    AnimationData* _animationData = nullptr;
    unsigned _playTimes = 1;
    // Seconds since play.
    float _time = 0.0f;
    bool _playing = true;
    bool _started = false;
};

class Animation : public BaseObject
{
    DRAGONBONES_CLASS_TYPE(Animation)

public:
    float timeScale = 1.0f;

    void init(Armature* armature);
    // The named animation ("" the armature's default) from its start, `playTimes` times (-1: as its data
    // says, 0: forever); null, with nothing changed, for a name the armature lacks.
    AnimationState* play(const std::string& animationName = "", int playTimes = -1);
    // Stops the current animation (when `animationName` is "" or its name); it holds its pose.
    void stop(const std::string& animationName = "");
    bool isPlaying() const;
    bool isCompleted() const;
    bool hasAnimation(const std::string& animationName) const;
    const std::vector<std::string>& getAnimationNames() const;
    AnimationState* getLastAnimationState() const { return _state; }
    const std::string& getLastAnimationName() const;

    // Advances the current state and poses the armature (the armature calls it first in its advance).
    void advanceTime(float passedTime);

protected:
    void _onClear() override;

private:
    void resetPose();
    void apply(float time);
    void queueFrameEvents(float from, float to, bool includeFrom);

    Armature* _armature = nullptr;
    AnimationState* _state = nullptr;
};

} // namespace dragonBones
