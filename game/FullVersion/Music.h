#pragma once

// The application's background music: one playlist per theme, played on endlessly one random track after
// the other, never the same track twice in a row. Main thread only; the player reports ends on it too.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/FullVersion/MusicTheme.h"

namespace QethGames::Sound
{
class IMusic;
}
namespace QethGames::Utils
{
class IRandomizer;
}

namespace Velmora::FullVersion
{

class Music : public std::enable_shared_from_this<Music>
{
public:
    using Playlists = std::array<std::vector<std::string>, MusicThemeCount>;

    // The playlists the application plays, by theme.
    static Playlists DefaultPlaylists();

    // The randomizer draws in [0, 1).
    Music(std::shared_ptr<QethGames::Sound::IMusic> player,
          std::shared_ptr<QethGames::Utils::IRandomizer> randomizer, Playlists playlists);

    // Requests a theme; the running track goes on when the theme is already playing.
    void Play(MusicTheme theme);
    // The player's own switch: off stops the music, on plays the requested theme (if any).
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }
    // Silences the music while an advertisement with sound shows, without touching the player's switch
    // (which is what gets saved).
    void SetSuspended(bool suspended);
    bool IsSuspended() const { return suspended_; }
    // Starts (true) or stops (false) the playback of the current theme without changing the player's
    // switch: the advertisements' pause.
    void DoPlay(bool play) { SetSuspended(!play); }

    const std::string& GetCurrentTrack() const { return currentTrack_; }

private:
    bool IsAudible() const { return enabled_ && !suspended_; }
    void OnAudibleChanged(bool wasAudible);
    void DoPlay(MusicTheme theme);
    void OnTrackEnded(MusicTheme theme, unsigned generation);
    const std::string& PickTrack(MusicTheme theme);

    Playlists playlists_;
    MusicTheme currentTheme_ = MusicTheme::Menu;
    bool hasTheme_ = false;
    std::string currentTrack_;
    std::shared_ptr<QethGames::Utils::IRandomizer> randomizer_;
    std::shared_ptr<QethGames::Sound::IMusic> player_;
    bool enabled_ = true;
    bool suspended_ = false;
    // Tracks of the theme that failed to start in a row; at the playlist's length the theme rests until
    // it is requested again or the music is switched back on.
    std::size_t failedStarts_ = 0;
    // Tells a stale end report (of a track replaced since) from the current one.
    unsigned generation_ = 0;
};

} // namespace Velmora::FullVersion
