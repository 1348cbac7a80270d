#pragma once

// The application's sound wiring: the music and its pause with the application, the sounding buttons and
// the "Music" handler on the layout loader, and the two saved switches "MusicOff" and "SoundOff" of the
// save document's defaults. Lives as long as the application. Main thread only.

#include <memory>

#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/Application.h"
#include "game/Storage/KeptRecord.h"
#include "game/Storage/State.h"

namespace QethGames::Sound
{
class IMusic;
class IPlayer;
} // namespace QethGames::Sound

namespace Velmora::Scene
{
class Stack;
}

namespace Velmora::FullVersion
{

class ApplicationState;
class Music;
class TransitionSound;

class ApplicationSoundContext : public Storage::IStateHandler
{
public:
    // Pauses and resumes the music player with the application, while the player's own switch is on.
    class AppHandler : public QethGames::System::IApplicationHandler
    {
    public:
        AppHandler(std::shared_ptr<QethGames::System::IApplication> application,
                   std::shared_ptr<QethGames::Sound::IMusic> player);
        ~AppHandler() override;
        AppHandler(const AppHandler&) = delete;
        AppHandler& operator=(const AppHandler&) = delete;

        void OnPauseApplication() override;
        void OnResumeApplication() override;

    private:
        std::shared_ptr<QethGames::System::IApplication> application_;
        std::shared_ptr<QethGames::Sound::IMusic> player_;
    };

    // The scene context's application context gives the two players, its layout loader the loader and
    // its stack the screen changes that sound (none without a stack).
    ApplicationSoundContext(std::shared_ptr<QethGames::System::IApplication> application,
                            std::shared_ptr<ApplicationState> state,
                            std::shared_ptr<QethGames::Sound::IPlayer> player,
                            std::shared_ptr<QethGames::Sound::IMusic> musicPlayer,
                            const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                            std::shared_ptr<Scene::Stack> stack = nullptr);
    ~ApplicationSoundContext() override;
    ApplicationSoundContext(const ApplicationSoundContext&) = delete;
    ApplicationSoundContext& operator=(const ApplicationSoundContext&) = delete;

    // Writes the two switches into the defaults.
    void SaveState() override;
    // "SectionsSound", "Music" and the three sounding buttons ("Button", "AnimatedButton",
    // "AnimatedSelectableButton"), each holding its player or music weakly.
    void BindNodeLoader(QethGames::KilnStudio::NodeLoader& loader) const;

    const std::shared_ptr<Music>& GetMusic() const { return music_; }

private:
    std::unique_ptr<AppHandler> appHandler_;
    std::shared_ptr<Storage::UserDefaults> defaults_;
    std::unique_ptr<TransitionSound> transitionSound_;
    std::shared_ptr<QethGames::Sound::IPlayer> player_;
    std::shared_ptr<Music> music_;
    std::shared_ptr<ApplicationState> state_;
};

} // namespace Velmora::FullVersion
