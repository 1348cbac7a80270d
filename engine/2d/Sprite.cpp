#include "engine/2d/Sprite.h"

#include "engine/base/StringUtils.h"
#include "engine/renderer/Texture2D.h"

namespace kiln
{

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    if (texture == nullptr)
    {
        return nullptr;
    }
    auto* sprite = new Sprite();
    sprite->_texture = texture;
    texture->retain();
    sprite->_rect = Rect(0, 0, static_cast<float>(texture->getPixelWidth()),
                         static_cast<float>(texture->getPixelHeight()));
    sprite->autorelease();
    return sprite;
}

Sprite::~Sprite()
{
    safeRelease(_texture);
}

std::string Sprite::getDescription() const
{
    return StringUtils::format("<Sprite | Tag = %d, TextureRect = (%g, %g, %g, %g)>", _tag,
                               static_cast<double>(_rect.origin.x), static_cast<double>(_rect.origin.y),
                               static_cast<double>(_rect.size.width), static_cast<double>(_rect.size.height));
}

} // namespace kiln
