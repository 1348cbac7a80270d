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

namespace Velmora::FullVersion
{

class BequestCounter;

// Makes new games: the start date from the device calendar (a February 29 becomes March 1), the
// model's new record, the identity (the decimal text of the number) and the character. A character
// named exactly as one of the developer names gets development mode. A game started from a previous one
// that has not left its bequest yet gets it added to its coins, and the previous game is marked so that
// it leaves none again; both are in the next save together.
class GameFactory
{
public:
    GameFactory(std::shared_ptr<const Game::Settings> settings,
                std::shared_ptr<QethGames::System::ICalendar> calendar,
                std::vector<std::string> developerNames,
                std::shared_ptr<const BequestCounter> bequest = nullptr);

    // Starts on the device calendar's current local date.
    [[nodiscard]] std::shared_ptr<GameState> Create(int number, const GameSettings& settings) const;
    // Starts on the given game date (a February 29 becomes March 1); needs no calendar.
    [[nodiscard]] std::shared_ptr<GameState> Create(int number, const GameSettings& settings,
                                                    const Date& startDate) const;

private:
    std::shared_ptr<const Game::Settings> settings_;
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    std::vector<std::string> developerNames_;
    std::shared_ptr<const BequestCounter> bequest_;
};

} // namespace Velmora::FullVersion
