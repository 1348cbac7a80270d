#pragma once

#include "game/HandlerRegistration.h"
#include "game/Storage/State.h"

#include <memory>

namespace Velmora::Game
{
class State;
class Investition;
class Garage;
class Characters;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{

// Before each save, replaces the record's investment identifiers with the current investments.
class InvestitionContext : public Storage::IStateHandler
{
public:
    InvestitionContext(std::shared_ptr<Game::State> state, std::shared_ptr<Game::Investition> investments);
    ~InvestitionContext() override;
    void SaveState() override;

private:
    std::shared_ptr<Game::State> state_;
    std::shared_ptr<Game::Investition> investments_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

// Before each save, replaces the record's garage entries (identifier, level, gain).
class GarageContext : public Storage::IStateHandler
{
public:
    GarageContext(std::shared_ptr<Game::State> state, std::shared_ptr<Game::Garage> garage);
    ~GarageContext() override;
    void SaveState() override;

private:
    std::shared_ptr<Game::State> state_;
    std::shared_ptr<Game::Garage> garage_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

// Before each save, replaces the record's character entries (identifier, level, status, selected).
class CharactersContext : public Storage::IStateHandler
{
public:
    CharactersContext(std::shared_ptr<Game::State> state, std::shared_ptr<Game::Characters> characters);
    ~CharactersContext() override;
    void SaveState() override;

private:
    std::shared_ptr<Game::State> state_;
    std::shared_ptr<Game::Characters> characters_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

} // namespace Velmora::FullVersion
