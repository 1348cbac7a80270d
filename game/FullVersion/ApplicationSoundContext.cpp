/*
 * Connects the saved sound switches, the music, the effects player and the layout loader. On
 * construction it listens to the application and the state, registers its handlers on the loader
 * and then applies the saved switches to the music and the player. While running, application
 * pauses reach the music player through AppHandler, and SaveState writes the current switches back
 * to the defaults.
 */
#include "game/FullVersion/ApplicationSoundContext.h"

#include "engine/ui/Button.h"
#include "framework/KilnStudio/AnimatedButton.h"
#include "framework/KilnStudio/ExtendedWidget.h"
#include "framework/Sound/IMusic.h"
#include "framework/Sound/IPlayer.h"
#include "framework/Utils/Randomizer.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/Music.h"
#include "game/FullVersion/MusicComponent.h"
#include "game/FullVersion/TransitionSound.h"
#include "game/Kiln/SectionsSwitcher.h"
#include "game/Kiln/WidgetWithSound.h"
#include "game/Storage/Storage.h"

namespace Velmora::FullVersion
{
namespace
{

constexpr const char* ClickSound = "Sounds/Click.wav";
constexpr const char* ScreenChangeSound = "Sounds/ScreenChange.wav";

// A saved switch is off only when its "...Off" value reads true.
bool IsSwitchedOff(const Storage::UserDefaults& defaults, std::string_view key)
{
    return Storage::ReadFlag(Storage::Get(defaults, key)).value_or(false);
}

// A loader factory of a sounding button of class T; the player is held weakly.
template <class T> struct SoundingButton
{
    // Locked anew for each button, so the registration doesn't keep the player alive; buttons
    // created after the player has gone are given a null one.
    std::weak_ptr<QethGames::Sound::IPlayer> player;
    kiln::Node* Create() const { return Kiln::WidgetWithSound<T>::Create(player.lock(), ClickSound); }
};

template <class T>
void RegisterSoundingButton(QethGames::KilnStudio::NodeLoader& loader, std::string_view name,
                            const std::shared_ptr<QethGames::Sound::IPlayer>& player)
{
    loader.RegisterFactory(name, QethGames::KilnStudio::Context::NodeFactory(SoundingButton<T>{player}));
}

} // namespace

// The application is given a bare pointer to this object, so the destructor has to take it back;
// the shared application_ keeps the application alive until then.
ApplicationSoundContext::AppHandler::AppHandler(std::shared_ptr<QethGames::System::IApplication> application,
                                                std::shared_ptr<QethGames::Sound::IMusic> player)
    : application_(std::move(application)), player_(std::move(player))
{
    if (application_)
        application_->AddHandler(this, 0);
}

ApplicationSoundContext::AppHandler::~AppHandler()
{
    if (application_)
        application_->RemoveHandler(this);
}

void ApplicationSoundContext::AppHandler::OnPauseApplication()
{
    if (player_ && player_->IsEnabled())
        player_->Pause();
}

// The switch is tested again here, so music turned off during the pause isn't resumed.
void ApplicationSoundContext::AppHandler::OnResumeApplication()
{
    if (player_ && player_->IsEnabled())
        player_->Resume();
}

// Members are initialised in their declared order, and the moves depend on it: the transition
// sound copies `player` before player_ takes it, the handler copies `musicPlayer` before the music
// takes it, and defaults_ reads `state` before state_ takes it. Reordering the members would pass
// on empty pointers. Without a state the defaults are a new record of its own.
ApplicationSoundContext::ApplicationSoundContext(
    std::shared_ptr<QethGames::System::IApplication> application, std::shared_ptr<ApplicationState> state,
    std::shared_ptr<QethGames::Sound::IPlayer> player, std::shared_ptr<QethGames::Sound::IMusic> musicPlayer,
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader, std::shared_ptr<Scene::Stack> stack)
    : appHandler_(std::make_unique<AppHandler>(std::move(application), musicPlayer)),
      defaults_(state ? state->defaults : std::make_shared<Storage::UserDefaults>()),
      transitionSound_(std::make_unique<TransitionSound>(player, ScreenChangeSound, std::move(stack))),
      player_(std::move(player)),
      music_(std::make_shared<Music>(std::move(musicPlayer),
                                     std::make_shared<QethGames::Utils::UniformDefaultRandomizer>(0.0, 1.0),
                                     Music::DefaultPlaylists())),
      state_(std::move(state))
{
    if (state_)
        state_->AddHandler(this, 0);
    if (loader)
        BindNodeLoader(*loader);
    // The saved values are inverted: a "MusicOff" of true disables the music, while a missing or
    // unreadable one leaves it on.
    music_->SetEnabled(!IsSwitchedOff(*defaults_, "MusicOff"));
    if (player_)
        player_->SetEnabled(!IsSwitchedOff(*defaults_, "SoundOff"));
}

// The state was given a bare pointer to this object, so it is withdrawn before the members go.
ApplicationSoundContext::~ApplicationSoundContext()
{
    if (state_)
        state_->RemoveHandler(this);
}

// Stores the opposite of each enabled flag, matching what the constructor reads: music that is on
// is saved as "MusicOff" false and starts enabled next time. Only the defaults record is changed
// here.
void ApplicationSoundContext::SaveState()
{
    (*defaults_)["MusicOff"] = kiln::Value(!music_->IsEnabled());
    (*defaults_)["SoundOff"] = kiln::Value(!(player_ && player_->IsEnabled()));
}

// Can be called for further loaders too, since it only reads the members; the constructor calls it
// for the loader it was given.
void ApplicationSoundContext::BindNodeLoader(QethGames::KilnStudio::NodeLoader& loader) const
{
    loader.RegisterHandler(
        "SectionsSound",
        [player = std::weak_ptr<QethGames::Sound::IPlayer>(player_)](kiln::Node* node, std::string_view,
                                                                     std::string_view)
        {
            // The player is locked when a node is loaded, and a node loaded after the player has
            // gone gets no sound component.
            std::shared_ptr<QethGames::Sound::IPlayer> locked = player.lock();
            if (node == nullptr || !locked)
                return;
            if (auto* component = Kiln::SectionSoundComponent::Create(locked, ScreenChangeSound))
                (void)node->addComponent(component);
        });
    loader.RegisterHandler("Music", MusicComponent::Handler(music_));
    // The three names differ only in the widget class they create; all share the same player and
    // click sound.
    RegisterSoundingButton<QethGames::KilnStudio::ExtendedWidget<kiln::ui::Button>>(loader, "Button",
                                                                                    player_);
    RegisterSoundingButton<QethGames::KilnStudio::AnimatedButton>(loader, "AnimatedButton", player_);
    RegisterSoundingButton<QethGames::KilnStudio::AnimatedSelectableButton>(
        loader, "AnimatedSelectableButton", player_);
}

} // namespace Velmora::FullVersion
