#pragma once

#include "game/AlertSystem/Queue.h"
#include "game/AlertSystem/Reporters.h"

#include <memory>

namespace Velmora::Game
{
class Context;
}

namespace Velmora::AlertSystem
{

// The alert queue of one play-through and its reporters. The items reporter is handed to the game
// loop, which keeps it; the others live as long as the context. Nothing is saved.
class Context
{
public:
    // The wishes are watched through their update dispatcher and the list of open wish names; without
    // them no wish alert is reported. The random events' spawner, when given, is followed; events raise
    // no alert.
    Context(const Game::Context& game, std::shared_ptr<QethGames::Utils::IValueDispatcher> wishUpdates,
            WishAlertReporter::OpenWishes openWishes, std::shared_ptr<Events::Spawner> events = nullptr);

    const std::shared_ptr<Queue>& GetQueue() const { return queue_; }

    static constexpr double kThresholds[] = {50.0, 25.0, 10.0};

private:
    std::unique_ptr<EventsAlertReporter> eventsReporter_;
    std::unique_ptr<WelfareAlertReporter> welfareReporter_;
    std::unique_ptr<WishAlertReporter> wishReporter_;
    std::unique_ptr<DeathAlertReporter> deathReporter_;
    std::shared_ptr<Queue> queue_;
};

} // namespace Velmora::AlertSystem
