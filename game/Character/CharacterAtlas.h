#pragma once

// The frames of the character's portrait: a character atlas turns a portrait into the head, body and
// clothes frames; the default one names them by model, age, mood and clothes and looks them up in a
// sprite atlas (the sheet "Character.plist", or separate image files). Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "base/Required.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "game/Game/Portrait.h"

namespace kiln
{
class SpriteFrame;
}

namespace Velmora
{

class ICharacterAtlas
{
public:
    virtual ~ICharacterAtlas() = default;
    // Borrowed (autoreleased or cached); null when the atlas has no such frame.
    virtual kiln::SpriteFrame* GetHead(const Portrait& portrait) = 0;
    virtual kiln::SpriteFrame* GetBody(const Portrait& portrait) = 0;
    virtual kiln::SpriteFrame* GetClothes(const Portrait& portrait) = 0;
};

class DefaultCharacterAtlas : public ICharacterAtlas
{
public:
    using NameFunction = std::function<std::string(const Portrait&)>;

    // Over the sheet "Character.plist" (loaded on first use).
    [[nodiscard]] static std::shared_ptr<DefaultCharacterAtlas> Create();
    // Over image files through the director's texture cache: each frame name is a file name.
    [[nodiscard]] static std::shared_ptr<DefaultCharacterAtlas> CreateFromTextures();

    // The three names and the frames are required (MissingService naming the one missing).
    DefaultCharacterAtlas(NameFunction head, NameFunction body, NameFunction clothes,
                          std::shared_ptr<QethGames::Kiln::ISpriteAtlas> frames);

    kiln::SpriteFrame* GetHead(const Portrait& portrait) override;
    kiln::SpriteFrame* GetBody(const Portrait& portrait) override;
    kiln::SpriteFrame* GetClothes(const Portrait& portrait) override;

    // "Head", the model's name, the age word ("Young" below 31, "Mature" below 51, then "Old"), the mood
    // word ("Sad" below 50, "Neutral" below 80, then "Happy"), ".png": HeadJordanYoungHappy.png.
    static std::string HeadName(const Portrait& portrait);
    // Always empty: the body keeps the frame of its layout.
    static std::string BodyName(const Portrait& portrait);
    // The model's name, the clothes item, ".png"; without clothes the model's "Clothes0.png".
    static std::string ClothesName(const Portrait& portrait);

    const std::shared_ptr<QethGames::Kiln::ISpriteAtlas>& GetFrames() const { return frames_.Get(); }

private:
    NameFunction headName_;
    NameFunction bodyName_;
    NameFunction clothesName_;
    Required<QethGames::Kiln::ISpriteAtlas> frames_;
};

} // namespace Velmora
