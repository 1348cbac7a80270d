#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "framework/Sound/ISource.h"

namespace QethGames::Sound
{

// The game's sound effects: the sound switch, a player volume over every sound's own, fire-and-forget
// sounds, sources and preloaded sources.
class IPlayer
{
public:
    virtual ~IPlayer() = default;

    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual float GetVolume() const = 0;
    virtual void SetVolume(float volume) = 0;
    // Starts one instance from the offset (seconds); whether it started. The completion, when given, runs
    // when it ends by itself.
    virtual bool Play(std::string_view path, float startOffset, float volume,
                      const std::function<void()>& completion) = 0;
    // A source for the file, owned by the caller; empty while sound is switched off.
    virtual std::unique_ptr<ISource> CreateSource(std::string_view path) = 0;
    // Loads the file, then hands the receiver a source that knows its duration (empty when the file
    // cannot be played or sound was switched off meanwhile).
    virtual void Load(std::string_view path,
                      const std::function<void(std::unique_ptr<ISource>&&)>& receiver) = 0;
};

} // namespace QethGames::Sound
