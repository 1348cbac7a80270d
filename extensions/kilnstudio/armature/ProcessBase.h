#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace kilnstudio
{

// Play phases of a movement or a track.
enum ArmatureLoopState : std::int32_t
{
    ANIMATION_NO_LOOP = -4,          // a single-frame movement: nothing advances
    ANIMATION_TO_LOOP_FRONT = -3,    // plays once, still in the transition
    ANIMATION_TO_LOOP_BACK = -2,     // loops, still in the transition
    ANIMATION_LOOP_FRONT = 0,        // loops, past the transition
    ANIMATION_LOOP_BACK = 2,         // plays once, past the transition
    ANIMATION_BEFORE_FIRST_PLAY = 1, // until the first play; behaves as ANIMATION_LOOP_FRONT
};

// The frame clock shared by movements and tracks: time counts in animation frames of 1/60 s times a rate,
// first through a transition of some frames, then through passes of the tween duration. An update longer
// than a second (or not a number) advances nothing. Main thread only.
class ProcessBase : public kiln::Ref
{
public:
    ProcessBase() = default;
    ~ProcessBase() override = default;

    // Starts the clock at the transition's first frame; subclasses use the tween frames and the loop.
    virtual void play(int transitionFrames, int tweenFrames, int loop, int easing);
    virtual void pause();
    virtual void resume();
    virtual void stop();
    virtual void update(float seconds);
    // currentPercent x (rawDuration - 1), truncated (and stored).
    virtual int getCurrentFrameIndex();
    virtual void setRate(float rate) { _rate = rate; }
    virtual float getRate() const { return _rate; }
    virtual void setPaused(bool paused) { _paused = paused; }
    virtual bool isPaused() const { return _paused; }
    virtual void setComplete(bool complete) { _complete = complete; }
    virtual bool isComplete() const { return _complete; }
    virtual void setPlaying(bool playing) { _playing = playing; }
    virtual bool isPlaying() const { return _playing; }
    virtual float getCurrentPercent() const { return _currentPercent; }
    virtual int getRawDuration() const { return _rawDuration; }
    // Skips the transition and stands on the frame.
    virtual void gotoFrame(int frameIndex);

    int getLoopState() const { return _loopState; }
    int getTweenDuration() const { return _tweenDuration; }
    int getSegmentFrames() const { return _segmentFrames; }
    float getCurrentFrame() const { return _currentFrame; }

protected:
    // Called by update once the clock advanced.
    virtual void onProgress() {}

    float _rate = 1.0f;
    bool _paused = true;
    bool _complete = true;
    bool _playing = false;
    float _currentPercent = 0.0f;
    int _rawDuration = 0;
    int _loopState = ANIMATION_BEFORE_FIRST_PLAY;
    int _easingType = 0;
    float _frameInterval = 1.0f / 60.0f;
    int _tweenDuration = 0;
    float _currentFrame = 0.0f;
    int _currentFrameIndex = 0;
    int _segmentFrames = 0;
};

} // namespace kilnstudio
