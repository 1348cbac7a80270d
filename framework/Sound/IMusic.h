#pragma once

#include <functional>
#include <string_view>

namespace QethGames::Sound
{

// The game's music: one track at a time, once with a completion or looped, with its own on/off switch.
class IMusic
{
public:
    virtual ~IMusic() = default;

    // 0 stopped, 1 playing, 2 paused.
    virtual int GetState() const = 0;
    virtual bool IsEnabled() const = 0;
    // Switching off stops the track; switching on starts nothing.
    virtual void SetEnabled(bool enabled) = 0;
    // The current track's volume; 0 without one.
    virtual float GetVolume() const = 0;
    virtual void SetVolume(float volume) = 0;
    // Plays the track once from its start; the completion runs in a frame after it ended (or at once in
    // the next frame when it could not start). Nothing while the music is switched off.
    virtual void Play(std::string_view path, const std::function<void()>& completion) = 0;
    virtual void PlayLoop(std::string_view path) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Ends the track without its completion.
    virtual void Stop() = 0;
};

} // namespace QethGames::Sound
