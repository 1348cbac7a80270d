/*
 * Fills in the attachments of a Metal render pass from a render target and the engine's pass
 * description. The default target draws into the layer's current drawable and the shared
 * depth-stencil texture, while other targets use the textures attached to them. For each
 * attachment found, the clear and discard flags decide how its contents are loaded and stored.
 */
#include "engine/renderer/backend/metal/RenderTargetMTL.h"

#include <cmath>

#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "engine/renderer/backend/metal/UtilsMTL.h"

namespace kiln::backend
{

namespace
{

// Clear is tested first, so it wins when a buffer is flagged for both clearing and discarding.
// With neither flag the earlier contents are loaded.
mtl::LoadAction loadAction(const RenderPassDescriptor& descriptor, TargetBufferFlags bit)
{
    if (hasFlag(descriptor.flags.clear, bit))
        return mtl::LoadAction::Clear;
    if (hasFlag(descriptor.flags.discardStart, bit))
        return mtl::LoadAction::DontCare;
    return mtl::LoadAction::Load;
}

mtl::StoreAction storeAction(const RenderPassDescriptor& descriptor, TargetBufferFlags bit)
{
    // Contents are kept after the pass unless discardEnd names the buffer.
    return hasFlag(descriptor.flags.discardEnd, bit) ? mtl::StoreAction::DontCare : mtl::StoreAction::Store;
}

// A clear stencil float as the stencil value (saturated; NaN gives 0).
std::uint32_t toStencil(float value)
{
    // The negated comparison catches NaN along with zero and negative values, because every
    // ordered comparison with NaN is false.
    if (!(value > 0.0f))
        return 0;
    // This bound must come before the cast, since converting a float beyond the integer's range is
    // undefined. Below it the fraction is cut off, so 2.7 gives 2.
    if (value >= 4294967295.0f)
        return 0xFFFFFFFF;
    return static_cast<std::uint32_t>(value);
}

} // namespace

void RenderTargetMTL::applyRenderPassAttachments(const RenderPassDescriptor& descriptor,
                                                 mtl::RenderPassDescriptor& pass) const
{
    for (int i = 0; i < 4; ++i)
    {
        const auto bit = static_cast<TargetBufferFlags>(1 << i);
        std::shared_ptr<mtl::Texture> texture;
        std::size_t level = 0;
        // Only slot 0 of the default target comes from the drawable; its other slots go through
        // the attachment list as usual. Asking for the drawable here may be what fetches it for
        // the frame.
        if (i == 0 && _defaultRenderTarget)
        {
            if (std::shared_ptr<mtl::Drawable> drawable = DeviceMTL::getCurrentDrawable())
                texture = drawable->texture();
        }
        else
        {
            const Attachment& attachment = _color[static_cast<std::size_t>(i)];
            texture = UtilsMTL::getMTLTexture(attachment.texture.get(), 0);
            // A negative level is raised to 0 before the conversion, as -1 would otherwise become
            // a huge unsigned level.
            level = static_cast<std::size_t>(std::max(attachment.level, 0));
        }
        // A slot without a texture leaves its entry in the pass exactly as the caller supplied it.
        if (!texture)
            continue;
        mtl::RenderPassColorAttachmentDescriptor& color = pass.colorAttachments[static_cast<std::size_t>(i)];
        color.texture = std::move(texture);
        color.level = level;
        color.loadAction = loadAction(descriptor, bit);
        color.storeAction = storeAction(descriptor, bit);
        if (hasFlag(descriptor.flags.clear, bit))
        {
            color.clearColor = {descriptor.clearColorValue[0], descriptor.clearColorValue[1],
                                descriptor.clearColorValue[2], descriptor.clearColorValue[3]};
        }
    }

    if (hasFlag(_flags, TargetBufferFlags::DEPTH_AND_STENCIL))
    {
        auto attachmentTexture = [this](const Attachment& attachment)
        {
            // For the default target the argument is ignored: depth and stencil both get the one
            // shared texture, which is why their level is fixed at 0 below.
            return _defaultRenderTarget ? UtilsMTL::getDefaultDepthStencilTexture()
                                        : UtilsMTL::getMTLTexture(attachment.texture.get(), 0);
        };
        if (std::shared_ptr<mtl::Texture> depth = attachmentTexture(_depth))
        {
            pass.depthAttachment.texture = std::move(depth);
            pass.depthAttachment.level =
                _defaultRenderTarget ? 0 : static_cast<std::size_t>(std::max(_depth.level, 0));
            pass.depthAttachment.loadAction = loadAction(descriptor, TargetBufferFlags::DEPTH);
            pass.depthAttachment.storeAction = storeAction(descriptor, TargetBufferFlags::DEPTH);
            if (hasFlag(descriptor.flags.clear, TargetBufferFlags::DEPTH))
                pass.depthAttachment.clearDepth = descriptor.clearDepthValue;
        }
        // Stencil is handled apart from depth, with its own flags and texture, so one can be
        // cleared while the other is loaded.
        if (std::shared_ptr<mtl::Texture> stencil = attachmentTexture(_stencil))
        {
            pass.stencilAttachment.texture = std::move(stencil);
            pass.stencilAttachment.level =
                _defaultRenderTarget ? 0 : static_cast<std::size_t>(std::max(_stencil.level, 0));
            pass.stencilAttachment.loadAction = loadAction(descriptor, TargetBufferFlags::STENCIL);
            pass.stencilAttachment.storeAction = storeAction(descriptor, TargetBufferFlags::STENCIL);
            if (hasFlag(descriptor.flags.clear, TargetBufferFlags::STENCIL))
                pass.stencilAttachment.clearStencil = toStencil(descriptor.clearStencilValue);
        }
    }
    markClean();
}

} // namespace kiln::backend
