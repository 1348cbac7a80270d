#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/renderer/backend/RenderPipeline.h"
#include "platform/metal/Metal.h"

namespace kiln::backend
{

// Makes one layer pipeline state per distinct key (shader modules, vertex layout, attachment formats and
// blending) and keeps it for the object's life; a state the device refused is kept as null. The cache is
// keyed by the 200-byte key (hashed with XXH32) and compares the whole key.
class RenderPipelineMTL : public RenderPipeline
{
public:
    explicit RenderPipelineMTL(std::shared_ptr<platform::metal::Device> device);

    void update(const RenderTarget* renderTarget, const PipelineDescriptor& descriptor) override;
    // Null when the device refused the current key's pipeline.
    const std::shared_ptr<platform::metal::RenderPipelineState>& getMTLRenderPipelineState() const
    {
        return _current;
    }
    std::size_t getCacheSize() const { return _cache.size(); }

    using Key = std::array<std::uint8_t, 200>;

private:
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const;
    };

    Key makeKey(const PipelineDescriptor& descriptor) const;
    std::shared_ptr<platform::metal::RenderPipelineState>
    makeState(const PipelineDescriptor& descriptor) const;

    std::shared_ptr<platform::metal::Device> _device;
    std::shared_ptr<platform::metal::RenderPipelineState> _current;
    std::array<PixelFormat, 4> _colorAttachmentsFormat{PixelFormat::NONE, PixelFormat::NONE,
                                                       PixelFormat::NONE, PixelFormat::NONE};
    PixelFormat _depthAttachmentFormat = PixelFormat::NONE;
    PixelFormat _stencilAttachmentFormat = PixelFormat::NONE;
    std::unordered_map<Key, std::shared_ptr<platform::metal::RenderPipelineState>, KeyHash> _cache;
};

} // namespace kiln::backend
