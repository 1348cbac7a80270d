#pragma once

#include <memory>

#include "game/SettingsDialog/ISoundSettings.h"

namespace QethGames::Sound
{
class IPlayer;
}

namespace Velmora::FullVersion
{

class Music;

// The settings dialog's two switches: kind 0 the sound effects ("SoundButton"), any other kind the music
// ("MusicButton"). They reach the save document with the next save.
class SoundSettings : public SettingsDialog::ISoundSettings
{
public:
    SoundSettings(std::shared_ptr<Music> music, std::shared_ptr<QethGames::Sound::IPlayer> player);

    bool IsEnabled(int kind) const override;
    void SetEnabled(int kind, bool enabled) override;

private:
    std::shared_ptr<Music> music_;
    std::shared_ptr<QethGames::Sound::IPlayer> player_;
};

} // namespace Velmora::FullVersion
