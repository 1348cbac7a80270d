#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/2d/Action.h"
#include "engine/2d/PlayableProtocol.h"
#include "engine/base/Vector.h"
#include "extensions/kilnstudio/timeline/Timeline.h"

namespace kilnstudio::timeline
{

// The clip that stands for a whole timeline, from frame 0 to its duration.
inline constexpr std::string_view WholeTimelineClipName = "-- ALL --";

// A named frame range with an optional callback run when the range's end frame is reached.
struct AnimationClip
{
    std::string name;
    int startFrame = 0;
    int endFrame = 0;
    std::function<void()> onClipEnd;
};

// Plays the timelines of a layout on its node tree: started on the tree's root, it binds every timeline
// to the node that carries its action tag, counts frames at a fixed 1/60 s from the frame time and lets
// the timelines apply their key frames. It never finishes by itself. Runs as an ordinary action or
// driven by its owner through startWithTarget and step. Owns its timelines (each retained once per list
// it is in) and its callbacks; the target and the bound nodes are borrowed. Main thread only.
class ActionTimeline : public kiln::Action, public kiln::PlayableProtocol
{
public:
    [[nodiscard]] static ActionTimeline* create();
    ~ActionTimeline() override;

    // A stopped copy at frame 0 with the same timelines, duration, speed, clips and clip end callbacks;
    // no frame-event callback and no other frame-end callbacks. Autoreleased.
    [[nodiscard]] ActionTimeline* clone() const override;
    ActionTimeline* reverse() const override { return nullptr; }
    bool isDone() const override { return false; }
    // Takes the target's tag and binds the timelines to the target's tree by action tag.
    void startWithTarget(kiln::Node* target) override;
    // Pauses.
    void stop() override;
    void step(float dt) override;

    // Plays the clip's range; an unknown name does nothing.
    virtual void playClip(const std::string& name, bool loop);
    virtual bool init() { return true; }
    virtual void playFrom(int startFrame);
    virtual void playFrom(int startFrame, bool loop);
    virtual void playRange(int startFrame, int endFrame, bool loop);
    // Plays from currentFrame within [startFrame, endFrame]; the timelines are sought to it.
    virtual void playRange(int startFrame, int endFrame, int currentFrame, bool loop);
    virtual void pauseAtFrame(int frame);
    virtual void pause() { _playing = false; }
    virtual void resume() { _playing = true; }
    virtual bool isPlaying() const { return _playing; }
    virtual void setSpeed(float speed) { _speed = speed; }
    virtual float getSpeed() const { return _speed; }
    virtual void setDuration(int duration) { _duration = duration; }
    virtual int getDuration() const { return _duration; }
    virtual int getStartFrame() const { return _startFrame; }
    virtual int getEndFrame() const { return _endFrame; }
    // Moves the counter within [startFrame, endFrame] without applying anything; ignored outside.
    virtual void setCurrentFrame(int frame);
    virtual int getCurrentFrame() const { return _currentFrame; }

    // A timeline is held once per tag.
    virtual void addTimeline(Timeline* timeline);
    virtual void removeTimeline(Timeline* timeline);
    // The live list, in order of addition.
    virtual const kiln::Vector<Timeline*>& getTimelines() const { return _timelines; }

    // An existing name keeps its clip; the clip's end callback is registered at its end frame.
    virtual void addClip(const AnimationClip& clip);
    virtual void removeClip(const std::string& name);
    virtual bool hasClip(std::string_view name) const;
    // The clip of that name; an unknown name gives an empty clip (no name, frames 0).
    virtual const AnimationClip& getClip(std::string_view name) const;
    virtual void setClipEndCallback(const std::string& name, std::function<void()> callback);

    // Callbacks run when the counter lands on their frame, in key order; an empty callable is ignored.
    virtual void addFrameEndCallback(int frame, std::string_view key, std::function<void()> callback);
    virtual void removeFrameEndCallback(int frame, std::string_view key);
    virtual void removeFrameEndCallbacks(int frame);
    virtual void clearFrameEndCallbacks();

    // From frame 0.
    void start() override { playFrom(0); }
    // Seeks every timeline (only once the action has a target).
    virtual void seekFrame(int frame);
    // Walks every timeline forward; needs no target.
    virtual void advanceToFrame(int frame);
    virtual void runFrameEndCallbacks(int frame);
    virtual void fireFrameEvent(Frame* frame);

    void setFrameEventCallback(std::function<void(Frame*)> callback)
    {
        _frameEventCallback = std::move(callback);
    }

protected:
    ActionTimeline() = default;

    using FrameEndCallbacks = std::map<std::string, std::function<void()>, std::less<>>;

    std::map<int, kiln::Vector<Timeline*>> _timelinesByTag;
    kiln::Vector<Timeline*> _timelines;
    int _duration = 0;
    double _time = 0.0;
    float _speed = 1.0f;
    float _frameInterval = 1.0f / 60.0f;
    bool _playing = false;
    int _currentFrame = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    bool _loop = false;
    std::function<void(Frame*)> _frameEventCallback;
    std::map<int, FrameEndCallbacks> _frameEndCallbacks;
    std::map<std::string, AnimationClip, std::less<>> _clips;
};

} // namespace kilnstudio::timeline
