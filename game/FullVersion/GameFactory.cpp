#include "game/FullVersion/GameFactory.h"

#include "framework/System/Calendar.h"
#include "game/Game/Calendar.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Statistics/State.h"

#include <algorithm>
#include <limits>

namespace Velmora::FullVersion
{

GameFactory::GameFactory(std::shared_ptr<const Game::Settings> settings,
                         std::shared_ptr<QethGames::System::ICalendar> calendar,
                         std::vector<std::string> developerNames)
    : settings_(std::move(settings)), calendar_(std::move(calendar)),
      developerNames_(std::move(developerNames))
{
}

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
    game.modelState =
        settings_->CreateState(Game::IsLeapDay(startDate) ? Game::GetNextDate(startDate) : startDate);
    game.number = number;
    game.id = std::to_string(number);
    game.character = std::make_shared<CharacterInfo>(settings.model, settings.name, settings.nameLanguage);
    game.tutorial = settings.tutorial;
    game.developmentMode =
        std::find(developerNames_.begin(), developerNames_.end(), settings.name) != developerNames_.end();
    return std::make_shared<GameState>(std::move(game));
}

GameFactoryStatisticsDecorator::GameFactoryStatisticsDecorator(
    std::shared_ptr<const GameFactory> factory, std::shared_ptr<const Statistics::GameStatistics> counters,
    std::shared_ptr<Statistics::IGameReporter> reporter)
    : factory_(std::move(factory)), counters_(std::move(counters)), reporter_(std::move(reporter))
{
}

std::shared_ptr<GameState> GameFactoryStatisticsDecorator::Create(const GameSettings& settings) const
{
    const int count = counters_ != nullptr ? counters_->games : 0;
    const int number = count < std::numeric_limits<int>::max() ? count + 1 : count;
    std::shared_ptr<GameState> game = factory_->Create(number, settings);
    const Game::State& model = *game->GetModelState();
    if (reporter_ != nullptr)
        reporter_->ReportCharacterCreated(
            Statistics::CharacterSnapshot{number, model.age, std::string(), model.balance}, settings.model,
            game->IsMainTutorialPending());
    return game;
}

void CountSavedGames(Statistics::GameStatistics& counters,
                     const std::vector<std::shared_ptr<GameState>>& saved)
{
    counters.games = std::max(counters.games, 0);
    for (const std::shared_ptr<GameState>& game : saved)
        if (game != nullptr)
            counters.games = std::max(counters.games, game->GetNumber());
}

} // namespace Velmora::FullVersion
