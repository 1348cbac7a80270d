/*
 * Checks that the characters of the running game are copied into its saved state at each save. The
 * context sits between the model and the state: writing the state makes it replace the stored
 * records with the model's entries, in the model's order.
 */
#include "game/FullVersion/CharactersContext.h"

#include "game/Game/ApplicationContext.h"
#include "game/Game/Characters.h"
#include "game/Game/Context.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Storage/Storage.h"
#include "tests/game/Game/ModelCoreFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

using CharacterRecords = std::vector<Game::State::CharacterRecord>;

TEST(CharactersContextTest, EachSaveReplacesTheRecordsWithTheModelsEntriesInOrder)
{
    auto model = Testing::MakeGameApplicationContext();
    const std::shared_ptr<Game::State> state = model->GetSettings()->CreateState(Date{0, 0, 2020});
    auto game = std::make_shared<Game::Context>(model, nullptr, state);
    CharactersContext characters(game->characters, state);
    game->characters->Set("Character3");
    // The same character is set twice, while the number of entries stays at three. The third
    // record is expected at level 2 below.
    game->characters->Set("Character3");
    game->characters->Set("Character1");

    kiln::ValueMap document;
    Storage::WriteState(*state, document);
    // A copy, so the second save cannot change what it is compared with.
    const CharacterRecords first = state->GetCharacters();
    ASSERT_EQ(first.size(), 3U);
    for (int i = 0; i < 3; ++i)
    {
        const Game::CharacterItem& item = game->characters->Get(i);
        EXPECT_EQ(first[static_cast<std::size_t>(i)],
                  (Game::State::CharacterRecord{item.id, item.level, item.status, item.selected}));
    }
    EXPECT_EQ(first[2].level, 2);
    Storage::WriteState(*state, document);
    EXPECT_EQ(state->GetCharacters(), first) << "a second save writes the same records, not twice as many";

    // An empty model saves an empty list; a context without a model keeps what the record holds.
    CharactersContext none(std::make_shared<Game::Characters>(std::vector<Game::CharacterItem>{}), state);
    // Both contexts are attached to this state now, so the empty list shows that the later one's
    // records are what remains.
    Storage::WriteState(*state, document);
    EXPECT_TRUE(state->GetCharacters().empty());
    // Puts records back first, so that leaving them alone can be told from clearing them.
    state->SetCharacters(first);
    CharactersContext detached(nullptr, state);
    // Called directly, because writing the whole state would also run the other contexts and
    // replace the records.
    detached.SaveState();
    EXPECT_EQ(state->GetCharacters(), first);
}

} // namespace
} // namespace Velmora::FullVersion
