#pragma once

#include "game/FullVersion/GameState.h"
#include "game/Statistics/GameReporter.h"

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

namespace Velmora::Storage
{
class KeptRecord;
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

// The count of games started in this installation, kept as "TotalGamesCount" in the analytics record
// of the save document until the analytics join: read when built (never below the highest number of
// the saved games, so a new game's number is new) and written back on every new game.
class GameCountReporter : public Statistics::GameReporter
{
public:
    GameCountReporter(std::shared_ptr<Storage::KeptRecord> record,
                      const std::vector<std::shared_ptr<GameState>>& savedGames);

    int GetGameCount() const override { return count_; }
    void ReportNewGame(const Statistics::NewGameRecord& record, CharacterModel model,
                       bool tutorialRunning) override;

private:
    std::shared_ptr<Storage::KeptRecord> record_;
    int count_ = 0;
};

} // namespace Velmora::FullVersion
