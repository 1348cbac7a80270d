#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/renderer/TrianglesCommand.h"

namespace kiln
{

// Triangles made of quads, indexed through one index array shared by every quad command (quad q uses
// 4q, 4q+1, 4q+2, 4q+3, 4q+2, 4q+1). The shared array is capped at 65536 indices (10922 quads).
class QuadCommand : public TrianglesCommand
{
public:
    static constexpr int kMaxSharedIndices = 65536;
    static constexpr std::uint32_t kMaxQuads = kMaxSharedIndices / 6;

    QuadCommand() = default;
    QuadCommand(const QuadCommand&) = delete;
    QuadCommand& operator=(const QuadCommand&) = delete;
    ~QuadCommand() override = default;

    // Draws quadCount quads of the array (borrowed until `render`). More than kMaxQuads quads are refused
    // with a log line and the command draws nothing.
    void init(float globalOrder, backend::TextureBackend* texture, const BlendFunc& blendType,
              TexturedQuad* quads, std::uint32_t quadCount, const Mat4& modelViewTransform,
              std::uint32_t flags);

    // The shared array's capacity in indices (-1 before any quad command indexed).
    static int getSharedIndexCapacity();

private:
    void growSharedIndices(int indexCount);

    int _indexSize = -1;
    // Shared arrays this command replaced; commands queued earlier may still point into them.
    std::vector<std::unique_ptr<std::uint16_t[]>> _retiredIndices;
};

} // namespace kiln
