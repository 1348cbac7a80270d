#pragma once

#include <functional>
#include <string_view>

#include "engine/base/RefPtr.h"
#include "framework/Sound/IMusic.h"

namespace kiln
{
class Scheduler;
}

namespace QethGames::Kiln
{

// The game's music over the engine's audio front end: one track at a time, played once (with a
// completion, found by a per-frame check on the director's scheduler) or looped. Every track starts at
// volume 1. Main thread only; the scheduler is retained.
class PlainAudioEngineMusic : public Sound::IMusic
{
public:
    PlainAudioEngineMusic();
    // Stops the track without its completion.
    ~PlainAudioEngineMusic() override;
    PlainAudioEngineMusic(const PlainAudioEngineMusic&) = delete;
    PlainAudioEngineMusic& operator=(const PlainAudioEngineMusic&) = delete;

    int GetState() const override { return state_; }
    bool IsEnabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;
    float GetVolume() const override;
    void SetVolume(float volume) override;
    void Play(std::string_view path, const std::function<void()>& completion) override;
    void PlayLoop(std::string_view path) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;

    // The end check, every frame while a once-played track is on: runs its completion once it ended.
    void update(float dt);

private:
    int audioId_ = -1;
    kiln::RefPtr<kiln::Scheduler> scheduler_;
    std::function<void()> completion_;
    bool enabled_ = true;
    int state_ = 0;
};

} // namespace QethGames::Kiln
