#pragma once

#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Statistics/IGameReporter.h"

#include <memory>
#include <vector>

namespace Velmora::Statistics
{
struct GameStatistics;
}

namespace Velmora::FullVersion
{

// Numbers each new game after the games the analytics counted (one more than their count), makes it
// with the wrapped factory and reports it as a new character: {number, age, no job, coins}, the model
// and whether its tutorial runs; the report counts it.
class GameFactoryStatisticsDecorator
{
public:
    GameFactoryStatisticsDecorator(std::shared_ptr<const GameFactory> factory,
                                   std::shared_ptr<const Statistics::GameStatistics> counters,
                                   std::shared_ptr<Statistics::IGameReporter> reporter);

    [[nodiscard]] std::shared_ptr<GameState> Create(const GameSettings& settings) const;

private:
    std::shared_ptr<const GameFactory> factory_;
    std::shared_ptr<const Statistics::GameStatistics> counters_;
    std::shared_ptr<Statistics::IGameReporter> reporter_;
};

// Raises the count of games started to every saved game's number, and a negative one to 0, so a new
// game's number is new also when the analytics record was lost or damaged.
void CountSavedGames(Statistics::GameStatistics& counters,
                     const std::vector<std::shared_ptr<GameState>>& saved);

} // namespace Velmora::FullVersion
