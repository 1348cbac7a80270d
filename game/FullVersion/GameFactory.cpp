/*
 * Assembles the record of a new play-through from the player's choices and a start date, then pays
 * in the bequest of a previous game if there is one. Paying it also marks the previous game, so
 * creation changes that record too.
 */
#include "game/FullVersion/GameFactory.h"

#include "framework/System/Calendar.h"
#include "game/FullVersion/BequestCounter.h"
#include "game/Game/Calendar.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Quantities/Coins.h"

#include <algorithm>

namespace Velmora::FullVersion
{

GameFactory::GameFactory(std::shared_ptr<const Game::Settings> settings,
                         std::shared_ptr<QethGames::System::ICalendar> calendar,
                         std::vector<std::string> developerNames,
                         std::shared_ptr<const BequestCounter> bequest)
    : settings_(std::move(settings)), calendar_(std::move(calendar)),
      developerNames_(std::move(developerNames)), bequest_(std::move(bequest))
{
}

// Starts the game on today's date in the device's local time. This overload needs the calendar;
// the one taking a date does not use it.
std::shared_ptr<GameState> GameFactory::Create(int number, const GameSettings& settings) const
{
    const QethGames::System::DateTime now = calendar_->GetLocalTime(calendar_->Now());
    return Create(number, settings,
                  MakeStartDate(now.Get(QethGames::System::Day), now.Get(QethGames::System::Month),
                                now.Get(QethGames::System::Year)));
}

std::shared_ptr<GameState> GameFactory::Create(int number, const GameSettings& settings,
                                               const Date& startDate) const
{
    GameState::NewGame game;
    // A game never starts on a leap day: 29 February becomes 1 March.
    game.modelState =
        settings_->CreateState(Game::IsLeapDay(startDate) ? Game::GetNextDate(startDate) : startDate);
    game.number = number;
    // Games are looked up by this text and the first match wins, so the number should be unique
    // among the saved games.
    game.id = std::to_string(number);
    game.character = std::make_shared<CharacterInfo>(settings.model, settings.name, settings.nameLanguage);
    game.tutorial = settings.tutorial;
    game.developmentMode =
        std::find(developerNames_.begin(), developerNames_.end(), settings.name) != developerNames_.end();
    GameState* previous = settings.previousGame.get();
    // A previous game pays out once. If either model state is missing, nothing is paid and the
    // previous game stays unmarked.
    if (bequest_ != nullptr && game.modelState != nullptr && previous != nullptr &&
        !previous->WasUsedForSuccessor() && previous->GetModelState() != nullptr)
    {
        // A negative balance with a negative minimum could give a count below 0, which would take
        // coins from the successor.
        const long long coins = std::max(0LL, bequest_->Count(*previous->GetModelState()));
        game.modelState->balance = SaturatingAdd(game.modelState->balance, coins);
        previous->MarkUsedForSuccessor();
    }
    return std::make_shared<GameState>(std::move(game));
}

} // namespace Velmora::FullVersion
