#include "extensions/kilnstudio/armature/Tween.h"

#include <cmath>

#include "engine/2d/TweenFunction.h"
#include "extensions/kilnstudio/armature/Armature.h"
#include "extensions/kilnstudio/armature/ArmatureAnimation.h"
#include "extensions/kilnstudio/armature/Bone.h"
#include "extensions/kilnstudio/armature/DisplayManager.h"
#include "extensions/kilnstudio/armature/ReadValues.h"
#include "extensions/kilnstudio/armature/TransformHelp.h"

namespace kilnstudio
{

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr float kVersionCombined = 0.3f;
} // namespace

Tween* Tween::create(Bone* bone)
{
    auto tween = kiln::RefPtr<Tween>::adopt(new Tween());
    (void)tween->init(bone); // never fails
    tween->autorelease();
    return tween.release();
}

bool Tween::init(Bone* bone)
{
    _from = makeRecord<FrameData>();
    _between = makeRecord<FrameData>();
    _bone = bone;
    _tweenData = bone->getTweenData();
    _tweenData->displayIndex = -1;
    _animation = bone->getArmature() != nullptr ? bone->getArmature()->getAnimation() : nullptr;
    return true;
}

void Tween::resetSearch()
{
    _frameTweenStart = 0;
    _betweenDuration = 0;
    _fromIndex = 0;
    _toIndex = 0;
}

// ---- Playing --------------------------------------------------------------------------------------------

void Tween::play(MovementBoneData* track, int transitionFrames, int tweenFrames, int loop, int easing)
{
    if (track == nullptr || track->frames.empty())
        return;
    ProcessBase::play(transitionFrames, tweenFrames, loop, easing);
    _loopState = loop != 0 ? ANIMATION_TO_LOOP_BACK : ANIMATION_TO_LOOP_FRONT;
    resetSearch();

    const MovementBoneData* previous = _movementBoneData;
    setMovementBoneData(track);
    _rawDuration = armature_values::toInt(static_cast<double>(track->duration));

    FrameData* first = track->frames.front().get();
    _tweenData->displayIndex = first->displayIndex;

    const Armature* armature = _bone->getArmature();
    if (armature != nullptr && armature->getArmatureData() != nullptr &&
        armature->getArmatureData()->dataVersion >= kVersionCombined)
    {
        ArmatureTransform::subtractTransform(*_tweenData, *_bone->getBoneData());
        _tweenData->scaleX += 1.0f;
        _tweenData->scaleY += 1.0f;
    }

    if (_rawDuration == 0)
    {
        _loopState = ANIMATION_NO_LOOP;
        if (transitionFrames == 0)
            setSegment(first, first, true);
        else
            setSegment(_tweenData, first, true);
        _frameEasing = TWEEN_EASING_LINEAR;
    }
    else
    {
        // A track of one key frame in a longer movement takes that frame's pose like longer tracks do.
        _tweenDuration = armature_values::toInt(static_cast<double>(track->scale) * tweenFrames);
        if (loop != 0 && track->delay != 0.0f && track->frames.size() > 1)
        {
            const float percent = locateKeyFrames(1.0f - track->delay);
            applyTween(percent, _between.get());
            setSegment(_tweenData, _between.get(), true);
        }
        else if (transitionFrames == 0 || previous == track)
        {
            setSegment(first, first, true);
        }
        else
        {
            setSegment(_tweenData, first, true);
        }
    }
    applyTween(0.0f, nullptr);
}

void Tween::gotoAndPlay(int frameIndex)
{
    ProcessBase::gotoFrame(frameIndex);
    resetSearch();
    _playing = true;
    _paused = false;
    _complete = false;
    // A track of one frame stands on it.
    _currentPercent = _rawDuration > 1
                          ? static_cast<float>(_currentFrameIndex) / static_cast<float>(_rawDuration - 1)
                          : 0.0f;
    _currentFrame = static_cast<float>(_segmentFrames) * _currentPercent;
}

void Tween::gotoAndPause(int frameIndex)
{
    gotoAndPlay(frameIndex);
    pause();
}

// ---- The clock ------------------------------------------------------------------------------------------

