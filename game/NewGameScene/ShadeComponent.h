#pragma once

#include <array>
#include <string_view>

#include "base/NameTable.h"
#include "framework/Kiln/Component.h"
#include "game/Game/CharacterModel.h"
#include "game/Game/Portrait.h"

namespace Velmora::NewGameScene
{

// The shade image of each character model: a sprite frame name.
inline constexpr NameTable<CharacterModel, 2> CharacterShadeImages{{{
    {CharacterModel::Jordan, "ng_White_character_n.png"},
    {CharacterModel::Marcus, "ng_Black_character_n.png"},
}}};

// Shows the shade image of a portrait's model on its node, a sprite. A frame missing from the sprite-frame
// cache, or a node that is not a sprite, leaves the node as it was (logged). Main thread only.
class ShadeComponent : public QethGames::Kiln::Component<ShadeComponent>
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ShadeComponent* Create();

    void SetPortrait(const Portrait& portrait);

private:
    ShadeComponent() = default;
};

} // namespace Velmora::NewGameScene
