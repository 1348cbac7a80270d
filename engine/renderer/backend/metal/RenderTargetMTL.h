#pragma once

#include "engine/renderer/backend/RenderTarget.h"
#include "platform/metal/Metal.h"

namespace kiln::backend
{

// A render target of the Metal backend: the screen (colour 0 the current drawable, depth and stencil the
// default depth-stencil texture) or the textures attached to it.
class RenderTargetMTL : public RenderTarget
{
public:
    RenderTargetMTL(bool defaultRenderTarget, TargetBufferFlags flags)
        : RenderTarget(defaultRenderTarget, flags)
    {
    }

    // Fills the pass's attachments with their load and store actions and clear values, and marks the
    // target clean.
    void applyRenderPassAttachments(const RenderPassDescriptor& descriptor,
                                    platform::metal::RenderPassDescriptor& pass) const;
};

} // namespace kiln::backend
