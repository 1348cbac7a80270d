#pragma once

// The framework's animation over a layout's timeline: track 0 plays the timeline itself, every further
// track an independent copy, so that several named animations of one layout can run at once. The
// engine's action manager never runs these timelines; the node's AnimationComponent steps them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "framework/Kiln/AnimationComponent.h"

namespace kiln
{
class Node;
}

namespace QethGames::KilnStudio
{

class Animation : public Kiln::IAnimation
{
public:
    class Track;

    // Adds the whole-timeline animation "-- ALL --" (0 to the duration) unless present, turns the
    // engine's inner-action key frames into the framework's, and starts the timeline on the node as
    // track 0. Both must not be null; the node is borrowed and must outlive the animation's plays.
    Animation(kilnstudio::timeline::ActionTimeline* timeline, kiln::Node* node);
    ~Animation() override;

    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    std::optional<Timeline> GetTimeline(std::string_view name) const override;
    int GetState(std::size_t track) const override;
    bool Play(std::size_t track, const Timeline& timeline, Completion completion, float speed) override;
    bool PlayLooped(std::size_t track, const Timeline& timeline, float speed) override;
    bool GotoAndStop(std::size_t track, std::string_view name, float seconds) override;
    void Pause(std::size_t track) override;
    void Resume(std::size_t track) override;
    void Stop(std::size_t track) override;
    std::optional<Timeline> GetCurrent(std::size_t track) const override;
    float GetSpeed(std::size_t track) const override;
    void SetSpeed(std::size_t track, float speed) override;
    void GotoTime(std::size_t track, float seconds) override;
    void SetEventHandler(EventHandler handler) override;
    void Step(float seconds) override;

private:
    // The track, or null when the number is beyond the list or its slot is empty (borrowed).
    Track* Find(std::size_t track) const;
    // The track, made from a copy of track 0's timeline when its slot is empty.
    Track& Obtain(std::size_t track);

    // Slot 0 is filled from construction on; the others may be empty. Shared so that the timeline's
    // callbacks can tell whether their track still exists.
    std::vector<std::shared_ptr<Track>> tracks_;
};

// One playback channel: a timeline (held), its current play and its event handler.
class Animation::Track : public std::enable_shared_from_this<Track>
{
public:
    struct Playback
    {
        // A process-wide counter: yields its value, then counts up by one.
        static std::uint64_t GenerateID();

        Completion completion;
        std::string name;
        // The named animation's first frame in the timeline.
        int firstFrame = 0;
        bool loop = false;
        std::uint64_t id = 0;
    };

    // Call Start before anything else.
    Track(kilnstudio::timeline::ActionTimeline* timeline, EventHandler handler);
    ~Track();

    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    // Registers the frame-event function and starts the timeline on the node.
    void Start(kiln::Node* node);

    bool Play(const Timeline& timeline, Completion completion, float speed, bool loop);
    // Drops the current play (its completion is destroyed, not called) and pauses the timeline.
    void Drop();

    kilnstudio::timeline::ActionTimeline* GetActionTimeline() const { return timeline_.get(); }
    const std::optional<Playback>& GetPlayback() const { return playback_; }
    const EventHandler& GetEventHandler() const { return handler_; }
    void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }

private:
    // The end function of play `id`, run by the timeline at the named animation's last frame.
    void OnEnd(std::uint64_t id);
    void OnEvent(kilnstudio::timeline::Frame* frame);

    kiln::RefPtr<kilnstudio::timeline::ActionTimeline> timeline_;
    std::optional<Playback> playback_;
    EventHandler handler_;
};

// Wraps the timeline in an Animation for the node and attaches it as the node's AnimationComponent.
// Null arguments, or a node that already has one, are refused with a log line.
void AttachAnimation(kiln::Node* node, kilnstudio::timeline::ActionTimeline* timeline);
// For a nested layout: when the node (tag other than -1) runs a timeline under its own tag, stops that
// action and attaches the timeline with AttachAnimation instead.
void AttachInnerTimeline(kiln::Node* node);

} // namespace QethGames::KilnStudio
