#pragma once

#include "game/FullVersion/GameState.h"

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
class GameReporter;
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
// with the wrapped factory and reports it: {number, age, "", coins}, the model and whether its tutorial
// runs.
class GameFactoryStatisticsDecorator
{
public:
    GameFactoryStatisticsDecorator(std::shared_ptr<const GameFactory> factory,
                                   std::shared_ptr<Statistics::GameReporter> reporter);

    [[nodiscard]] std::shared_ptr<GameState> Create(const GameSettings& settings) const;

private:
    std::shared_ptr<const GameFactory> factory_;
    std::shared_ptr<Statistics::GameReporter> reporter_;
};

} // namespace Velmora::FullVersion
