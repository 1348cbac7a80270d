#pragma once

#include "base/HandlerRegistration.h"
#include "game/Storage/State.h"

#include <memory>

namespace Velmora::Game
{
class Characters;
class State;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{

// The family characters of a play-through: before each save it replaces the record's character entries
// (identifier, level, status, selected) with the model's, in the model's order.
class CharactersContext : public Storage::IStateHandler
{
public:
    CharactersContext(const std::shared_ptr<Game::Characters>& characters,
                      const std::shared_ptr<Game::State>& state);
    ~CharactersContext() override;
    CharactersContext(const CharactersContext&) = delete;
    CharactersContext& operator=(const CharactersContext&) = delete;

    void SaveState() override;

private:
    std::shared_ptr<Game::Characters> characters_;
    std::shared_ptr<Game::State> state_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

} // namespace Velmora::FullVersion
