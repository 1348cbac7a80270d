#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/armature/Datas.h"
#include "extensions/kilnstudio/armature/ProcessBase.h"

namespace kilnstudio
{

class Armature;
class Bone;
class Tween;

enum class MovementEventType : std::int32_t
{
    Start = 0,
    Complete = 1,
    LoopComplete = 2,
};

// The movement player of one armature: chooses the movement, hands each bone's track to that bone's
// tween, advances the movement's clock (1/60 s frames), raises movement events (start when the
// transition ends, loop completion, completion) and frame events (key frames with an event name), and
// chains movements into sequences. Events are queued only while a listener of their kind is set and are
// delivered at the end of the update that raised them, frame events first.
//
// Owned by its armature (which it does not retain); the animation record and the user object are
// retained. Indexes outside the movement list are refused with a log line. Main thread only.
class ArmatureAnimation : public ProcessBase
{
public:
    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;
    using FrameCallback =
        std::function<void(Bone*, const std::string&, int originFrameIndex, int currentFrameIndex)>;
    // The member forms of the two listeners.
    using MovementMember = void (kiln::Ref::*)(Armature*, MovementEventType, const std::string&);
    using FrameMember = void (kiln::Ref::*)(Bone*, const std::string&, int, int);

    // Never null; the armature keeps the only reference.
    [[nodiscard]] static kiln::RefPtr<ArmatureAnimation> create(Armature* armature);

    virtual bool init(Armature* armature);

    // The speed of every movement (times the movement's own scale); passed on to nested armatures.
    virtual void setSpeedScale(float speedScale);
    virtual float getSpeedScale() const { return _speedScale; }
    virtual void setTimeScale(float timeScale) { setSpeedScale(timeScale); }
    virtual float getTimeScale() const { return getSpeedScale(); }

    // Plays the movement: transition frames -1 take the movement's own, loop < 0 the movement's own,
    // 0 plays once, > 0 loops. An empty name does nothing; an unknown one only forgets the movement.
    virtual void play(std::string_view movementName, int transitionFrames = -1, int loop = -1);
    using ProcessBase::play;
    virtual void playByIndex(int movementIndex, int transitionFrames = -1, int loop = -1);
    virtual void playWithIndex(int movementIndex, int transitionFrames = -1, int loop = -1)
    {
        playByIndex(movementIndex, transitionFrames, loop);
    }
    virtual void playAtIndex(int movementIndex, int transitionFrames = -1, int loop = -1)
    {
        playByIndex(movementIndex, transitionFrames, loop);
    }
    // Each entry once, one after the other (and again from the first with loop).
    virtual void playSequence(const std::vector<std::string>& movementNames, int transitionFrames = -1,
                              bool loop = true);
    // Refused whole when an index lies outside the movement list.
    virtual void playSequenceByIndex(const std::vector<int>& movementIndexes, int transitionFrames = -1,
                                     bool loop = true);
    // Stands on the frame of the current movement (ignored outside [0, duration)) and plays or stays
    // paused from there, raising no frame events for the frames skipped.
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    void pause() override;
    void resume() override;
    void stop() override;
    void update(float seconds) override;

    virtual void setAnimationData(AnimationData* data);
    virtual AnimationData* getAnimationData() const { return _animationData.get(); }
    virtual kiln::Ref* getUserObject() { return _userObject.get(); }
    virtual const kiln::Ref* getUserObject() const { return _userObject.get(); }
    virtual void setUserObject(kiln::Ref* userObject) { _userObject.reset(userObject); }

    // Listeners: setting one form leaves the other as it is; both are called when both are set (member
    // form first). An empty callable or a null target clears that form.
    void setMovementEventCallFunc(MovementCallback callback) { _movementCallback = std::move(callback); }
    void setFrameEventCallFunc(FrameCallback callback) { _frameCallback = std::move(callback); }
    void setMovementEventCallFunc(kiln::Ref* target, MovementMember member);
    void setFrameEventCallFunc(kiln::Ref* target, FrameMember member);

    const std::string& getCurrentMovementID() const { return _movementID; }
    MovementData* getCurrentMovement() const { return _movementData; }
    long long getMovementCount() const;
    bool isIgnoreFrameEvent() const { return _ignoreFrameEvent; }
    const std::vector<Tween*>& getTweenList() const { return _tweenList; }
    bool isSequenceActive() const { return _onMovementList; }

    // Called by the tweens while they search their key frames.
    void frameEvent(Bone* bone, const std::string& frameEventName, int originFrameIndex,
                    int currentFrameIndex);
    void movementEvent(Armature* armature, MovementEventType type, const std::string& movementID);

protected:
    ArmatureAnimation() = default;

    void onProgress() override;

private:
    struct FrameEvent
    {
        Bone* bone;
        std::string frameEventName;
        int originFrameIndex;
        int currentFrameIndex;
    };
    struct MovementEvent
    {
        Armature* armature;
        MovementEventType movementType;
        std::string movementID;
    };

    void updateMovementList();
    // The name at the index of the movement list; null (logged) outside it.
    const std::string* movementNameAt(int index) const;

    kiln::RefPtr<AnimationData> _animationData;
    float _speedScale = 1.0f;
    MovementData* _movementData = nullptr;
    Armature* _armature = nullptr;
    std::string _movementID;
    std::vector<Tween*> _tweenList;
    bool _ignoreFrameEvent = false;
    std::deque<FrameEvent> _frameEventQueue;
    std::deque<MovementEvent> _movementEventQueue;
    std::vector<std::string> _movementList;
    bool _onMovementList = false;
    bool _movementListLoop = false;
    std::size_t _movementIndex = 0;
    int _movementListDurationTo = 0;
    kiln::RefPtr<kiln::Ref> _userObject;
    kiln::Ref* _movementEventTarget = nullptr;
    MovementMember _movementEventMember = nullptr;
    kiln::Ref* _frameEventTarget = nullptr;
    FrameMember _frameEventMember = nullptr;
    MovementCallback _movementCallback;
    FrameCallback _frameCallback;
};

} // namespace kilnstudio
