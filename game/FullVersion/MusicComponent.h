#pragma once

#include <memory>
#include <string_view>

#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/Context.h"
#include "game/FullVersion/Music.h"

namespace Velmora::FullVersion
{

// Requests its theme each time its node enters the running scene. Named after the music's type.
class MusicComponent : public QethGames::Kiln::Component<Music>
{
public:
    // Autoreleased; null when allocation fails or the music is null.
    [[nodiscard]] static MusicComponent* Create(std::shared_ptr<Music> music, MusicTheme theme);

    // The "Music" layout handler: its argument names the theme. It holds the music weakly; a gone music
    // or a name that is not a theme attaches nothing.
    static QethGames::KilnStudio::Context::Handler Handler(std::weak_ptr<Music> music);

    bool init() override { return music_ != nullptr; }
    void onEnter() override;

    MusicTheme GetTheme() const { return theme_; }

private:
    MusicComponent(std::shared_ptr<Music> music, MusicTheme theme);

    MusicTheme theme_;
    std::shared_ptr<Music> music_;
};

} // namespace Velmora::FullVersion
