/*
 * Each setter replaces one attachment and marks the target dirty, so a pass set up from the old
 * attachments counts as stale until the mark is cleared. The format getters read the same
 * attachments, except on the default target, where fixed formats stand in for textures.
 */
#include "engine/renderer/backend/RenderTarget.h"

namespace kiln::backend
{

void RenderTarget::setColorAttachment(int index, TextureBackend* texture, int level)
{
    // Tested before anything changes: index 4 leaves both the slots and the dirty mark alone.
    if (index < 0 || index >= static_cast<int>(_color.size()))
        return;
    _color[static_cast<std::size_t>(index)] = {RefPtr<TextureBackend>(texture), level};
    _dirty = true;
}

void RenderTarget::setDepthAttachment(TextureBackend* texture, int level)
{
    _depth = {RefPtr<TextureBackend>(texture), level};
    _dirty = true;
}

void RenderTarget::setStencilAttachment(TextureBackend* texture, int level)
{
    _stencil = {RefPtr<TextureBackend>(texture), level};
    _dirty = true;
}

PixelFormat RenderTarget::getColorAttachmentPixelFormat(int index) const
{
    if (index < 0 || index >= static_cast<int>(_color.size()))
        return PixelFormat::NONE;
    // Colour 1 to 3 of the default target still report their own textures.
    if (_defaultRenderTarget && index == 0)
        return PixelFormat::BGRA8;
    const Attachment& attachment = _color[static_cast<std::size_t>(index)];
    return attachment.texture ? attachment.texture->getTextureFormat() : PixelFormat::NONE;
}

namespace
{
PixelFormat depthStencilFormat(const RenderTarget& target, const RenderTarget::Attachment& attachment)
{
    // Either bit is enough: with DEPTH (0x10) alone, 0x10 & 0x30 is non-zero, so the stencil
    // getter reports a format too.
    if (!hasFlag(target.getTargetFlags(), TargetBufferFlags::DEPTH_AND_STENCIL))
        return PixelFormat::NONE;
    if (target.isDefaultRenderTarget())
        return PixelFormat::D32FS8;
    return attachment.texture ? attachment.texture->getTextureFormat() : PixelFormat::NONE;
}
} // namespace

PixelFormat RenderTarget::getDepthAttachmentPixelFormat() const
{
    return depthStencilFormat(*this, _depth);
}

PixelFormat RenderTarget::getStencilAttachmentPixelFormat() const
{
    return depthStencilFormat(*this, _stencil);
}

} // namespace kiln::backend
