#pragma once

// The clothes items a play-through has unlocked, in the order they were unlocked, kept flat in the game's
// record under "UnlockedClothesItems". Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/Storage/State.h"

namespace Velmora::ClothesScene
{

inline constexpr const char* kUnlockedItemsKey = "UnlockedClothesItems";

class State : public Storage::IState
{
public:
    State() = default;
    explicit State(std::vector<std::string> items) : unlockedItems(std::move(items)) {}

    // The game's dictionary: the texts of the list in order; an entry that is no text is skipped (logged),
    // and a value that is no list gives an empty one, so a damaged entry never costs the game.
    [[nodiscard]] static std::shared_ptr<State> Load(const kiln::ValueMap& dictionary);
    // Writes the list, an empty one too, replacing what the dictionary held.
    void Save(kiln::ValueMap& document) override;

    std::vector<std::string> unlockedItems;
};

} // namespace Velmora::ClothesScene
