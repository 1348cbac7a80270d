#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/Types.h"

namespace kiln::backend
{

// Where a pass draws: the screen (the default target) or up to four colour textures and a depth and a
// stencil texture. Attachments are held (retained) by the target. Main thread only.
class RenderTarget : public Ref
{
public:
    struct Attachment
    {
        RefPtr<TextureBackend> texture;
        int level = 0;
    };

    bool isDefaultRenderTarget() const { return _defaultRenderTarget; }
    TargetBufferFlags getTargetFlags() const { return _flags; }
    void setTargetFlags(TargetBufferFlags flags)
    {
        _flags = flags;
        _dirty = true;
    }

    void setColorAttachment(int index, TextureBackend* texture, int level = 0);
    void setDepthAttachment(TextureBackend* texture, int level = 0);
    void setStencilAttachment(TextureBackend* texture, int level = 0);
    const Attachment& getColorAttachment(int index) const
    {
        return _color.at(static_cast<std::size_t>(index));
    }
    const Attachment& getDepthAttachment() const { return _depth; }
    const Attachment& getStencilAttachment() const { return _stencil; }

    // BGRA8 for colour 0 of the default target; otherwise the texture's format, NONE without one.
    PixelFormat getColorAttachmentPixelFormat(int index) const;
    // NONE unless DEPTH or STENCIL is set; then the texture's format off screen, D32FS8 on the screen.
    PixelFormat getDepthAttachmentPixelFormat() const;
    PixelFormat getStencilAttachmentPixelFormat() const;

    bool isDirty() const { return _dirty; }
    void setDirty(bool dirty) { _dirty = dirty; }
    // Called when a pass has been set up from the current attachments.
    void markClean() const { _dirty = false; }

protected:
    RenderTarget(bool defaultRenderTarget, TargetBufferFlags flags)
        : _defaultRenderTarget(defaultRenderTarget), _flags(flags)
    {
    }

    bool _defaultRenderTarget = false;
    TargetBufferFlags _flags = TargetBufferFlags::NONE;
    std::array<Attachment, 4> _color;
    Attachment _depth;
    Attachment _stencil;
    mutable bool _dirty = true; // a cache mark: cleared when a pass is made from the target
};

} // namespace kiln::backend
