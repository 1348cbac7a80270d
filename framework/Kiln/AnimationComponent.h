#pragma once

// Named timeline animations of a node on numbered tracks, the component that advances them every frame,
// and the free functions game code plays them with.
//
// Times are seconds here and frames at 60 per second inside timelines. Track numbers index a growable
// list of tracks; a track that was never used answers as idle. Main thread only: completion functions
// and event handlers run inside Step, that is inside the owner node's per-frame update.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Kiln/Component.h"

namespace kiln
{
class Node;
}

namespace QethGames::Kiln
{

inline constexpr float kAnimationFramesPerSecond = 60.0f;

// Seconds to a frame index, cutting the fraction. A time made from a whole frame count (frames / 60 in
// single precision) may fall a rounding step short of it; that still counts as the whole frame.
[[nodiscard]] int FramesFromSeconds(float seconds);
[[nodiscard]] inline float SecondsFromFrames(int frames)
{
    return static_cast<float>(frames) / kAnimationFramesPerSecond;
}

class IAnimation
{
public:
    // As a play argument, end == start (the default record) plays the whole named animation; otherwise
    // start and end select a part of it and position is where playing begins, all in seconds from the
    // animation's first frame.
    struct Timeline
    {
        float start = 0.0f;
        float end = 0.0f;
        float position = 0.0f;
        std::string name;
    };

    // The text of the event frame just reached.
    struct Event
    {
        virtual ~Event() = default;
        std::string name;
    };

    // The result is ignored.
    using EventHandler = std::function<bool(const Event&)>;
    using Completion = std::function<void()>;

    virtual ~IAnimation() = default;

    // The named animation as start 0, end its length, position 0; nothing for an unknown name.
    [[nodiscard]] virtual std::optional<Timeline> GetTimeline(std::string_view name) const = 0;
    // 0 idle (no track or no current play), 1 playing, 2 paused.
    [[nodiscard]] virtual int GetState(std::size_t track) const = 0;
    // Plays once, replacing the track's current play (whose completion is not called); the completion
    // runs when the named animation's last frame is reached. False, and nothing changes, for an unknown
    // name. Creates the track when needed.
    virtual bool Play(std::size_t track, const Timeline& timeline, Completion completion, float speed) = 0;
    virtual bool PlayLooped(std::size_t track, const Timeline& timeline, float speed) = 0;
    // Drops the current play and shows the frame at that time of the named animation, paused; false for
    // an unknown name. Creates the track when needed.
    virtual bool GotoAndStop(std::size_t track, std::string_view name, float seconds) = 0;
    // These act on a current play only.
    virtual void Pause(std::size_t track) = 0;
    virtual void Resume(std::size_t track) = 0;
    // Drops the play without its completion; the picture stays at the frame reached.
    virtual void Stop(std::size_t track) = 0;
    // The running range and position relative to the play's animation; nothing without a current play.
    [[nodiscard]] virtual std::optional<Timeline> GetCurrent(std::size_t track) const = 0;
    // 0 without a current play.
    [[nodiscard]] virtual float GetSpeed(std::size_t track) const = 0;
    virtual void SetSpeed(std::size_t track, float speed) = 0;
    // Moves the play's counter; a time outside the running range is ignored.
    virtual void GotoTime(std::size_t track, float seconds) = 0;
    // Every existing track gets a copy; tracks made later copy track 0's.
    virtual void SetEventHandler(EventHandler handler) = 0;
    // Advances every track, in ascending track number.
    virtual void Step(float seconds) = 0;
};

// Advances its animation in the owner's per-frame update. A node has at most one.
class AnimationComponent : public Component<AnimationComponent>
{
public:
    // Autoreleased; null when allocation fails.
    [[nodiscard]] static AnimationComponent* create(std::shared_ptr<IAnimation> animation);

    ~AnimationComponent() override;

    void update(float delta) override;
    // Schedules the owner's per-frame update, which calls update.
    void onEnter() override;

    // Shared with whoever asks.
    const std::shared_ptr<IAnimation>& GetAnimation() const { return animation_; }

private:
    explicit AnimationComponent(std::shared_ptr<IAnimation> animation) : animation_(std::move(animation)) {}

    std::shared_ptr<IAnimation> animation_;
};

// All of these do nothing (false, 0) on a node without an AnimationComponent. Plays use speed 1 and the
// whole named animation.
[[nodiscard]] bool HasAnimation(const kiln::Node* node, std::string_view name);
// The animation's length in seconds, 0 when absent.
[[nodiscard]] float GetAnimationDuration(const kiln::Node* node, std::string_view name);
void PlayAnimation(kiln::Node* node, std::string_view name, bool loop);
void PlayAnimationOnTrack(std::size_t track, kiln::Node* node, std::string_view name, bool loop);
void PlayAnimationWithCallback(kiln::Node* node, std::string_view name, IAnimation::Completion completion);
// Moves a play running on track 0 to that animation's end time; starts nothing by itself.
void ShowAnimationEnd(kiln::Node* node, std::string_view name);

} // namespace QethGames::Kiln
