/*
 * Holds an atlas page and cuts one sprite frame per image from it, keeping both until the pooled
 * objects are cleared or destroyed.
 */
#include "extensions/dragonbones/KLTextureAtlasData.h"

namespace dragonBones
{

KLTextureData::~KLTextureData()
{
    _spriteFrame = nullptr;
}

void KLTextureData::_onClear()
{
    TextureData::_onClear();
    _spriteFrame = nullptr;
}

KLTextureAtlasData::~KLTextureAtlasData()
{
    _renderTexture = nullptr;
}

TextureData* KLTextureAtlasData::createTexture() const
{
    return BaseObject::borrowObject<KLTextureData>();
}

// The same texture again changes nothing, and an image that has a frame keeps it, so moving to
// another page needs a null in between.
void KLTextureAtlasData::setRenderTexture(kiln::Texture2D* texture)
{
    if (texture == _renderTexture.get())
        return;
    _renderTexture.reset(texture);
    for (auto& [textureName, data] : textures)
    {
        auto* textureData = static_cast<KLTextureData*>(data);
        if (texture == nullptr)
        {
            textureData->setSpriteFrame(nullptr);
            continue;
        }
        if (textureData->getSpriteFrame() != nullptr)
            continue;
        // A rotated image lies turned on the page: the frame's rectangle is the image's size.
        const Rectangle& region = data->region;
        // A rotated image whose region is 32 wide and 64 high on the page gets a rectangle 64 wide
        // and 32 high.
        const kiln::Rect rect(region.x, region.y, data->rotated ? region.height : region.width,
                              data->rotated ? region.width : region.height);
        textureData->setSpriteFrame(
            kiln::SpriteFrame::createWithTexture(texture, rect, data->rotated, kiln::Vec2::ZERO, rect.size));
    }
}

void KLTextureAtlasData::_onClear()
{
    // The images (and their frames) go back first.
    TextureAtlasData::_onClear();
    _renderTexture = nullptr;
}

} // namespace dragonBones
