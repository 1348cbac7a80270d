/*
 * Copies three play-through models (investments, garage, characters) into the shared Game::State
 * record when a save is due. Each context registers itself as a handler on that record, and its
 * SaveState reads the model item by item, builds a fresh list and hands it over in one call. The
 * lists replace what the record held, so nothing is merged with earlier data.
 */
#include "game/FullVersion/ModelContexts.h"

#include "game/Game/Characters.h"
#include "game/Game/Garage.h"
#include "game/Game/Investition.h"
#include "game/Game/State.h"

#include <algorithm>

namespace Velmora::FullVersion
{

namespace
{

// The conversion to the storage interface shares ownership with the original pointer, so the
// registration refers to the same record that SaveState writes to.
std::shared_ptr<Storage::IState> AsRecord(const std::shared_ptr<Game::State>& state)
{
    return state;
}

} // namespace

// The state is copied into state_, not moved, because AsRecord(state) reads the parameter again
// afterwards; a move would leave the registration with null.
InvestitionContext::InvestitionContext(std::shared_ptr<Game::State> state,
                                       std::shared_ptr<Game::Investition> investments)
    : state_(state), investments_(std::move(investments)),
      registration_(AsRecord(state), static_cast<Storage::IStateHandler*>(this))
{
}

InvestitionContext::~InvestitionContext() = default;

void InvestitionContext::SaveState()
{
    if (!state_ || !investments_)
        return;
    std::vector<std::string> ids;
    // The clamp matters before the cast: a count of -1 would turn into an enormous size_t and
    // reserve would throw. With the clamp, such a count gives an empty list.
    ids.reserve(static_cast<std::size_t>(std::max(investments_->GetCount(), 0)));
    for (int i = 0; i < investments_->GetCount(); ++i)
        ids.push_back(investments_->Get(i).id);
    state_->SetInvestitions(std::move(ids));
}

GarageContext::GarageContext(std::shared_ptr<Game::State> state, std::shared_ptr<Game::Garage> garage)
    : state_(state), garage_(std::move(garage)),
      registration_(AsRecord(state), static_cast<Storage::IStateHandler*>(this))
{
}

GarageContext::~GarageContext() = default;

void GarageContext::SaveState()
{
    if (!state_ || !garage_)
        return;
    const auto& items = garage_->GetItems();
    std::vector<Game::State::GarageRecord> records;
    records.reserve(items.size());
    // Records keep the garage's own item order.
    for (const Game::GarageItem& item : items)
        records.push_back({item.id, item.level, item.gain});
    state_->SetGarage(std::move(records));
}

CharactersContext::CharactersContext(std::shared_ptr<Game::State> state,
                                     std::shared_ptr<Game::Characters> characters)
    : state_(state), characters_(std::move(characters)),
      registration_(AsRecord(state), static_cast<Storage::IStateHandler*>(this))
{
}

CharactersContext::~CharactersContext() = default;

void CharactersContext::SaveState()
{
    if (!state_ || !characters_)
        return;
    std::vector<Game::State::CharacterRecord> records;
    records.reserve(static_cast<std::size_t>(std::max(characters_->GetCount(), 0)));
    for (int i = 0; i < characters_->GetCount(); ++i)
    {
        const Game::CharacterItem& item = characters_->Get(i);
        // The braces fill the record by position, so this order must match the fields of
        // CharacterRecord.
        records.push_back({item.id, item.level, item.status, item.selected});
    }
    state_->SetCharacters(std::move(records));
}

} // namespace Velmora::FullVersion
