#pragma once

#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/armature/Datas.h"
#include "extensions/kilnstudio/armature/ProcessBase.h"

namespace kilnstudio
{

class ArmatureAnimation;
class Bone;

// Easing codes of key frames beyond the engine's curves.
inline constexpr int TWEEN_EASING_LINEAR = 0;
inline constexpr int TWEEN_EASING_CUSTOM = -1;
inline constexpr int TWEEN_EASING_HOLD = 10000;

// Plays one bone's track of the current movement: finds the key frames around the played time, eases
// between them and writes the pose into the bone's tween data, switching the bone's display, z order,
// blend function and nested movement when a key frame is reached. Owned by its bone; the track belongs
// to the movement, the tween data to the bone. Main thread only.
class Tween : public ProcessBase
{
public:
    // Autoreleased; never null.
    [[nodiscard]] static Tween* create(Bone* bone);

    virtual bool init(Bone* bone);

    // Starts the track (non-empty) with a transition from the bone's current pose.
    virtual void play(MovementBoneData* track, int transitionFrames, int tweenFrames, int loop, int easing);
    using ProcessBase::play;
    // Stands on the frame (the transition is skipped) and plays or pauses from there.
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    virtual void setMovementBoneData(MovementBoneData* track) { _movementBoneData = track; }
    virtual MovementBoneData* getMovementBoneData() const { return _movementBoneData; }
    void setAnimation(ArmatureAnimation* animation) { _animation = animation; }
    ArmatureAnimation* getAnimation() const { return _animation; }

    // The eased percent of the current segment for the percent of the track; moves to the segment that
    // holds the played frame first, raising the events of the key frames passed.
    virtual float locateKeyFrames(float percent);
    // The segment from one key frame to the next; entering the first.
    virtual void setSegment(FrameData* fromFrame, FrameData* toFrame, bool limitRotation);
    // The pose at the percent of the segment into the node (the bone's tween data for null); returns it.
    virtual FrameData* applyTween(float percent, FrameData* node);
    virtual void applyColorTween(float percent, FrameData* node);
    // Display, z order, blend function and nested movement of the key frame.
    virtual void enterKeyFrame(FrameData* keyFrame);

    const FrameData& getFrom() const { return *_from; }
    const FrameData& getBetween() const { return *_between; }
    int getFrameEasing() const { return _frameEasing; }
    int getBetweenDuration() const { return _betweenDuration; }
    int getKeyFrameStart() const { return _frameTweenStart; }
    int getFromIndex() const { return _fromIndex; }
    int getToIndex() const { return _toIndex; }
    bool hasPassedLastFrame() const { return _passLastFrame; }

protected:
    Tween() = default;

    void onProgress() override;

private:
    void resetSearch();

    MovementBoneData* _movementBoneData = nullptr;
    FrameData* _tweenData = nullptr;
    kiln::RefPtr<FrameData> _from;
    kiln::RefPtr<FrameData> _between;
    Bone* _bone = nullptr;
    int _frameEasing = 0;
    int _betweenDuration = 0;
    int _frameTweenStart = 0;
    int _fromIndex = 0;
    int _toIndex = 0;
    ArmatureAnimation* _animation = nullptr;
    bool _passLastFrame = false;
};

} // namespace kilnstudio
