#pragma once

#include <functional>

namespace QethGames::Sound
{

// One reusable sound: played, paused, resumed, stopped, looped, seeked and re-volumed, one instance at a
// time.
class ISource
{
public:
    virtual ~ISource() = default;

    // 0 not playing (or still loading), 1 playing, 2 paused.
    virtual int GetState() const = 0;
    // Starts the sound from the offset (seconds), stopping an instance still playing; the completion runs
    // when it ends by itself.
    virtual void Play(float startOffset, const std::function<void()>& completion) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Ends the sound without its completion.
    virtual void Stop() = 0;
    virtual bool IsLoop() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual float GetVolume() const = 0;
    virtual void SetVolume(float volume) = 0;
    // Seconds.
    virtual float GetDuration() const = 0;
    virtual float GetCurrentTime() const = 0;
    virtual void SetCurrentTime(float seconds) = 0;
};

} // namespace QethGames::Sound
