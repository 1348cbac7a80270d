#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "framework/Sound/IPlayer.h"
#include "framework/Sound/ISource.h"

namespace QethGames::Kiln
{

// The game's sound effects over the engine's audio front end. Sources keep the player alive; the player
// keeps a list of its live sources (not owned) to pass on the sound switch and the player volume. Main
// thread only; always owned by a std::shared_ptr (CreateSource and Load need it).
class AudioEngineSoundPlayer : public Sound::IPlayer,
                               public std::enable_shared_from_this<AudioEngineSoundPlayer>
{
public:
    class Source;

    // Starts the engine's audio.
    AudioEngineSoundPlayer();

    bool IsEnabled() const override;
    void SetEnabled(bool enabled) override;
    float GetVolume() const override { return volume_; }
    void SetVolume(float volume) override;
    bool Play(std::string_view path, float startOffset, float volume,
              const std::function<void()>& completion) override;
    // Throws std::bad_weak_ptr when the player is not owned by a std::shared_ptr.
    std::unique_ptr<Sound::ISource> CreateSource(std::string_view path) override;
    void Load(std::string_view path,
              const std::function<void(std::unique_ptr<Sound::ISource>&&)>& receiver) override;

    // The sources' list, for their registrations.
    void AddHandler(Source* source, int priority);
    void RemoveHandler(Source* source);
    std::size_t GetSourceCount() const { return sources_.Count(); }

private:
    Velmora::HandlerList<Source> sources_;
    float volume_ = 1.0f;
};

// One reusable sound of the player, registered in its list while it lives.
class AudioEngineSoundPlayer::Source : public Sound::ISource
{
public:
    Source(std::string_view path, std::shared_ptr<AudioEngineSoundPlayer> player, float duration);
    // Stops a sound still playing and leaves the player's list.
    ~Source() override;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    int GetState() const override;
    void Play(float startOffset, const std::function<void()>& completion) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    bool IsLoop() const override { return loop_; }
    void SetLoop(bool loop) override;
    float GetVolume() const override { return volume_; }
    void SetVolume(float volume) override;
    float GetDuration() const override { return duration_; }
    float GetCurrentTime() const override;
    void SetCurrentTime(float seconds) override;

    // The engine stopped the sound without telling (sound switched off): not playing any more.
    void OnFinish();
    void SetPlayerVolume(float volume);

private:
    // Declared first: leaves the player's list last, after the sound stopped.
    Velmora::HandlerRegistration<AudioEngineSoundPlayer, Source> registration_;
    float playerVolume_;
    float volume_ = 1.0f;
    float duration_;
    bool loop_ = false;
    int audioId_ = -1;
    bool playing_ = false;
    std::string path_;
};

// Calls the callback once, in a later frame, when the engine no longer reports the sound as loading (an id
// it does not know counts as loaded). Waits for different ids never cancel each other.
void WaitForInitialization(int audioId, std::function<void(int)> callback);

} // namespace QethGames::Kiln
