#pragma once

// The engine's atlas data: the atlas page as an engine texture, and every image of it as a sprite frame
// cut from that texture. Both come from the runtime's pools.

#include "engine/2d/SpriteFrame.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Texture2D.h"
#include "platform/dragonbones/Data.h"

namespace dragonBones
{

class KLTextureData : public TextureData
{
    DRAGONBONES_CLASS_TYPE(KLTextureData)

public:
    ~KLTextureData() override;

    // Retained while set.
    kiln::SpriteFrame* getSpriteFrame() const { return _spriteFrame.get(); }
    void setSpriteFrame(kiln::SpriteFrame* spriteFrame) { _spriteFrame.reset(spriteFrame); }

protected:
    void _onClear() override;

private:
    kiln::RefPtr<kiln::SpriteFrame> _spriteFrame;
};

class KLTextureAtlasData : public TextureAtlasData
{
    DRAGONBONES_CLASS_TYPE(KLTextureAtlasData)

public:
    ~KLTextureAtlasData() override;

    TextureData* createTexture() const override;

    kiln::Texture2D* getRenderTexture() const { return _renderTexture.get(); }
    // Retains the texture and cuts a sprite frame from it for every image that has none; null releases
    // every image's frame.
    void setRenderTexture(kiln::Texture2D* texture);

protected:
    void _onClear() override;

private:
    kiln::RefPtr<kiln::Texture2D> _renderTexture;
};

} // namespace dragonBones
