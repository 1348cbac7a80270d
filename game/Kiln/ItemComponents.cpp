#include "game/Kiln/ItemComponents.h"

#include <utility>

#include "engine/2d/Sprite.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{

VisibilityComponent* VisibilityComponent::Create(bool inverted)
{
    return Creation::Make<VisibilityComponent>(inverted);
}

void VisibilityComponent::Set(std::string_view value)
{
    if (kiln::Node* owner = getOwner(); owner != nullptr)
        owner->setVisible(value.empty() == inverted_);
}

ImageComponent* ImageComponent::Create(std::shared_ptr<QethGames::Kiln::ISpriteAtlas> atlas)
{
    return Creation::Make<ImageComponent>(std::move(atlas));
}

void ImageComponent::Set(std::string_view value)
{
    auto* sprite = dynamic_cast<kiln::Sprite*>(getOwner());
    if (sprite == nullptr || atlas_ == nullptr)
        return;
    // No item (an empty slot) has no picture: the atlas is not asked for one.
    kiln::SpriteFrame* frame = value.empty() ? nullptr : atlas_->GetSpriteFrame(value);
    if (frame == nullptr)
    {
        sprite->setVisible(false);
        return;
    }
    sprite->setVisible(true);
    // A new frame brings its texture's blend function: the one the sprite had stays.
    const kiln::BlendFunc blend = sprite->getBlendFunc();
    sprite->setSpriteFrame(frame);
    sprite->setBlendFunc(blend);
    QethGames::Kiln::RunLayoutPass(sprite);
}

} // namespace Velmora::Kiln
