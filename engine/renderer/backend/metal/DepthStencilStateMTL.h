#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/renderer/backend/DepthStencilState.h"
#include "platform/metal/Metal.h"

namespace kiln::backend
{

// Makes one layer depth-stencil state per distinct descriptor and keeps it for the object's life. The
// cache is keyed by the descriptor's 56 bytes (hashed with XXH32) and compares the whole key.
class DepthStencilStateMTL : public DepthStencilState
{
public:
    explicit DepthStencilStateMTL(std::shared_ptr<platform::metal::Device> device);

    void update(const DepthStencilDescriptor& descriptor) override;
    // Null when neither depth test nor stencil test is on.
    const std::shared_ptr<platform::metal::DepthStencilState>& getMTLDepthStencilState() const
    {
        return _current;
    }
    std::size_t getCacheSize() const { return _cache.size(); }

    using Key = std::array<std::uint8_t, 56>;
    static Key makeKey(const DepthStencilDescriptor& descriptor);

private:
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const;
    };

    std::shared_ptr<platform::metal::Device> _device;
    std::shared_ptr<platform::metal::DepthStencilState> _current;
    std::unordered_map<Key, std::shared_ptr<platform::metal::DepthStencilState>, KeyHash> _cache;
};

} // namespace kiln::backend
