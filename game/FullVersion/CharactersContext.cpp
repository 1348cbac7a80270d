/*
 * Copies the family characters from the model into the play-through's record whenever a save
 * announces itself. The object registers with the record when built, so saves reach it without
 * further calls.
 */
#include "game/FullVersion/CharactersContext.h"

#include "game/Game/Characters.h"
#include "game/Game/State.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Velmora::FullVersion
{

CharactersContext::CharactersContext(const std::shared_ptr<Game::Characters>& characters,
                                     const std::shared_ptr<Game::State>& state)
    : characters_(characters), state_(state),
      registration_(std::shared_ptr<Storage::IState>(state), static_cast<Storage::IStateHandler*>(this))
{
}

CharactersContext::~CharactersContext() = default;

void CharactersContext::SaveState()
{
    if (!state_ || !characters_)
        return;
    std::vector<Game::State::CharacterRecord> records;
    // A negative count would become a huge size in the reserve below.
    const int count = std::max(characters_->GetCount(), 0);
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const Game::CharacterItem& item = characters_->Get(i);
        records.push_back({item.id, item.level, item.status, item.selected});
    }
    // The whole list is replaced, so a character gone from the model also leaves the record.
    state_->SetCharacters(std::move(records));
}

} // namespace Velmora::FullVersion
