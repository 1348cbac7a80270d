/*
 * Bakes the shape node into a texture once, then rebuilds the owner's subtree around it: the
 * texture's sprite becomes the stencil and the content goes under the clipping node. The nodes,
 * the size and the texture are all checked before the first detach, so a failure there leaves the
 * tree as it was. Drawing is only queued here and runs later in the renderer, so references, not
 * the tree, keep the nodes alive in between.
 */
#include "game/Kiln/MaskComponent.h"

#include <cmath>

#include "engine/2d/ClippingNode.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/Renderer.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"

namespace
{
constexpr kiln::Logger logger{"LAYOUT"};
} // namespace

namespace Velmora::Kiln
{

MaskComponent* MaskComponent::Create()
{
    return Creation::Make<MaskComponent>();
}

void MaskComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    // Both nodes are held by reference because detaching them below drops the parent's one, which
    // may be the last.
    const kiln::RefPtr<kiln::Node> content(QethGames::Kiln::FindNode(owner, "Content"));
    const kiln::RefPtr<kiln::Node> mask(QethGames::Kiln::FindNode(owner, "Mask"));
    if (content == nullptr || mask == nullptr)
        return;
    const kiln::Size size = mask->getContentSize();
    // Rounding up keeps a fractional edge inside the texture: 100.2 by 50 points give 101 by 50
    // pixels.
    const float width = std::ceil(size.width);
    const float height = std::ceil(size.height);
    // Written as a negated "all in range" so that a NaN size, which fails every comparison, is
    // turned away too.
    if (!(width >= 1.0f && height >= 1.0f && width <= 16384.0f && height <= 16384.0f))
    {
        logger.warning("mask of {}x{} points left unbaked", size.width, size.height);
        return;
    }
    // Its own target, so that masks baked in one frame do not draw into each other's texture.
    kiln::RenderTexture* texture =
        kiln::RenderTexture::create(static_cast<int>(width), static_cast<int>(height),
                                    kiln::backend::PixelFormat::RGBA8, kiln::backend::PixelFormat::D32FS8);
    if (texture == nullptr)
        return;

    // Detached without clean-up, so the content's running actions and timers are not dropped by
    // the move.
    content->removeFromParentAndCleanup(false);
    content->setVisible(true);
    mask->removeFromParentAndCleanup(false);
    mask->setVisible(true);

    kiln::Renderer* renderer = kiln::Director::getInstance()->getRenderer();
    texture->begin();
    mask->visit();
    // The drawing commands point into the mask: it lives until the renderer has run them.
    kiln::CallbackCommand* keep = renderer->nextCallbackCommand();
    keep->init(texture->getGlobalZOrder());
    keep->func = [mask] {};
    renderer->addCommand(keep);
    texture->end();

    // Held across the move: the texture is its only owner until the clipping node takes it.
    const kiln::RefPtr<kiln::Sprite> stencil(texture->getSprite());
    stencil->setAnchorPoint(mask->getAnchorPoint());
    stencil->setPosition(mask->getPosition());
    // A node has one parent at a time, so the sprite leaves the texture before it serves as the
    // stencil.
    stencil->removeFromParentAndCleanup(false);

    kiln::ClippingNode* clipping = kiln::ClippingNode::create();
    if (clipping == nullptr)
        return;
    clipping->setStencil(stencil.get());
    clipping->addChild(content.get());
    clipping->setAnchorPoint(kiln::Vec2::ZERO);
    clipping->setContentSize(size);
    clipping->setInverted(false);
    clipping->setAlphaThreshold(AlphaThreshold);
    owner->addChild(clipping);
}

} // namespace Velmora::Kiln
