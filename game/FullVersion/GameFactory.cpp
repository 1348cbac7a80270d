#include "game/FullVersion/GameFactory.h"

#include "framework/System/Calendar.h"
#include "game/Game/Calendar.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Statistics/GameReporter.h"
#include "game/Storage/Conversions.h"
#include "game/Storage/KeptRecord.h"
#include "game/Storage/Storage.h"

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
    std::shared_ptr<const GameFactory> factory, std::shared_ptr<Statistics::GameReporter> reporter)
    : factory_(std::move(factory)), reporter_(std::move(reporter))
{
}

std::shared_ptr<GameState> GameFactoryStatisticsDecorator::Create(const GameSettings& settings) const
{
    const int count = reporter_->GetGameCount();
    const int number = count < std::numeric_limits<int>::max() ? count + 1 : count;
    std::shared_ptr<GameState> game = factory_->Create(number, settings);
    const Game::State& model = *game->GetModelState();
    reporter_->ReportNewGame(Statistics::NewGameRecord{number, model.age, std::string(), model.balance},
                             settings.model, game->IsMainTutorialPending());
    return game;
}

GameCountReporter::GameCountReporter(std::shared_ptr<Storage::KeptRecord> record,
                                     const std::vector<std::shared_ptr<GameState>>& savedGames)
    : record_(std::move(record))
{
    if (record_ != nullptr)
        count_ = static_cast<int>(std::clamp<long long>(
            Utils::ToOptionalInt64(Storage::Get(record_->document, "TotalGamesCount")).value_or(0), 0,
            std::numeric_limits<int>::max()));
    for (const std::shared_ptr<GameState>& game : savedGames)
        if (game != nullptr)
            count_ = std::max(count_, game->GetNumber());
}

void GameCountReporter::ReportNewGame(const Statistics::NewGameRecord& record, CharacterModel, bool)
{
    count_ = std::max(count_, record.gameNumber);
    if (record_ != nullptr)
        record_->document["TotalGamesCount"] = kiln::Value(count_);
}

} // namespace Velmora::FullVersion