void Tween::onProgress()
{
    float percent = _currentPercent;
    bool search = true;
    if (percent >= 1.0f)
    {
        switch (_loopState)
        {
        case ANIMATION_NO_LOOP:
            _currentPercent = 1.0f;
            _complete = true;
            _playing = false;
            percent = 1.0f;
            search = false;
            break;
        case ANIMATION_TO_LOOP_FRONT:
            _loopState = ANIMATION_LOOP_BACK;
            if (_tweenDuration >= 1)
            {
                percent = (percent - 1.0f) * static_cast<float>(_segmentFrames) /
                          static_cast<float>(_tweenDuration);
                _currentPercent = percent;
            }
            if (_tweenDuration >= 1 && percent < 1.0f)
            {
                _segmentFrames = _tweenDuration;
                _currentFrame = percent * static_cast<float>(_tweenDuration);
                resetSearch();
                break;
            }
            [[fallthrough]];
        case ANIMATION_LOOP_BACK:
            _currentPercent = 1.0f;
            _complete = true;
            _playing = false;
            percent = locateKeyFrames(1.0f);
            search = false;
            break;
        case ANIMATION_TO_LOOP_BACK:
        {
            _loopState = ANIMATION_LOOP_FRONT;
            _segmentFrames = std::max(_tweenDuration, 1);
            const float delay = _movementBoneData != nullptr ? _movementBoneData->delay : 0.0f;
            if (delay != 0.0f)
            {
                _currentFrame = (1.0f - delay) * static_cast<float>(_segmentFrames);
                percent = _currentPercent = _currentFrame / static_cast<float>(_segmentFrames);
            }
            else
            {
                percent = _currentPercent = _currentFrame = 0.0f;
            }
            resetSearch();
            break;
        }
        default:
            if (_segmentFrames > 0)
                _currentFrame = std::fmod(_currentFrame, static_cast<float>(_segmentFrames));
            break;
        }
    }

    if (search)
    {
        if (_loopState < 0)
        {
            if (percent < 1.0f)
            {
                percent = static_cast<float>(std::sin(static_cast<double>(percent) * kPi / 2.0));
                _currentPercent = percent;
            }
        }
        else
        {
            percent = locateKeyFrames(percent);
        }
    }

    if (_frameEasing != TWEEN_EASING_HOLD)
        applyTween(percent, nullptr);
}

// ---- Key frames -----------------------------------------------------------------------------------------

float Tween::locateKeyFrames(float percent)
{
    if (_movementBoneData == nullptr || _movementBoneData->frames.empty())
        return _currentPercent;
    const std::vector<kiln::RefPtr<FrameData>>& frames = _movementBoneData->frames;
    const int length = static_cast<int>(frames.size());

    if (percent > 1.0f && _movementBoneData->delay != 0.0f)
        percent = std::fmod(percent, 1.0f);
    const float played = static_cast<float>(static_cast<double>(_rawDuration) - 1.0) * percent;

    FrameData* from = nullptr;
    FrameData* to = nullptr;
    const bool inSegment =
        played >= static_cast<float>(_frameTweenStart) &&
        played < static_cast<float>(_frameTweenStart) + static_cast<float>(_betweenDuration);
    if (!inSegment)
    {
        FrameData* first = frames.front().get();
        FrameData* last = frames.back().get();
        if (played < static_cast<float>(first->frameIndex))
        {
            setSegment(first, first, true);
            return _currentPercent;
        }
        if (played >= static_cast<float>(last->frameIndex))
        {
            if (_passLastFrame)
            {
                setSegment(last, last, true);
                return _currentPercent;
            }
            _passLastFrame = true;
        }
        else
        {
            _passLastFrame = false;
        }

        const int current = armature_values::toInt(static_cast<double>(played));
        if (_toIndex < 0 || _toIndex >= length)
            _toIndex = 0;
        // Frames out of order cannot hold the played frame between two of them: one pass over the track
        // is enough to stop at a frame either way.
        for (int visited = 0; visited <= length; ++visited)
        {
            from = frames[_toIndex].get();
            _frameTweenStart = from->frameIndex;
            _fromIndex = _toIndex;
            _toIndex = _toIndex + 1 >= length ? 0 : _toIndex + 1;
            to = frames[_toIndex].get();
            if (!from->eventName.empty() && _animation != nullptr && !_animation->isIgnoreFrameEvent())
                _animation->frameEvent(_bone, from->eventName, from->frameIndex, current);
            const bool holds = played == static_cast<float>(from->frameIndex) ||
                               (_passLastFrame && _fromIndex == length - 1) ||
                               (played >= static_cast<float>(from->frameIndex) &&
                                played < static_cast<float>(to->frameIndex));
            if (holds)
                break;
        }
        _betweenDuration = armature_values::toInt(static_cast<double>(to->frameIndex) - from->frameIndex);
        _frameEasing = from->easingType;
        setSegment(from, to, false);
    }

    const float t = _betweenDuration != 0 ? (played - static_cast<float>(_frameTweenStart)) /
                                                static_cast<float>(_betweenDuration)
                                          : 0.0f;
    const int easing = _frameEasing != TWEEN_EASING_LINEAR ? _frameEasing : _easingType;
    if (easing == TWEEN_EASING_LINEAR || easing == TWEEN_EASING_HOLD || _passLastFrame)
        return t;
    // The curve reads a fixed number of parameters (eight for the custom curve, one for the elastic ones):
    // a shorter list from the file is not used.
    const std::size_t needed = easing == kiln::tweenfunc::Custom ? 8 : 1;
    const float* params = _from->easingParams.size() >= needed ? _from->getEasingParams() : nullptr;
    return kiln::tweenfunc::tweenTo(t, easing, params);
}

