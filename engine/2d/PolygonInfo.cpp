/*
 * Keeps one view, triangles, over arrays that are either borrowed or held by the two unique
 * pointers; each setter drops the held arrays before it switches the view. Copying reads through
 * the view, so a copy of borrowed data becomes the owner of its own arrays. Borrowed arrays must
 * outlive the object that points at them.
 */
#include "engine/2d/PolygonInfo.h"

#include <algorithm>

namespace kiln
{

namespace
{

// Two triangles sharing the edge 1-2. Objects set through setQuad all point at this one array, so
// its contents must not change.
unsigned short s_quadIndices[] = {0, 1, 2, 3, 2, 1};

} // namespace

PolygonInfo::PolygonInfo(const PolygonInfo& other) : rect(other.rect), filename(other.filename)
{
    auto vertices = std::make_unique<TexturedVertex[]>(other.triangles.vertCount);
    auto indices = std::make_unique<unsigned short[]>(other.triangles.indexCount);
    std::copy_n(other.triangles.verts, other.triangles.vertCount, vertices.get());
    std::copy_n(other.triangles.indices, other.triangles.indexCount, indices.get());
    setOwnedTriangles(std::move(vertices), other.triangles.vertCount, std::move(indices),
                      other.triangles.indexCount);
}

PolygonInfo& PolygonInfo::operator=(const PolygonInfo& other)
{
    if (this != &other)
    {
        // Copying before releasing means a failed allocation leaves this object as it was. Moving
        // the pointers keeps the array addresses, so copy.triangles stays valid.
        PolygonInfo copy(other);
        releaseOwned();
        _ownedVertices = std::move(copy._ownedVertices);
        _ownedIndices = std::move(copy._ownedIndices);
        triangles = copy.triangles;
        _isVertsOwner = true;
        rect = other.rect;
        filename = other.filename;
    }
    return *this;
}

void PolygonInfo::releaseOwned()
{
    _ownedVertices.reset();
    _ownedIndices.reset();
    triangles = Triangles();
}

void PolygonInfo::setQuad(TexturedQuad* quad)
{
    releaseOwned();
    _isVertsOwner = false;
    // Reads the quad as four consecutive vertices beginning at tl.
    triangles.verts = &quad->tl;
    triangles.vertCount = 4;
    triangles.indices = s_quadIndices;
    triangles.indexCount = 6;
}

void PolygonInfo::setTriangles(const Triangles& other)
{
    releaseOwned();
    _isVertsOwner = false;
    triangles = other;
}

void PolygonInfo::setOwnedTriangles(std::unique_ptr<TexturedVertex[]> vertices, std::uint32_t vertexCount,
                                    std::unique_ptr<unsigned short[]> indices, std::uint32_t indexCount)
{
    releaseOwned();
    _ownedVertices = std::move(vertices);
    _ownedIndices = std::move(indices);
    triangles.verts = _ownedVertices.get();
    triangles.vertCount = vertexCount;
    triangles.indices = _ownedIndices.get();
    triangles.indexCount = indexCount;
    _isVertsOwner = true;
}

} // namespace kiln
