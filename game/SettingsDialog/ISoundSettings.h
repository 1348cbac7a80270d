#pragma once

namespace Velmora::SettingsDialog
{

// The settings dialog's sound switches: kind 0 the sound effects, any other kind the music.
class ISoundSettings
{
public:
    virtual ~ISoundSettings() = default;
    virtual bool IsEnabled(int kind) const = 0;
    virtual void SetEnabled(int kind, bool enabled) = 0;
};

} // namespace Velmora::SettingsDialog
