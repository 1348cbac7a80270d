/*
 * Forwards the settings dialog's switches to the music or the sound player and keeps no state
 * itself; a missing target reads as off and ignores changes.
 */
#include "game/Composition/SoundSettings.h"

#include "framework/Sound/IPlayer.h"
#include "game/FullVersion/Music.h"

namespace Velmora::FullVersion
{

SoundSettings::SoundSettings(std::shared_ptr<Music> music, std::shared_ptr<QethGames::Sound::IPlayer> player)
    : music_(std::move(music)), player_(std::move(player))
{
}

bool SoundSettings::IsEnabled(int kind) const
{
    if (kind != 0)
        return music_ && music_->IsEnabled();
    return player_ && player_->IsEnabled();
}

void SoundSettings::SetEnabled(int kind, bool enabled)
{
    // The braces matter: without them the else would pair with the music_ test, and kind 0 would
    // change nothing.
    if (kind != 0)
    {
        if (music_)
            music_->SetEnabled(enabled);
    }
    else if (player_)
        player_->SetEnabled(enabled);
}

} // namespace Velmora::FullVersion
