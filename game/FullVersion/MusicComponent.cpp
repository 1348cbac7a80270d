/*
 * Lets a layout node request a music theme: the handler turns the layout's argument into a
 * component, which asks the music for its theme on entering the scene.
 */
#include "game/FullVersion/MusicComponent.h"

#include <new>

#include "engine/2d/Node.h"
#include "game/Kiln/Creation.h"

namespace Velmora::FullVersion
{

MusicComponent* MusicComponent::Create(std::shared_ptr<Music> music, MusicTheme theme)
{
    return Kiln::Initialized(new (std::nothrow) MusicComponent(std::move(music), theme));
}

MusicComponent::MusicComponent(std::shared_ptr<Music> music, MusicTheme theme)
    : theme_(theme), music_(std::move(music))
{
}

void MusicComponent::onEnter()
{
    Component::onEnter();
    // No null check is needed here, because init refuses a component without music.
    music_->Play(theme_);
}

QethGames::KilnStudio::Context::Handler MusicComponent::Handler(std::weak_ptr<Music> music)
{
    return [music = std::move(music)](kiln::Node* node, std::string_view, std::string_view argument)
    {
        // Locked when a layout is loaded, not when the handler is made; the component then keeps
        // the music alive.
        std::shared_ptr<Music> locked = music.lock();
        const std::optional<MusicTheme> theme = ToMusicTheme(argument);
        if (!locked || !theme || node == nullptr)
            return;
        if (MusicComponent* component = Create(std::move(locked), *theme))
            node->addComponent(component);
    };
}

} // namespace Velmora::FullVersion
