#pragma once

// Item components: list item sources and screens set one text value per item on them, and they show it.
// All register under the base's name, so code finds the item component of a node without knowing its
// class. Main thread only.

#include <memory>
#include <string_view>

#include "framework/Kiln/Component.h"

namespace QethGames::Kiln
{
class ISpriteAtlas;
}

namespace Velmora::Kiln
{

class ItemComponent : public QethGames::Kiln::Component<ItemComponent>
{
public:
    virtual void Set(std::string_view value) = 0;

protected:
    ItemComponent() = default;
};

// Shows its node for a non-empty value and hides it for an empty one, or the opposite when inverted.
class VisibilityComponent : public ItemComponent
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static VisibilityComponent* Create(bool inverted);

    void Set(std::string_view value) override;

    bool IsInverted() const { return inverted_; }

private:
    friend struct Creation;
    explicit VisibilityComponent(bool inverted) : inverted_(inverted) {}

    bool inverted_;
};

// Shows the atlas's sprite frame of the value on its sprite, keeping the blend function, and lays the
// sprite out again; hides it for an empty value or when the atlas has no such frame. Nothing on a node that
// is not a sprite.
class ImageComponent : public ItemComponent
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ImageComponent* Create(std::shared_ptr<QethGames::Kiln::ISpriteAtlas> atlas);

    void Set(std::string_view value) override;

    const std::shared_ptr<QethGames::Kiln::ISpriteAtlas>& GetAtlas() const { return atlas_; }

private:
    friend struct Creation;
    explicit ImageComponent(std::shared_ptr<QethGames::Kiln::ISpriteAtlas> atlas) : atlas_(std::move(atlas))
    {
    }

    std::shared_ptr<QethGames::Kiln::ISpriteAtlas> atlas_;
};

} // namespace Velmora::Kiln
