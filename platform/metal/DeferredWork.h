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
//
// Beside the digest it keeps what the frame drew into a drawable, item by item (DrawnItem): each colour
// clear, and each draw, whole or by the pieces it was told of, keyed with the state it was drawn in, for
// a layer that draws only what changed. A drawable used otherwise (sampled, copied, a second layer's)
// makes the frame one that cannot be compared.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
    // Forgets everything recorded, as a new one would hold nothing; the storage stays for the next frame.
    void clear();
    // What the frame drew into the drawable of that layer, in order; null when the frame cannot be
    // compared, drew into another layer's drawable or none.
    const std::vector<DrawnItem>* drawnInto(const MetalLayer* layer) const;

    using RenderEncoderMaker = std::function<std::shared_ptr<RenderCommandEncoder>(
        const RenderPassDescriptor& descriptor, std::size_t width, std::size_t height)>;
    using BlitEncoderMaker = std::function<std::shared_ptr<BlitCommandEncoder>()>;
    // Runs everything recorded, in order, through encoders the device makes; passes into a drawable are
    // cut to `area` when one is given. They start at the last draw into it that writes all of the area:
    // the clear and draws before it, in its pass and in the passes into it just before, are left out (but
    // for their depth and stencil). Returns whether a pass started so.
    bool replay(const RenderEncoderMaker& makeRender, const BlitEncoderMaker& makeBlit,
                const std::optional<ScissorRect>& area = std::nullopt) const;

    struct Drawn
    {
        const MetalLayer* layer = nullptr;
        bool comparable = true;
        std::vector<DrawnItem> items;
    };

    struct Call;
    struct Encoding;
    class Hash;

private:
    class RenderEncoder;
    class BlitEncoder;

    // The next encoding of this frame, empty; kept for the next frame after clear().
    Encoding& nextEncoding();

    std::vector<std::unique_ptr<Encoding>> _encodings;
    std::size_t _encodingCount = 0; // the encodings of this frame, from the first
    std::unique_ptr<Hash> _hash;
    Drawn _drawn;
};

} // namespace platform::metal
