/*
 * Plays one fixed sound when the scene stack starts a transfer. The work is done by a hidden
 * handler connected to the stack, which lives exactly as long as the TransitionSound that owns it.
 */
#include "game/FullVersion/TransitionSound.h"

#include <utility>

#include "base/HandlerRegistration.h"
#include "framework/Sound/IPlayer.h"
#include "game/Scene/Stack.h"

namespace Velmora::FullVersion
{

class TransitionSound::Impl : public Scene::ITransferHandler
{
public:
    Impl(std::shared_ptr<QethGames::Sound::IPlayer> player, std::string sound,
         std::shared_ptr<Scene::Stack> stack)
        : player_(std::move(player)), sound_(std::move(sound)), connection_(std::move(stack), this)
    {
    }

    void OnTransferStarted(const std::shared_ptr<Scene::Scene>& previousTop,
                           const std::shared_ptr<Scene::Scene>&) override
    {
        // No previous top means the first scene is arriving, which stays silent.
        if (previousTop != nullptr && player_ != nullptr)
            (void)player_->Play(sound_, 0.0f, 1.0f, nullptr); // a sound that cannot play is skipped
    }
    void OnTransferFinished(const std::shared_ptr<Scene::Scene>&,
                            const std::shared_ptr<Scene::Scene>&) override
    {
    }

private:
    std::shared_ptr<QethGames::Sound::IPlayer> player_;
    std::string sound_;
    // Declared last, so it is made once the player and sound are set and destroyed before them.
    // Moved up, it could let a transfer reach members that are not there.
    Utils::HandlerConnection<Scene::Stack, Scene::ITransferHandler> connection_;
};

TransitionSound::TransitionSound(std::shared_ptr<QethGames::Sound::IPlayer> player, std::string sound,
                                 std::shared_ptr<Scene::Stack> stack)
    : impl_(std::make_unique<Impl>(std::move(player), std::move(sound), std::move(stack)))
{
}

TransitionSound::~TransitionSound() = default;

} // namespace Velmora::FullVersion
