// The timeline action: a frame counter at 1/60 s that moves once the time has left the current frame by
// a whole interval, timelines bound to nodes by action tag, clips as named ranges with end callbacks.
// Time sums are double, products single precision; positions are compared in frames with a small
// tolerance for the rounding of those products.

#include "extensions/kilnstudio/timeline/ActionTimeline.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/2d/Node.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"

namespace kilnstudio::timeline
{

namespace
{
// How far, in frames, a frame time may miss a whole frame through rounding and still count as on it.
constexpr double FrameTolerance = 1e-4;
} // namespace

ActionTimeline* ActionTimeline::create()
{
    auto* action = new ActionTimeline();
    action->autorelease();
    return action;
}

ActionTimeline::~ActionTimeline()
{
    // A timeline that outlives its action (someone else holds it) must not point back here.
    for (Timeline* timeline : _timelines)
    {
        if (timeline->getActionTimeline() == this)
        {
            timeline->setActionTimeline(nullptr);
            timeline->setNode(nullptr);
        }
    }
}

// ---- Copies and binding ---------------------------------------------------------------------------------

ActionTimeline* ActionTimeline::clone() const
{
    ActionTimeline* action = create();
    action->_duration = _duration;
    action->_speed = _speed;
    for (const auto& [tag, timelines] : _timelinesByTag)
    {
        for (const Timeline* timeline : timelines)
            action->addTimeline(timeline->clone());
    }
    for (const auto& [name, clip] : _clips)
        action->addClip(clip);
    return action;
}

namespace
{

void bindTree(kiln::Node* node, std::map<int, kiln::Vector<Timeline*>>& timelinesByTag)
{
    if (auto* data = dynamic_cast<ComExtensionData*>(node->getComponent(ComExtensionData::Name)))
    {
        if (auto found = timelinesByTag.find(data->getActionTag()); found != timelinesByTag.end())
        {
            for (Timeline* timeline : found->second)
                timeline->setNode(node);
        }
    }
    for (kiln::Node* child : node->getChildren())
        bindTree(child, timelinesByTag);
}

} // namespace

void ActionTimeline::startWithTarget(kiln::Node* target)
{
    kiln::Action::startWithTarget(target);
    if (target == nullptr)
        return;
    setTag(target->getTag());
    bindTree(target, _timelinesByTag);
}

void ActionTimeline::stop()
{
    pause();
}

// ---- Playing --------------------------------------------------------------------------------------------

void ActionTimeline::step(float dt)
{
    if (!_playing || _timelinesByTag.empty() || _duration == 0)
        return;

    _time += static_cast<double>(dt * _speed);
    // Compared in frames, with room for the rounding of single-precision frame times: a whole interval
    // stepped as 1/60 s must move the counter by one frame, never hold it or skip the end frame.
    const double frames = _time / static_cast<double>(_frameInterval);
    if (std::fabs(frames - _currentFrame) < 1.0 - FrameTolerance)
        return;

    if (frames - _endFrame < 1.0 - FrameTolerance)
    {
        // Below the end frame, so only a time far below 0 needs holding to the int range.
        const double frame = std::trunc(frames + std::copysign(FrameTolerance, frames));
        _currentFrame = static_cast<int>(std::max(frame, static_cast<double>(INT_MIN)));
        advanceToFrame(_currentFrame);
        runFrameEndCallbacks(_currentFrame);
        return;
    }

    _playing = _loop;
    if (_loop)
    {
        playRange(_startFrame, _endFrame, true);
        return;
    }
    _time = static_cast<double>(static_cast<float>(_endFrame) * _frameInterval);
    if (_currentFrame == _endFrame)
        return;
    _currentFrame = _endFrame;
    advanceToFrame(_endFrame);
    runFrameEndCallbacks(_currentFrame);
}

void ActionTimeline::playClip(const std::string& name, bool loop)
{
    if (auto found = _clips.find(name); found != _clips.end())
        playRange(found->second.startFrame, found->second.endFrame, loop);
}

void ActionTimeline::playFrom(int startFrame)
{
    playFrom(startFrame, true);
}

void ActionTimeline::playFrom(int startFrame, bool loop)
{
    playRange(startFrame, _duration, loop);
}

void ActionTimeline::playRange(int startFrame, int endFrame, bool loop)
{
    playRange(startFrame, endFrame, startFrame, loop);
}

void ActionTimeline::playRange(int startFrame, int endFrame, int currentFrame, bool loop)
{
    _startFrame = startFrame;
    _endFrame = endFrame;
    _currentFrame = currentFrame;
    _loop = loop;
    _time = static_cast<double>(_frameInterval * static_cast<float>(currentFrame));
    resume();
    seekFrame(_currentFrame);
}

void ActionTimeline::pauseAtFrame(int frame)
{
    _startFrame = _currentFrame = frame;
    _time = static_cast<double>(_frameInterval * static_cast<float>(frame));
    pause();
    seekFrame(_currentFrame);
}

void ActionTimeline::setCurrentFrame(int frame)
{
    if (frame < _startFrame || frame > _endFrame)
        return;
    _currentFrame = frame;
    _time = static_cast<double>(_frameInterval * static_cast<float>(frame));
}

void ActionTimeline::seekFrame(int frame)
{
    if (_target == nullptr)
        return;
    for (Timeline* timeline : _timelines)
        timeline->seekFrame(frame);
}

void ActionTimeline::advanceToFrame(int frame)
{
    for (Timeline* timeline : _timelines)
        timeline->advanceToFrame(frame);
}

// ---- Timelines ------------------------------------------------------------------------------------------

void ActionTimeline::addTimeline(Timeline* timeline)
{
    kiln::Vector<Timeline*>& tagged = _timelinesByTag[timeline->getActionTag()];
    if (tagged.contains(timeline))
        return;
    _timelines.pushBack(timeline);
    tagged.pushBack(timeline);
    timeline->setActionTimeline(this);
}

void ActionTimeline::removeTimeline(Timeline* timeline)
{
    auto found = _timelinesByTag.find(timeline->getActionTag());
    if (found == _timelinesByTag.end() || !found->second.contains(timeline))
        return;
    timeline->setActionTimeline(nullptr);
    // Held by both lists: the first erase cannot destroy it.
    found->second.eraseObject(timeline);
    _timelines.eraseObject(timeline);
}

// ---- Clips and callbacks --------------------------------------------------------------------------------

void ActionTimeline::addClip(const AnimationClip& clip)
{
    if (_clips.contains(clip.name))
        return;
    _clips.emplace(clip.name, clip);
    addFrameEndCallback(clip.endFrame, clip.name, clip.onClipEnd);
}

void ActionTimeline::removeClip(const std::string& name)
{
    auto found = _clips.find(name);
    if (found == _clips.end())
        return;
    removeFrameEndCallback(found->second.endFrame, name);
    _clips.erase(found);
}

bool ActionTimeline::hasClip(std::string_view name) const
{
    return _clips.find(name) != _clips.end();
}

const AnimationClip& ActionTimeline::getClip(std::string_view name) const
{
    static const AnimationClip noClip;
    auto found = _clips.find(name);
    return found != _clips.end() ? found->second : noClip;
}

void ActionTimeline::setClipEndCallback(const std::string& name, std::function<void()> callback)
{
    auto found = _clips.find(name);
    if (found == _clips.end())
        return;
    found->second.onClipEnd = callback;
    addFrameEndCallback(found->second.endFrame, name, std::move(callback));
}

void ActionTimeline::addFrameEndCallback(int frame, std::string_view key, std::function<void()> callback)
{
    if (!callback)
        return;
    FrameEndCallbacks& callbacks = _frameEndCallbacks[frame];
    if (auto found = callbacks.find(key); found != callbacks.end())
        found->second = std::move(callback);
    else
        callbacks.emplace(std::string(key), std::move(callback));
}

void ActionTimeline::removeFrameEndCallback(int frame, std::string_view key)
{
    auto found = _frameEndCallbacks.find(frame);
    if (found == _frameEndCallbacks.end())
        return;
    if (auto entry = found->second.find(key); entry != found->second.end())
        found->second.erase(entry);
    if (found->second.empty())
        _frameEndCallbacks.erase(found);
}

void ActionTimeline::removeFrameEndCallbacks(int frame)
{
    _frameEndCallbacks.erase(frame);
}

void ActionTimeline::clearFrameEndCallbacks()
{
    _frameEndCallbacks.clear();
}

void ActionTimeline::runFrameEndCallbacks(int frame)
{
    auto found = _frameEndCallbacks.find(frame);
    if (found == _frameEndCallbacks.end() || found->second.empty())
        return;
    // Callbacks may change the registrations; this pass runs the ones there were.
    const FrameEndCallbacks callbacks = found->second;
    for (const auto& [key, callback] : callbacks)
        callback();
}

void ActionTimeline::fireFrameEvent(Frame* frame)
{
    if (_frameEventCallback)
        _frameEventCallback(frame);
}

} // namespace kilnstudio::timeline
