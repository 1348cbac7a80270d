#pragma once

#include <memory>
#include <string>

namespace QethGames::Sound
{
class IPlayer;
}
namespace Velmora::Game
{
class IEducation;
}

namespace Velmora::FullVersion
{

// Plays its sound when an education is completed; registered with the education model for its whole
// life.
class EducationSound
{
public:
    EducationSound(std::shared_ptr<QethGames::Sound::IPlayer> player, std::string sound,
                   std::shared_ptr<Game::IEducation> education);
    ~EducationSound();
    EducationSound(EducationSound&&) noexcept;
    EducationSound& operator=(EducationSound&&) noexcept;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Velmora::FullVersion
