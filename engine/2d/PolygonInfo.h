#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec3.h"
#include "engine/renderer/RenderTypes.h"

namespace kiln
{

// The triangles a sprite draws: its quad (borrowed, with a shared index list) or a mesh read from a
// sprite sheet (owned). Copies own deep copies of both arrays.
class PolygonInfo
{
public:
    PolygonInfo() = default;
    PolygonInfo(const PolygonInfo& other);
    PolygonInfo& operator=(const PolygonInfo& other);
    ~PolygonInfo() = default;

    // Borrows the quad's four vertices with the index list 0, 1, 2, 3, 2, 1 (neither is freed here).
    void setQuad(TexturedQuad* quad);
    // Borrows the arrays (not freed here).
    void setTriangles(const Triangles& triangles);
    // Takes over newly made arrays of the given counts.
    void setOwnedTriangles(std::unique_ptr<TexturedVertex[]> vertices, std::uint32_t vertexCount,
                           std::unique_ptr<unsigned short[]> indices, std::uint32_t indexCount);

    const Triangles& getTriangles() const { return triangles; }
    std::uint32_t getVertCount() const { return triangles.vertCount; }
    std::uint32_t getTrianglesCount() const { return triangles.indexCount / 3; }
    bool isVertsOwner() const { return _isVertsOwner; }

    const Rect& getRect() const { return rect; }
    void setRect(const Rect& r) { rect = r; }
    const std::string& getFilename() const { return filename; }
    void setFilename(const std::string& name) { filename = name; }

    Triangles triangles;
    Rect rect;
    std::string filename;

private:
    void releaseOwned();

    std::unique_ptr<TexturedVertex[]> _ownedVertices;
    std::unique_ptr<unsigned short[]> _ownedIndices;
    bool _isVertsOwner = true;
};

} // namespace kiln