void Tween::setSegment(FrameData* fromFrame, FrameData* toFrame, bool limitRotation)
{
    if (fromFrame->displayIndex < 0 && toFrame->displayIndex >= 0)
    {
        _from->copy(toFrame);
        _between->subtract(toFrame, toFrame, limitRotation);
    }
    else if (toFrame->displayIndex < 0 && fromFrame->displayIndex >= 0)
    {
        _from->copy(fromFrame);
        _between->subtract(toFrame, toFrame, limitRotation);
    }
    else
    {
        _from->copy(fromFrame);
        _between->subtract(fromFrame, toFrame, limitRotation);
    }
    if (!fromFrame->tweenEnabled)
    {
        _tweenData->copy(fromFrame);
        _tweenData->tweenEnabled = true;
    }
    enterKeyFrame(fromFrame);
}

FrameData* Tween::applyTween(float percent, FrameData* node)
{
    if (node == nullptr)
        node = _tweenData;
    if (!_from->tweenEnabled)
        percent = 0.0f;
    const FrameData& from = *_from;
    const FrameData& between = *_between;
    node->x = from.x + percent * between.x;
    node->y = from.y + percent * between.y;
    node->scaleX = from.scaleX + percent * between.scaleX;
    node->scaleY = from.scaleY + percent * between.scaleY;
    node->skewX = from.skewX + percent * between.skewX;
    node->skewY = from.skewY + percent * between.skewY;
    _bone->setTransformDirty(true);
    if (between.hasColor)
        applyColorTween(percent, node);
    return node;
}

void Tween::applyColorTween(float percent, FrameData* node)
{
    const FrameData& from = *_from;
    const FrameData& between = *_between;
    auto channel = [percent](std::int32_t start, std::int32_t delta)
    { return armature_values::toInt(static_cast<float>(start) + static_cast<float>(delta) * percent); };
    node->a = channel(from.a, between.a);
    node->r = channel(from.r, between.r);
    node->g = channel(from.g, between.g);
    node->b = channel(from.b, between.b);
    _bone->updateColor();
}

void Tween::enterKeyFrame(FrameData* keyFrame)
{
    if (keyFrame == nullptr)
        return;
    DisplayManager* displays = _bone->getDisplayManager();
    if (!displays->isForceDisplayChange())
        displays->changeDisplayByIndex(keyFrame->displayIndex, false);
    _tweenData->zOrder = keyFrame->zOrder;
    _bone->updateZOrder();
    _bone->setBlendFunc(keyFrame->blendFunc);
    if (Armature* child = _bone->getChildArmature(); child != nullptr && !keyFrame->movementName.empty())
        child->getAnimation()->play(keyFrame->movementName, -1, -1);
}

} // namespace kilnstudio
