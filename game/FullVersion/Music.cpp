/*
 * Plays a theme's tracks one after another by starting a new track whenever the player reports an
 * end. Play, SetEnabled and SetSuspended lead to DoPlay, which picks a track and gives the player
 * a callback into OnTrackEnded, closing the loop. The generation number separates current
 * callbacks from outdated ones, and the failure count stops a theme whose tracks do not start.
 */
#include "game/FullVersion/Music.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "framework/Sound/IMusic.h"
#include "framework/Utils/Randomizer.h"

namespace Velmora::FullVersion
{
namespace
{

constexpr kiln::Logger logger{"MUSIC"};

// Draws before the choice falls back to the track after the current one.
constexpr int MaxDraws = 16;

// The enumerator's value is the position in Playlists, so the lists must be given in enumerator
// order.
std::size_t Index(MusicTheme theme)
{
    return static_cast<std::size_t>(theme);
}

} // namespace

Music::Playlists Music::DefaultPlaylists()
{
    const std::vector<std::string> tracks{"Sounds/Music1.mp3", "Sounds/Music2.mp3", "Sounds/Music3.mp3"};
    return Playlists{tracks, tracks, std::vector<std::string>{"Sounds/GameOver.mp3"}};
}

Music::Music(std::shared_ptr<QethGames::Sound::IMusic> player,
             std::shared_ptr<QethGames::Utils::IRandomizer> randomizer, Playlists playlists)
    : playlists_(std::move(playlists)), randomizer_(std::move(randomizer)), player_(std::move(player))
{
}

const std::string& Music::PickTrack(MusicTheme theme)
{
    // A static empty string lets the empty-list case return a reference that stays valid.
    static const std::string none;
    const std::vector<std::string>& list = playlists_[Index(theme)];
    if (list.empty())
        return none;
    if (list.size() == 1)
        return list.front();
    std::size_t index = 0;
    for (int draw = 0; draw < MaxDraws; ++draw)
    {
        // With no randomizer the draw is 0 each time, so playback alternates between the first two
        // tracks through the fallback below.
        const double r = randomizer_ ? randomizer_->Next() : 0.0;
        // Casting NaN or infinity to an integer is undefined, hence the check. With three tracks,
        // 0.5 scales to 1.5 and gives index 1; 1.0 scales to 3.0 and the min brings it back to 2.
        const double scaled =
            std::isfinite(r) ? std::clamp(r, 0.0, 1.0) * static_cast<double>(list.size()) : 0.0;
        index = std::min(static_cast<std::size_t>(scaled), list.size() - 1);
        if (list[index] != currentTrack_)
            return list[index];
    }
    // A randomizer that keeps answering the current track: take the one after it.
    return list[(index + 1) % list.size()];
}

void Music::DoPlay(MusicTheme theme)
{
    if (!player_)
        return;
    currentTrack_ = PickTrack(theme);
    const unsigned generation = ++generation_;
    // The callback holds the music weakly, since a strong pointer kept by the player would form an
    // ownership cycle.
    std::weak_ptr<Music> weak = weak_from_this();
    player_->Play(currentTrack_,
                  [weak, theme, generation]
                  {
                      if (auto music = weak.lock())
                          music->OnTrackEnded(theme, generation);
                  });
    if (player_->GetState() == 1)
        failedStarts_ = 0;
    else
        ++failedStarts_;
}

void Music::OnTrackEnded(MusicTheme theme, unsigned generation)
{
    if (generation != generation_ || !IsAudible() || !hasTheme_ || theme != currentTheme_)
        return;
    const std::size_t tracks = playlists_[Index(theme)].size();
    // With three tracks, the third failed start in a row reaches the limit. The warning is logged
    // once, because the increment below moves the count past the equality. An empty playlist uses
    // a limit of 1.
    if (failedStarts_ >= std::max<std::size_t>(tracks, 1))
    {
        if (failedStarts_ == std::max<std::size_t>(tracks, 1))
            logger.warning("no track of theme \"{}\" could start; the theme rests", ToString(theme));
        ++failedStarts_;
        return;
    }
    DoPlay(theme);
}

void Music::Play(MusicTheme theme)
{
    if (hasTheme_ && currentTheme_ == theme && player_ && player_->GetState() == 1)
        return;
    currentTheme_ = theme;
    hasTheme_ = true;
    failedStarts_ = 0;
    // While the music is inaudible the theme is only remembered; OnAudibleChanged starts it later.
    if (IsAudible())
        DoPlay(theme);
}

void Music::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    // Audibility is sampled before the change so that both switches count together: enabling while
    // suspended changes nothing audible and starts nothing.
    const bool wasAudible = IsAudible();
    enabled_ = enabled;
    OnAudibleChanged(wasAudible);
}

void Music::SetSuspended(bool suspended)
{
    if (suspended == suspended_)
        return;
    const bool wasAudible = IsAudible();
    suspended_ = suspended;
    OnAudibleChanged(wasAudible);
}

void Music::OnAudibleChanged(bool wasAudible)
{
    if (wasAudible == IsAudible())
        return;
    if (!IsAudible())
    {
        // Retires the running track's callback before Stop, so an end report caused by stopping is
        // ignored as stale.
        ++generation_;
        if (player_)
            player_->Stop();
    }
    else if (hasTheme_)
    {
        failedStarts_ = 0;
        DoPlay(currentTheme_);
    }
}

} // namespace Velmora::FullVersion
