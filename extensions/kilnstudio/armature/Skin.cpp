/*
 * Places and draws a bone's sprite outside the scene graph. setSkinData turns the pose into a
 * matrix of the skin's own, updateSkinTransform multiplies it by the bone's matrix into
 * _transform, updateTransform computes the quad's corners from that, and draw queues the quad.
 * draw does not compute the corners itself, so updateTransform has to run after a change and
 * before drawing.
 */
#include "extensions/kilnstudio/armature/Skin.h"

#include <utility>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "extensions/kilnstudio/armature/Armature.h"
#include "extensions/kilnstudio/armature/Bone.h"

namespace kilnstudio
{

namespace
{
constexpr float kRadiansToDegrees = 57.29578f;
} // namespace

Skin* Skin::create()
{
    auto skin = kiln::RefPtr<Skin>::adopt(new Skin());
    if (!skin->init())
        return nullptr;
    skin->autorelease();
    return skin.release();
}

Skin* Skin::createWithSpriteFrameName(std::string_view frameName)
{
    auto skin = kiln::RefPtr<Skin>::adopt(new Skin());
    if (!skin->initWithSpriteFrameName(frameName))
        return nullptr;
    skin->autorelease();
    return skin.release();
}

bool Skin::initWithSpriteFrameName(std::string_view frameName)
{
    // The name is stored before the lookup, so it is kept even when the frame is missing.
    _displayName = std::string(frameName);
    kiln::SpriteFrame* frame = kiln::SpriteFrameCache::getInstance()->findFrame(frameName);
    return frame != nullptr && initWithSpriteFrame(frame);
}

bool Skin::initWithFile(std::string_view fileName)
{
    _displayName = std::string(fileName);
    return kiln::Sprite::initWithFile(fileName);
}

void Skin::setSkinData(const BaseData& data)
{
    _skinData.copy(&data);
    setScaleX(_skinData.scaleX);
    setScaleY(_skinData.scaleY);
    setRotationSkewX(_skinData.skewX * kRadiansToDegrees);
    // The y skew changes sign as well as unit: 0.5 radians in both skews become about 28.6 degrees
    // for x and -28.6 for y.
    setRotationSkewY(-_skinData.skewY * kRadiansToDegrees);
    setPosition(_skinData.x, _skinData.y);
    // Read after the setters, so that it holds the skin's own pose. updateSkinTransform then
    // overwrites _transform with the product that includes the bone.
    _skinTransform = getNodeToParentTransform();
    updateSkinTransform();
}

void Skin::setBone(Bone* bone)
{
    _bone = bone;
    // A null bone, or one without an armature, leaves the previously stored armature in place.
    if (bone != nullptr && bone->getArmature() != nullptr)
        _armature = bone->getArmature();
}

void Skin::updateSkinTransform()
{
    if (_bone == nullptr)
        return;
    // Written in place: the skin's own properties only feed the skin transform.
    _transform = _bone->getArmatureSpaceTransform() * _skinTransform;
    // Clearing the flag keeps the matrix from being rebuilt out of position, scale and rotation,
    // which would lose the bone's part. The inverse no longer fits and is marked for recomputing.
    _transformDirty = false;
    _inverseDirty = true;
}

void Skin::updateTransform()
{
    if (!_visible)
    {
        // With all four corners on one point the quad has no area and nothing shows.
        _quad.tl.vertices = _quad.bl.vertices = _quad.tr.vertices = _quad.br.vertices = kiln::Vec3(0, 0, 0);
    }
    else
    {
        const float* m = _transform.m;
        float x1 = _offsetPosition.x;
        float x2 = x1 + _rect.size.width;
        float y1 = _offsetPosition.y;
        float y2 = y1 + _rect.size.height;
        // Swapping the edges mirrors the image within the same bounds: an offset of 2 and a width
        // of 10 give edges 2 and 12, or 12 and 2 when flipped.
        if (_flippedX)
            std::swap(x1, x2);
        if (_flippedY)
            std::swap(y1, y2);
        auto place = [&](float x, float y)
        { return kiln::Vec3(m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13], _positionZ); };
        _quad.bl.vertices = place(x1, y1);
        _quad.tl.vertices = place(x1, y2);
        _quad.br.vertices = place(x2, y1);
        _quad.tr.vertices = place(x2, y2);
    }
    // The quad is written at the index equal to the atlas's current count; a full atlas is left
    // untouched.
    if (kiln::TextureAtlas* atlas = getTextureAtlas();
        atlas != nullptr && atlas->getTotalQuads() < atlas->getCapacity())
        atlas->updateQuad(_quad, atlas->getTotalQuads());
}

kiln::Mat4 Skin::getNodeToWorldTransform() const
{
    if (_bone == nullptr || _bone->getArmature() == nullptr)
        return getNodeToParentTransform();
    // The node-to-parent matrix already contains the bone's, so only the armature's world matrix
    // is added.
    return _bone->getArmature()->getNodeToWorldTransform() * getNodeToParentTransform();
}

void Skin::draw(kiln::Renderer* renderer, const kiln::Mat4& /*transform*/, std::uint32_t flags)
{
    // A skin made without a frame may have no texture, and then queues nothing.
    if (!_texture || _texture->getBackendTexture() == nullptr)
        return;
    writeProjection();
    const kiln::Mat4& modelView = _director->getMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _quadCommand.getPipelineDescriptor().programState = getProgramState();
    // The command takes the address of _quad and is itself a member queued by address, so the skin
    // must stay alive until the renderer has processed it.
    _quadCommand.init(_globalZOrder, _texture->getBackendTexture(), _blendFunc, &_quad, 1, modelView, flags);
    renderer->addCommand(&_quadCommand);
}

} // namespace kilnstudio
