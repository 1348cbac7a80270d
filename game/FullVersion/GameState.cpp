#include "game/FullVersion/GameState.h"

#include "game/Game/Calendar.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Storage/Storage.h"

namespace Velmora::FullVersion
{

Date MakeStartDate(int dayOfMonth, int month, int year)
{
    const Date date = Game::NormalizeDate(Date{dayOfMonth - 1, month - 1, year - 1});
    return Game::IsLeapDay(date) ? Game::GetNextDate(date) : date;
}

GameState::GameState(const Game::Settings& settings, const Date& startDate)
    : modelState_(settings.CreateState(Game::IsLeapDay(startDate) ? Game::GetNextDate(startDate) : startDate))
{
}

GameState::GameState(std::shared_ptr<Game::State> modelState) : modelState_(std::move(modelState)) {}

std::shared_ptr<GameState> GameState::Load(const kiln::ValueMap& dictionary)
{
    std::shared_ptr<Game::State> modelState = Game::State::Load(dictionary);
    if (modelState == nullptr)
        return nullptr;
    std::shared_ptr<GameState> game(new GameState(std::move(modelState)));
    (void)Storage::Read(Storage::Get(dictionary, "ID"), game->id_); // a missing or wrong one stays empty
    return game;
}

void GameState::Save(kiln::ValueMap& document)
{
    if (modelState_)
        Storage::WriteState(*modelState_, document);
    if (!id_.empty())
        document["ID"] = kiln::Value(id_);
}

} // namespace Velmora::FullVersion
