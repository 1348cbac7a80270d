/*
 * Copies the name, its language, the balance and the successor flag out of a saved game, leaving
 * defaults where a part is absent.
 */
#include "game/LoadGameScene/GameStateImportFactory.h"

#include "game/FullVersion/GameState.h"
#include "game/Game/State.h"

namespace Velmora::LoadGameScene
{

GameInfo GameStateImportFactory::Create(const std::shared_ptr<FullVersion::GameState>& game) const
{
    GameInfo info;
    if (game == nullptr)
        return info;
    // Character and model are checked separately: a game without a character still shows its
    // balance.
    if (const std::shared_ptr<FullVersion::CharacterInfo>& character = game->GetCharacter())
    {
        info.name = character->GetName();
        info.nameLanguage = character->GetNameLanguage();
    }
    if (const std::shared_ptr<Game::State>& model = game->GetModelState())
        info.balance = model->balance;
    info.successorCreated = game->WasUsedForSuccessor();
    return info;
}

} // namespace Velmora::LoadGameScene
