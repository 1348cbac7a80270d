#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "engine/math/Rect.h"

namespace kiln
{

class Texture2D;

// A node drawing a rectangle of a texture (here: the whole texture).
class Sprite : public Node
{
public:
    // An autoreleased sprite covering the whole texture, retaining it; null without a texture.
    [[nodiscard]] static Sprite* createWithTexture(Texture2D* texture);
    ~Sprite() override;

    Texture2D* getTexture() const { return _texture; }
    // In pixels of the texture.
    const Rect& getTextureRect() const { return _rect; }

    std::string getDescription() const override;

private:
    Texture2D* _texture = nullptr;
    Rect _rect;
};

} // namespace kiln
