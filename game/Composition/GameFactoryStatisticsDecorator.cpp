/*
 * Hands out game numbers from a shared counter record and announces each created game to the
 * reporter. CountSavedGames lifts that record to the highest saved number, so it has to run before
 * Create if new numbers are to clear the saved ones.
 */
#include "game/Composition/GameFactoryStatisticsDecorator.h"

#include "game/Game/State.h"
#include "game/Statistics/State.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace Velmora::FullVersion
{

GameFactoryStatisticsDecorator::GameFactoryStatisticsDecorator(
    std::shared_ptr<const GameFactory> factory, std::shared_ptr<const Statistics::GameStatistics> counters,
    std::shared_ptr<Statistics::IGameReporter> reporter)
    : factory_(std::move(factory)), counters_(std::move(counters)), reporter_(std::move(reporter))
{
}

std::shared_ptr<GameState> GameFactoryStatisticsDecorator::Create(const GameSettings& settings) const
{
    const int count = counters_ != nullptr ? counters_->games : 0;
    // At the largest int the count itself is reused, because adding one would overflow; a count of
    // 4 gives 5.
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
    // With a count of 3 and saved numbers 2 and 7 the count becomes 7.
    for (const std::shared_ptr<GameState>& game : saved)
        if (game != nullptr)
            counters.games = std::max(counters.games, game->GetNumber());
}

} // namespace Velmora::FullVersion
