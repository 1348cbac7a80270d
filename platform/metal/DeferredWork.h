#pragma once

// The work of a command buffer held until its commit (CommandBuffer::defersWork): every pass and blit
// it encoded, in order, with every call, and the digest of all of it, from which a layer that skips
// unchanged frames tells a frame equal to the one it shows.
//
// The digest covers the passes (attachments, actions, clear values), every state call, and for each
// draw its numbers and the bytes it reads: the index range and the vertex range of each buffer its
// pipeline's layout reads, hashed when the draw is encoded. Buffers themselves count only by those
// bytes, so the renderer's buffers that take turns from frame to frame hash alike. A texture counts by
// its identity and content version (Texture::contentVersion), except a drawable, which counts as its
// layer's drawable of that size, and a texture a pass of this buffer cleared, which counts as that
// pass's result. Internal to the layer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/metal/Metal.h"

namespace platform::metal
{

class DeferredWork
{
public:
    DeferredWork();
    ~DeferredWork();
    DeferredWork(const DeferredWork&) = delete;
    DeferredWork& operator=(const DeferredWork&) = delete;

    // Encoders that record instead of drawing; they check their calls as the device's own do.
    std::shared_ptr<RenderCommandEncoder> renderEncoder(const RenderPassDescriptor& descriptor,
                                                        std::size_t width, std::size_t height);
    std::shared_ptr<BlitCommandEncoder> blitEncoder();

    FrameDigest digest() const;

    using RenderEncoderMaker = std::function<std::shared_ptr<RenderCommandEncoder>(
        const RenderPassDescriptor& descriptor, std::size_t width, std::size_t height)>;
    using BlitEncoderMaker = std::function<std::shared_ptr<BlitCommandEncoder>()>;
    // Runs everything recorded, in order, through encoders the device makes.
    void replay(const RenderEncoderMaker& makeRender, const BlitEncoderMaker& makeBlit) const;

    struct Call;
    struct Encoding;
    class Hash;

private:
    class RenderEncoder;
    class BlitEncoder;

    std::vector<std::unique_ptr<Encoding>> _encodings;
    std::unique_ptr<Hash> _hash;
};

} // namespace platform::metal
