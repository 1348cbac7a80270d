#pragma once

#include <memory>
#include <string_view>

#include "engine/2d/Sprite.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/Component.h"
#include "game/Character/CharacterAtlas.h"
#include "game/Game/Portrait.h"

namespace Velmora
{

// Draws the character's portrait on its node's descendant sprites "Head", "Body" and "Clothes" with the
// frames of a shared character atlas. A missing sprite or frame leaves that part as it was. The
// component retains the sprites it found. Main thread only.
class CharacterComponent : public QethGames::Kiln::Component<CharacterComponent>,
                           public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static CharacterComponent* Create(std::shared_ptr<ICharacterAtlas> atlas);
    // The component of the first descendant named so, depth first; null when the node or its component
    // is missing (borrowed).
    static CharacterComponent* Find(const kiln::Node* node, std::string_view name);

    // Finds the three sprites.
    void OnLoad() override;
    // Before load it changes nothing.
    void SetPortrait(const Portrait& portrait);

    // Borrowed; null before load or when missing.
    kiln::Sprite* GetHead() const { return head_.get(); }
    kiln::Sprite* GetBody() const { return body_.get(); }
    kiln::Sprite* GetClothes() const { return clothes_.get(); }
    const std::shared_ptr<ICharacterAtlas>& GetAtlas() const { return atlas_; }

private:
    explicit CharacterComponent(std::shared_ptr<ICharacterAtlas> atlas) : atlas_(std::move(atlas)) {}

    kiln::RefPtr<kiln::Sprite> head_;
    kiln::RefPtr<kiln::Sprite> body_;
    kiln::RefPtr<kiln::Sprite> clothes_;
    std::shared_ptr<ICharacterAtlas> atlas_;
};

} // namespace Velmora
