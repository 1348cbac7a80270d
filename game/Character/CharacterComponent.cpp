/*
 * Puts an atlas's frames on up to three sprites below the owner node. OnLoad looks the sprites up
 * and keeps them; each SetPortrait then asks the atlas for one frame per sprite found and swaps it
 * in. A portrait set before OnLoad is not remembered, so it has to be set again afterwards.
 */
#include "game/Character/CharacterComponent.h"

#include <new>
#include <utility>

#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"

namespace Velmora
{
namespace
{

kiln::RefPtr<kiln::Sprite> SpriteNamed(kiln::Node* owner, std::string_view name)
{
    // A node of that name that is no Sprite counts as missing, since the cast gives null.
    return kiln::RefPtr<kiln::Sprite>(dynamic_cast<kiln::Sprite*>(QethGames::Kiln::FindNode(owner, name)));
}

void Show(kiln::Sprite* sprite, kiln::SpriteFrame* frame)
{
    if (sprite != nullptr && frame != nullptr)
        sprite->setSpriteFrame(frame);
}

} // namespace

CharacterComponent* CharacterComponent::Create(std::shared_ptr<ICharacterAtlas> atlas)
{
    return Kiln::Initialized(new (std::nothrow) CharacterComponent(std::move(atlas)));
}

CharacterComponent* CharacterComponent::Find(const kiln::Node* node, std::string_view name)
{
    return node != nullptr
               ? QethGames::Kiln::GetComponent<CharacterComponent>(QethGames::Kiln::FindNode(node, name))
               : nullptr;
}

void CharacterComponent::OnLoad()
{
    head_ = SpriteNamed(getOwner(), "Head");
    body_ = SpriteNamed(getOwner(), "Body");
    clothes_ = SpriteNamed(getOwner(), "Clothes");
}

void CharacterComponent::SetPortrait(const Portrait& portrait)
{
    // Create accepts a null atlas; such a component still finds its sprites but draws nothing.
    if (atlas_ == nullptr)
        return;
    // Each frame is asked for only when its sprite exists.
    if (head_ != nullptr)
        Show(head_.get(), atlas_->GetHead(portrait));
    if (body_ != nullptr)
        Show(body_.get(), atlas_->GetBody(portrait));
    if (clothes_ != nullptr)
        Show(clothes_.get(), atlas_->GetClothes(portrait));
}

} // namespace Velmora
