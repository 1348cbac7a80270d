/*
 * Runs a frame clock and turns it into a fraction of the current segment, which subclasses act on
 * in onProgress. play makes the transition the segment, gotoFrame switches to the tween duration,
 * and the other controls only set flags, two of which update checks.
 */
#include "extensions/kilnstudio/armature/ProcessBase.h"

#include <cmath>

#include "extensions/kilnstudio/armature/ReadValues.h"

namespace kilnstudio
{

void ProcessBase::play(int transitionFrames, int /*tweenFrames*/, int /*loop*/, int easing)
{
    _paused = false;
    _complete = false;
    _playing = true;
    _currentFrame = 0.0f;
    _segmentFrames = transitionFrames;
    _easingType = easing;
}

void ProcessBase::pause()
{
    _paused = true;
    _playing = false;
}

void ProcessBase::resume()
{
    _paused = false;
    _playing = true;
}

void ProcessBase::stop()
{
    _complete = true;
    _playing = false;
}

void ProcessBase::update(float seconds)
{
    if (_complete || _paused)
        return;
    // The negated comparison also rejects NaN, which a plain "greater than" test would let
    // through.
    if (!(seconds <= 1.0f) || _rawDuration < 1)
        return;
    if (_segmentFrames <= 0)
    {
        _currentPercent = 1.0f;
        _currentFrame = 0.0f;
    }
    else
    {
        _currentFrame += _rate * (seconds / _frameInterval);
        // The fraction is taken before wrapping, so onProgress can see that a segment ended: frame
        // 8 plus 3 in a segment of 10 gives 1.1, and the clock goes on from frame 1.
        _currentPercent = _currentFrame / static_cast<float>(_segmentFrames);
        _currentFrame = std::fmod(_currentFrame, static_cast<float>(_segmentFrames));
    }
    onProgress();
}

int ProcessBase::getCurrentFrameIndex()
{
    _currentFrameIndex = armature_values::toInt(static_cast<double>(_currentPercent) *
                                                (static_cast<double>(_rawDuration) - 1.0));
    return _currentFrameIndex;
}

void ProcessBase::gotoFrame(int frameIndex)
{
    if (_loopState == ANIMATION_TO_LOOP_FRONT)
        _loopState = ANIMATION_LOOP_BACK;
    else if (_loopState == ANIMATION_TO_LOOP_BACK)
        _loopState = ANIMATION_LOOP_FRONT;
    _currentFrameIndex = frameIndex;
    _segmentFrames = _tweenDuration;
}

} // namespace kilnstudio
