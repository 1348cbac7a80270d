#pragma once

namespace Velmora::FullVersion
{

// The game's music: the player's music-on setting and the playback of the current theme.
class Music
{
public:
    virtual ~Music() = default;
    // The music-on setting.
    virtual bool IsEnabled() const = 0;
    // Starts (true) or stops (false) the playback without changing the setting.
    virtual void DoPlay(bool play) = 0;
};

} // namespace Velmora::FullVersion
