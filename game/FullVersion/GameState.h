#pragma once

#include "engine/base/Value.h"
#include "game/Date.h"
#include "game/Storage/State.h"

#include <memory>
#include <string>

namespace Velmora::Game
{
class Settings;
class State;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{

// A new game's start date from the device calendar (day of month 1-31, month 1-12, year): each
// less 1, and February 29 moved to March 1.
Date MakeStartDate(int dayOfMonth, int month, int year);

// The record of one saved game. It writes the game model's record directly into the game's
// dictionary, next to its other per-game records.
class GameState : public Storage::IState
{
public:
    // A new game.
    GameState(const Game::Settings& settings, const Date& startDate);
    // A saved game; null when the game model's record cannot be read from the dictionary.
    static std::shared_ptr<GameState> Load(const kiln::ValueMap& dictionary);

    void Save(kiln::ValueMap& document) override;

    const std::shared_ptr<Game::State>& GetModelState() const { return modelState_; }
    // The game's identifier, "ID" in its record (written back when it has one); empty when it has none.
    const std::string& GetId() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }

private:
    explicit GameState(std::shared_ptr<Game::State> modelState);

    std::shared_ptr<Game::State> modelState_;
    std::string id_;
};

} // namespace Velmora::FullVersion
