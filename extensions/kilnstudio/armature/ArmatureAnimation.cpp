/*
 * Runs one armature's movements: play turns a movement name into timing and hands each bone's
 * track to that bone's tween, and update moves the clock and the tweens on. Reaching the end of a
 * segment leads to onProgress, which switches the loop state, queues movement events and starts
 * the next entry of a sequence. Tweens report key frame events through frameEvent into a second
 * queue, and update empties both queues after the tweens have moved. Listeners run inside update
 * and may call play again, so names and events are copied before control leaves this class.
 */
#include "extensions/kilnstudio/armature/ArmatureAnimation.h"

#include <cmath>

#include "engine/base/Log.h"
#include "extensions/kilnstudio/armature/Armature.h"
#include "extensions/kilnstudio/armature/Bone.h"
#include "extensions/kilnstudio/armature/DisplayManager.h"
#include "extensions/kilnstudio/armature/Tween.h"

namespace kilnstudio
{

namespace
{
constexpr kiln::Logger logger{"ARMATURE"};
} // namespace

kiln::RefPtr<ArmatureAnimation> ArmatureAnimation::create(Armature* armature)
{
    auto animation = kiln::RefPtr<ArmatureAnimation>::adopt(new ArmatureAnimation());
    (void)animation->init(armature); // never fails
    return animation;
}

// The armature is kept as a plain pointer, since it owns this object and a retain here would form
// a cycle.
bool ArmatureAnimation::init(Armature* armature)
{
    _armature = armature;
    _tweenList.clear();
    return true;
}

void ArmatureAnimation::setAnimationData(AnimationData* data)
{
    if (data != _animationData.get())
        _animationData.reset(data);
}

long long ArmatureAnimation::getMovementCount() const
{
    return _animationData ? static_cast<long long>(_animationData->getMovementCount()) : 0;
}

// Target and member are stored as a pair or not at all: if either argument is null, both fields
// become null.
void ArmatureAnimation::setMovementEventCallFunc(kiln::Ref* target, MovementMember member)
{
    _movementEventTarget = member != nullptr ? target : nullptr;
    _movementEventMember = target != nullptr ? member : nullptr;
}

void ArmatureAnimation::setFrameEventCallFunc(kiln::Ref* target, FrameMember member)
{
    _frameEventTarget = member != nullptr ? target : nullptr;
    _frameEventMember = target != nullptr ? member : nullptr;
}

// ---- Clock controls -------------------------------------------------------------------------------------

void ArmatureAnimation::pause()
{
    for (Tween* tween : _tweenList)
        tween->pause();
    ProcessBase::pause();
}

void ArmatureAnimation::resume()
{
    for (Tween* tween : _tweenList)
        tween->resume();
    ProcessBase::resume();
}

// Emptying the list means later updates, pauses and speed changes made through it no longer reach
// these tweens; play fills it again.
void ArmatureAnimation::stop()
{
    for (Tween* tween : _tweenList)
        tween->stop();
    _tweenList.clear();
    ProcessBase::stop();
}

// The rate is the movement's own scale times the speed scale, so scale 0.5 at speed 2 gives rate
// 1. A nested armature receives that product as its speed scale and multiplies it by its own
// movement's scale, so speeds compound down the nesting. An unchanged value returns early without
// touching the bones.
void ArmatureAnimation::setSpeedScale(float speedScale)
{
    if (speedScale == _speedScale)
        return;
    _speedScale = speedScale;
    _rate = _movementData != nullptr ? _movementData->scale * speedScale : speedScale;
    if (_armature == nullptr)
        return;
    for (const auto& [name, bone] : _armature->getBoneDic())
    {
        bone->getTween()->setRate(_rate);
        if (Armature* child = bone->getChildArmature())
            child->getAnimation()->setSpeedScale(_rate);
    }
}

// ---- Playing --------------------------------------------------------------------------------------------

void ArmatureAnimation::play(std::string_view movementName, int transitionFrames, int loop)
{
    if (movementName.empty() || !_animationData)
        return;
    _movementData = _animationData->getMovement(movementName);
    if (_movementData == nullptr)
        return;
    // Holds the movement for the rest of the call, because the armature update at the end can
    // reach a listener that replaces the animation record.
    const kiln::RefPtr<MovementData> movement(_movementData);

    _rawDuration = movement->duration;
    _movementID = std::string(movementName);
    _rate = _speedScale * movement->scale;
    // Settles the arguments against the record. With a transition argument of -1 and a movement
    // whose transition is 5 and duration 30, transition becomes 5; a tween duration of 0 in the
    // record means the raw length, so tweenFrames becomes 30. The loop argument is reduced to 0 or
    // 1.
    const int transition = transitionFrames == -1 ? movement->transitionDuration : transitionFrames;
    const int tweenFrames = movement->tweenDuration == 0 ? _rawDuration : movement->tweenDuration;
    const int easing = movement->easingType;
    const int looping = loop < 0 ? (movement->loop ? 1 : 0) : (loop != 0 ? 1 : 0);

    // Playing a movement directly ends a running sequence. updateMovementList sets the flag again
    // after its own call to play.
    _onMovementList = false;
    ProcessBase::play(transition, tweenFrames, looping, easing);
    // A movement without length cannot loop, whatever the caller asked for: it goes straight to
    // the state that completes. Others begin in a transition state, which onProgress turns into
    // the playing state once the transition has run out.
    if (_rawDuration == 0)
    {
        _loopState = ANIMATION_NO_LOOP;
    }
    else
    {
        _loopState = looping != 0 ? ANIMATION_TO_LOOP_BACK : ANIMATION_TO_LOOP_FRONT;
        _tweenDuration = tweenFrames;
    }

    // The list is rebuilt so that it holds just the tweens of bones with key frames in this
    // movement.
    _tweenList.clear();
    if (_armature == nullptr)
        return;
    for (const auto& [name, bone] : _armature->getBoneDic())
    {
        Tween* tween = bone->getTween();
        MovementBoneData* track = movement->getMovementBoneData(bone->getName());
        if (track != nullptr && !track->frames.empty())
        {
            _tweenList.push_back(tween);
            // The track takes the movement's length before the tween reads it. This writes into
            // the record itself, not into a copy.
            track->duration = static_cast<float>(movement->duration);
            tween->play(track, transition, tweenFrames, looping, easing);
            tween->setRate(_rate);
            if (Armature* child = bone->getChildArmature())
                child->getAnimation()->setSpeedScale(_rate);
        }
        else if (!bone->getIgnoreMissingTrack())
        {
            // A bone without key frames in this movement drops its display and stops, so nothing
            // from the previous movement lingers. Bones that ignore missing tracks keep their
            // display, though their tween is no longer in the list.
            bone->getDisplayManager()->changeDisplayByIndex(-1, false);
            tween->stop();
        }
    }
    // A zero-length step applies the first pose at once instead of waiting for the next frame.
    _armature->update(0.0f);
}

// The returned pointer leads into the animation record's own list, so callers copy the name before
// doing anything that could replace the record.
const std::string* ArmatureAnimation::movementNameAt(int index) const
{
    const std::vector<std::string>* names = _animationData ? &_animationData->movementNames : nullptr;
    if (names == nullptr || index < 0 || static_cast<std::size_t>(index) >= names->size())
    {
        logger.warning("movement index {} refused: the armature has {} movement names", index,
                       names != nullptr ? names->size() : 0);
        return nullptr;
    }
    return &(*names)[static_cast<std::size_t>(index)];
}

void ArmatureAnimation::playByIndex(int movementIndex, int transitionFrames, int loop)
{
    if (const std::string* name = movementNameAt(movementIndex))
    {
        const std::string movementName = *name; // play may replace the record that holds the list
        play(movementName, transitionFrames, loop);
    }
}

void ArmatureAnimation::playSequence(const std::vector<std::string>& movementNames, int transitionFrames,
                                     bool loop)
{
    _movementList.clear();
    _movementListLoop = loop;
    _movementListDurationTo = transitionFrames;
    _onMovementList = true;
    _movementIndex = 0;
    _movementList = movementNames;
    updateMovementList();
}

// All indexes are resolved before playSequence is called, so a refused index leaves the current
// sequence and movement as they were.
void ArmatureAnimation::playSequenceByIndex(const std::vector<int>& movementIndexes, int transitionFrames,
                                            bool loop)
{
    std::vector<std::string> names;
    names.reserve(movementIndexes.size());
    for (const int index : movementIndexes)
    {
        const std::string* name = movementNameAt(index);
        if (name == nullptr)
            return;
        names.push_back(*name);
    }
    playSequence(names, transitionFrames, loop);
}

void ArmatureAnimation::updateMovementList()
{
    if (!_onMovementList)
        return;
    if (_movementListLoop)
    {
        // An empty looping sequence plays nothing.
        if (_movementList.empty())
            return;
        const std::string name = _movementList[_movementIndex];
        // The index moves on before play, since a listener reached from play may begin another
        // sequence and reset it. With three names, index 2 wraps to (2 + 1) % 3 = 0.
        _movementIndex = (_movementIndex + 1) % _movementList.size();
        // Loop 0 overrides the movement's own setting: a looping movement does not reach the
        // Complete branch of onProgress, which is what asks for the next entry.
        play(name, _movementListDurationTo, 0);
    }
    else if (_movementIndex < _movementList.size())
    {
        const std::string name = _movementList[_movementIndex];
        ++_movementIndex;
        play(name, _movementListDurationTo, 0);
    }
    // play has just cleared this flag; without setting it again the sequence would end after one
    // entry.
    _onMovementList = true;
}

void ArmatureAnimation::gotoAndPlay(int frameIndex)
{
    if (_movementData == nullptr || frameIndex < 0 || frameIndex >= _movementData->duration)
        return;
    // The old value is restored at the end rather than set to false, so a jump made from inside a
    // frame listener leaves events suppressed as they were.
    const bool ignoreFrameEvent = _ignoreFrameEvent;
    _ignoreFrameEvent = true;
    _playing = true;
    _paused = false;
    _complete = false;

    ProcessBase::gotoFrame(frameIndex);
    // A movement of one frame stands on it.
    _currentPercent = _movementData->duration > 1 ? static_cast<float>(_currentFrameIndex) /
                                                        static_cast<float>(_movementData->duration - 1)
                                                  : 0.0f;
    // Frame and percent must agree: at frame index 15 of a 31-frame movement the percent is 15 /
    // 30 = 0.5, and a segment of 60 frames then stands at 30.
    _currentFrame = static_cast<float>(_segmentFrames) * _currentPercent;

    for (Tween* tween : _tweenList)
        tween->gotoAndPlay(frameIndex);
    if (_armature != nullptr)
        _armature->update(0.0f);
    _ignoreFrameEvent = ignoreFrameEvent;
}

void ArmatureAnimation::gotoAndPause(int frameIndex)
{
    gotoAndPlay(frameIndex);
    // Pausing comes last because gotoAndPlay clears the paused flag.
    pause();
}

// ---- The frame ------------------------------------------------------------------------------------------

void ArmatureAnimation::onProgress()
{
    // Written as a negation so that a NaN percent also returns here.
    if (!(_currentPercent >= 1.0f))
        return;
    switch (_loopState)
    {
    case ANIMATION_LOOP_BACK:
    case ANIMATION_NO_LOOP:
        // These flags are set before updateMovementList, which may start the next movement; set
        // afterwards, they would mark that one as finished. The event is also queued first, while
        // _movementID still names the movement that ended.
        _currentPercent = 1.0f;
        _complete = true;
        _playing = false;
        movementEvent(_armature, MovementEventType::Complete, _movementID);
        updateMovementList();
        break;
    case ANIMATION_TO_LOOP_FRONT:
        _loopState = ANIMATION_LOOP_BACK;
        // Carries the overshoot of the transition into the movement. With a 10-frame segment at
        // 1.2, the frame becomes 0.2 * 10 = 2, and in a 40-frame movement the percent becomes 2 /
        // 40 = 0.05.
        _currentFrame = (_currentPercent - 1.0f) * static_cast<float>(_segmentFrames);
        _currentPercent = _tweenDuration != 0 ? _currentFrame / static_cast<float>(_tweenDuration) : 1.0f;
        if (_currentPercent >= 1.0f)
            break;
        _segmentFrames = _tweenDuration;
        movementEvent(_armature, MovementEventType::Start, _movementID);
        break;
    case ANIMATION_TO_LOOP_BACK:
        _loopState = ANIMATION_LOOP_FRONT;
        _currentPercent = std::fmod(_currentPercent, 1.0f);
        // The zero check matters because fmod by zero yields NaN. Frame 12 of a 10-frame
        // transition carries on at frame 2.
        _currentFrame =
            _segmentFrames != 0 ? std::fmod(_currentFrame, static_cast<float>(_segmentFrames)) : 0.0f;
        _segmentFrames = std::max(_tweenDuration, 1);
        movementEvent(_armature, MovementEventType::Start, _movementID);
        break;
    // A running loop lands here at each end: frame 43 of a 40-frame segment continues at 3, so the
    // overshoot is not lost.
    default:
        if (_segmentFrames > 0)
            _currentFrame = std::fmod(_currentFrame, static_cast<float>(_segmentFrames));
        movementEvent(_armature, MovementEventType::LoopComplete, _movementID);
        break;
    }
}

void ArmatureAnimation::update(float seconds)
{
    ProcessBase::update(seconds);
    // Tweens may leave the list while events are raised (a listener playing another movement).
    const std::vector<Tween*> tweens = _tweenList;
    for (Tween* tween : tweens)
        tween->update(seconds);

    if (_armature != nullptr && (!_frameEventQueue.empty() || !_movementEventQueue.empty()))
    {
        // A listener may drop the last outside reference to the armature, which owns this object.
        // The extra reference, given back by the autorelease pool, keeps both alive while the
        // queues are emptied.
        _armature->retain();
        _armature->autorelease();
    }
    while (!_frameEventQueue.empty())
    {
        // The event leaves the queue before the listener runs, so a nested update does not deliver
        // it twice.
        const FrameEvent event = std::move(_frameEventQueue.front());
        _frameEventQueue.pop_front();
        // Frame events raised while a listener runs, for instance by a movement it starts, are
        // discarded rather than added to the queue being emptied.
        _ignoreFrameEvent = true;
        if (_frameEventTarget != nullptr && _frameEventMember != nullptr)
            (_frameEventTarget->*_frameEventMember)(event.bone, event.frameEventName, event.originFrameIndex,
                                                    event.currentFrameIndex);
        if (_frameCallback)
            _frameCallback(event.bone, event.frameEventName, event.originFrameIndex, event.currentFrameIndex);
        _ignoreFrameEvent = false;
    }
    while (!_movementEventQueue.empty())
    {
        const MovementEvent event = std::move(_movementEventQueue.front());
        _movementEventQueue.pop_front();
        if (_movementEventTarget != nullptr && _movementEventMember != nullptr)
            (_movementEventTarget->*_movementEventMember)(event.armature, event.movementType,
                                                          event.movementID);
        if (_movementCallback)
            _movementCallback(event.armature, event.movementType, event.movementID);
    }
}

void ArmatureAnimation::frameEvent(Bone* bone, const std::string& frameEventName, int originFrameIndex,
                                   int currentFrameIndex)
{
    const bool listening = (_frameEventTarget != nullptr && _frameEventMember != nullptr) || _frameCallback;
    if (listening && !_ignoreFrameEvent)
        _frameEventQueue.push_back(FrameEvent{bone, frameEventName, originFrameIndex, currentFrameIndex});
}

// The ignore flag does not apply here, so movement events are queued even during a jump or a frame
// listener. The queue stores its own copy of the ID, as play overwrites _movementID.
void ArmatureAnimation::movementEvent(Armature* armature, MovementEventType type,
                                      const std::string& movementID)
{
    const bool listening =
        (_movementEventTarget != nullptr && _movementEventMember != nullptr) || _movementCallback;
    if (listening)
        _movementEventQueue.push_back(MovementEvent{armature, type, movementID});
}

} // namespace kilnstudio
