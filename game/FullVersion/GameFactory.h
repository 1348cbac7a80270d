#pragma once

#include "game/FullVersion/GameState.h"
#include "game/Statistics/IGameReporter.h"

#include <memory>
#include <string>
#include <vector>

namespace QethGames::System
{
class ICalendar;
}

namespace Velmora::Game
{
class Settings;
}

namespace Velmora::Statistics
{
struct GameStatistics;
}

namespace Velmora::FullVersion
{

// Makes new games: the start date from the device calendar (a February 29 becomes March 1), the
// model's new record, the identity (the decimal text of the number) and the character. A character
// named exactly as one of the developer names gets development mode.
class GameFactory
{
public:
    GameFactory(std::shared_ptr<const Game::Settings> settings,
                std::shared_ptr<QethGames::System::ICalendar> calendar,
                std::vector<std::string> developerNames);

    // Starts on the device calendar's current local date.
    [[nodiscard]] std::shared_ptr<GameState> Create(int number, const GameSettings& settings) const;
    // Starts on the given game date (a February 29 becomes March 1); needs no calendar.
    [[nodiscard]] std::shared_ptr<GameState> Create(int number, const GameSettings& settings,
                                                    const Date& startDate) const;

private:
    std::shared_ptr<const Game::Settings> settings_;
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    std::vector<std::string> developerNames_;
};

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
