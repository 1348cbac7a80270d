/*
 * Links an education model to a sound player: completing an education plays one sound. The hidden
 * implementation is the registered handler, and its lifetime bounds the registration.
 */
#include "game/FullVersion/EducationSound.h"

#include "framework/Sound/IPlayer.h"
#include "game/Game/IEducation.h"

namespace Velmora::FullVersion
{

class EducationSound::Impl : public Game::IEducationHandler
{
public:
    Impl(std::shared_ptr<QethGames::Sound::IPlayer> player, std::string sound,
         std::shared_ptr<Game::IEducation> education)
        : player_(std::move(player)), sound_(std::move(sound)), education_(std::move(education))
    {
        if (education_)
        {
            // The model is given this object's address, so the object must stay where it is; that
            // is why copying is deleted.
            education_->AddHandler(this);
            registered_ = true;
        }
    }
    // The shared pointer to the model keeps it alive until the handler has been removed.
    ~Impl() override
    {
        if (registered_)
            education_->RemoveHandler(this);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void OnCompleted(Game::IEducation&, const Game::EducationItem&) override
    {
        if (player_ && !sound_.empty())
            (void)player_->Play(sound_, 0.0f, 1.0f, nullptr); // a sound that cannot play is skipped
    }

private:
    std::shared_ptr<QethGames::Sound::IPlayer> player_;
    std::string sound_;
    std::shared_ptr<Game::IEducation> education_;
    bool registered_ = false;
};

EducationSound::EducationSound(std::shared_ptr<QethGames::Sound::IPlayer> player, std::string sound,
                               std::shared_ptr<Game::IEducation> education)
    : impl_(std::make_unique<Impl>(std::move(player), std::move(sound), std::move(education)))
{
}

EducationSound::~EducationSound() = default;
// Moving hands over the pointer and leaves the implementation at its address, so the registration
// holds. Assigning over another sound destroys that one's implementation, which unregisters it.
EducationSound::EducationSound(EducationSound&&) noexcept = default;
EducationSound& EducationSound::operator=(EducationSound&&) noexcept = default;

} // namespace Velmora::FullVersion
