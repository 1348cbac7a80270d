#pragma once

// The screen-change sound: played whenever the top of the scene stack changes and there was a scene
// before, so the very first screen comes silently. Main thread only.

#include <memory>
#include <string>

namespace QethGames::Sound
{
class IPlayer;
}
namespace Velmora::Scene
{
class Stack;
}

namespace Velmora::FullVersion
{

class TransitionSound
{
public:
    // Listens to the stack for its whole life (a null stack or player: nothing sounds).
    TransitionSound(std::shared_ptr<QethGames::Sound::IPlayer> player, std::string sound,
                    std::shared_ptr<Scene::Stack> stack);
    ~TransitionSound();
    TransitionSound(const TransitionSound&) = delete;
    TransitionSound& operator=(const TransitionSound&) = delete;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Velmora::FullVersion
