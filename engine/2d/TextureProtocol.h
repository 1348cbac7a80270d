#pragma once

#include "engine/renderer/RenderTypes.h"

namespace kiln
{

class Texture2D;

// The blend functions of textures with premultiplied alpha (one, one minus source alpha) and without
// (source alpha, one minus source alpha).
inline constexpr BlendFunc BLEND_PREMULTIPLIED{backend::BlendFactor::ONE,
                                               backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BLEND_STRAIGHT{backend::BlendFactor::SRC_ALPHA,
                                          backend::BlendFactor::ONE_MINUS_SRC_ALPHA};

inline constexpr BlendFunc blendFuncForAlpha(bool premultiplied)
{
    return premultiplied ? BLEND_PREMULTIPLIED : BLEND_STRAIGHT;
}

// What a node that blends its pixels answers.
class BlendProtocol
{
public:
    virtual ~BlendProtocol() = default;

    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

// What a node that draws one texture answers. The texture returned is borrowed.
class TextureProtocol : public BlendProtocol
{
public:
    virtual Texture2D* getTexture() const = 0;
    virtual void setTexture(Texture2D* texture) = 0;
};

} // namespace kiln
