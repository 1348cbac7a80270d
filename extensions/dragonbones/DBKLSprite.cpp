/*
 * Draws a slot's sprite as a single triangles command and leaves it out when the last visibility
 * test placed it off screen. That answer stays in _insideBounds between draws, so an unchanged
 * sprite costs no new test.
 */
#include "extensions/dragonbones/DBKLSprite.h"

#include "engine/2d/Camera.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace dragonBones
{

DBKLSprite* DBKLSprite::create()
{
    auto sprite = kiln::RefPtr<DBKLSprite>::adopt(new DBKLSprite());
    if (!sprite->init())
        return nullptr;
    sprite->autorelease();
    return sprite.release();
}

void DBKLSprite::draw(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags)
{
    if (!_texture || _texture->getBackendTexture() == nullptr)
        return; // a slot without a frame
    kiln::Camera* visiting = kiln::Camera::getVisitingCamera();
    // Only the default camera may reuse the kept answer; a sprite drawn through another camera is
    // tested again on each draw.
    if (visiting != kiln::Camera::getDefaultCamera() || (flags & FLAGS_TRANSFORM_DIRTY) != 0 ||
        (visiting != nullptr && visiting->isViewProjectionUpdated()))
    {
        ++_visibilityTests;
        _insideBounds = renderer->checkVisibility(transform, _contentSize);
    }
    if (!_insideBounds)
        return;
    _trianglesCommand.init(_globalZOrder, _texture->getBackendTexture(), _blendFunc, _polyInfo.triangles,
                           transform, flags);
    renderer->addCommand(&_trianglesCommand);
}

} // namespace dragonBones
