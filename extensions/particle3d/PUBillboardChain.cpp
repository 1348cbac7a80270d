/*
 * Keeps point chains in one flat element list and turns them into camera-facing strips of
 * triangles. Each chain owns an equal slice of the list, used as a ring, and a segment records
 * where the slice starts and where its head and tail stand. Edits change elements or segments and
 * raise dirty flags; render then resizes the vertex and index lists if needed, refills the marked
 * ones and queues the draw. An element's vertices sit at twice its slot in the flat list, which is
 * how the two lists agree without a lookup table.
 */
#include "extensions/particle3d/PUBillboardChain.h"

#include <algorithm>

#include "extensions/particle3d/PUMath.h"
#include "extensions/particle3d/Particle3D.h"

namespace kiln
{

// A ring length of 0 is raised to 1, because the length is later used as a modulus and as the
// divisor in getDrawnChainCount.
PUBillboardChain::PUBillboardChain(const std::string& texFile, std::size_t maxElements,
                                   std::size_t numberOfChains, bool useTextureCoords, bool useColours,
                                   bool dynamic)
    : _maxElementsPerChain(std::max<std::size_t>(maxElements, 1)), _chainCount(numberOfChains),
      _useTexCoords(useTextureCoords), _useVertexColour(useColours), _dynamic(dynamic), _texFile(texFile)
{
    setupChainContainers();
    _drawState.init(texFile);
}

PUBillboardChain::~PUBillboardChain() = default;

void PUBillboardChain::setMaxChainElements(std::size_t maxElements)
{
    _maxElementsPerChain = std::max<std::size_t>(maxElements, 1);
    // The start of each slice depends on the ring length, so this empties every chain and callers
    // have to add their elements again.
    setupChainContainers();
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::setNumberOfChains(std::size_t numChains)
{
    _chainCount = numChains;
    // Empties the chains that remain as well as laying out new ones.
    setupChainContainers();
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::setUseTextureCoords(bool use)
{
    _useTexCoords = use;
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::setTextureCoordDirection(int direction)
{
    _texCoordDir = direction;
    // Only texture coordinates change, so the indices and the list sizes stay valid.
    _vertexContentDirty = true;
}

void PUBillboardChain::setOtherTextureCoordRange(float start, float end)
{
    _otherTexCoordRange[0] = start;
    _otherTexCoordRange[1] = end;
    _vertexContentDirty = true;
}

void PUBillboardChain::setUseVertexColours(bool use)
{
    _useVertexColour = use;
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::setDynamic(bool dynamic)
{
    _dynamic = dynamic;
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::addChainElement(std::size_t chainIndex, const Element& billboardChainElement)
{
    if (!hasChain(chainIndex))
        return;
    ChainSegment& segment = _chainSegmentList[chainIndex];
    // The head moves down through the ring. With 4 slots the first element goes to slot 3 and the
    // next three to 2, 1 and 0; the fifth wraps to slot 3, meets the tail there and pushes it to
    // 2, so the oldest element is the one overwritten.
    if (segment.head == SEGMENT_EMPTY)
    {
        segment.tail = _maxElementsPerChain - 1;
        segment.head = segment.tail;
    }
    else
    {
        segment.head = segment.head == 0 ? _maxElementsPerChain - 1 : segment.head - 1;
        if (segment.head == segment.tail)
            segment.tail = segment.tail == 0 ? _maxElementsPerChain - 1 : segment.tail - 1;
    }
    _chainElementList[segment.start + segment.head] = billboardChainElement;
    _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::removeChainElement(std::size_t chainIndex)
{
    if (!hasChain(chainIndex))
        return;
    ChainSegment& segment = _chainSegmentList[chainIndex];
    if (segment.head == SEGMENT_EMPTY)
        return;
    // Equal head and tail mean one element, so removing it needs the SEGMENT_EMPTY marker to tell
    // the chain from a single-element one.
    if (segment.tail == segment.head)
        segment.head = segment.tail = SEGMENT_EMPTY;
    else
        segment.tail = segment.tail == 0 ? _maxElementsPerChain - 1 : segment.tail - 1;
    _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::updateChainElement(std::size_t chainIndex, std::size_t elementIndex,
                                          const Element& element)
{
    if (!hasChain(chainIndex) || elementIndex >= _maxElementsPerChain)
        return;
    const ChainSegment& segment = _chainSegmentList[chainIndex];
    const std::size_t head = segment.head == SEGMENT_EMPTY ? 0 : segment.head;
    // The index counts from the head and wraps: in a ring of 4 with the head at 3, index 2 is slot
    // 1. It is checked against the ring length, not the live count, so a write past the tail lands
    // in a slot that is not drawn. The head and tail stay put, so only the vertices are marked.
    _chainElementList[segment.start + (head + elementIndex) % _maxElementsPerChain] = element;
    _vertexContentDirty = true;
}

const PUBillboardChain::Element& PUBillboardChain::getChainElement(std::size_t chainIndex,
                                                                   std::size_t elementIndex) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const Element none;
    if (!hasChain(chainIndex))
        return none;
    const ChainSegment& segment = _chainSegmentList[chainIndex];
    const std::size_t head = segment.head == SEGMENT_EMPTY ? 0 : segment.head;
    return _chainElementList[segment.start + (head + elementIndex) % _maxElementsPerChain];
}

std::size_t PUBillboardChain::getNumChainElements(std::size_t chainIndex) const
{
    if (!hasChain(chainIndex))
        return 0;
    const ChainSegment& segment = _chainSegmentList[chainIndex];
    if (segment.head == SEGMENT_EMPTY)
        return 0;
    // When the live range wraps, the ring length is added back: head 3 and tail 1 in a ring of 4
    // give 1 - 3 + 1 + 4 = 3, for slots 3, 0 and 1. The unsigned subtraction may pass below zero,
    // but the addition brings it back.
    return segment.tail - segment.head + 1 + (segment.tail < segment.head ? _maxElementsPerChain : 0);
}

void PUBillboardChain::emptySegment(std::size_t chainIndex)
{
    if (hasChain(chainIndex))
        _chainSegmentList[chainIndex].head = _chainSegmentList[chainIndex].tail = SEGMENT_EMPTY;
}

void PUBillboardChain::clearChain(std::size_t chainIndex)
{
    emptySegment(chainIndex);
    _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::clearAllChains()
{
    for (std::size_t i = 0; i < _chainCount; ++i)
        clearChain(i);
}

std::size_t PUBillboardChain::getDrawnChainCount() const
{
    // The division rounds down to whole chains: 20 elements each give 10922 / 20 = 546 chains, or
    // 10920 elements. A ring longer than 10922 gives 0, and nothing is drawn.
    return std::min(_chainCount, MAX_DRAWN_ELEMENTS / _maxElementsPerChain);
}

void PUBillboardChain::setDepthTest(bool isDepthTest)
{
    _drawState.getStateBlock().setDepthTest(isDepthTest);
}

void PUBillboardChain::setDepthWrite(bool isDepthWrite)
{
    _drawState.getStateBlock().setDepthWrite(isDepthWrite);
}

void PUBillboardChain::setupChainContainers()
{
    // Elements may keep old values after the resize, but the loop below resets every segment, so
    // none of them counts as live.
    _chainElementList.resize(_chainCount * _maxElementsPerChain);
    _chainSegmentList.resize(_chainCount);
    for (std::size_t i = 0; i < _chainCount; ++i)
    {
        ChainSegment& segment = _chainSegmentList[i];
        segment.start = i * _maxElementsPerChain;
        segment.head = segment.tail = SEGMENT_EMPTY;
    }
}

void PUBillboardChain::setupBuffers()
{
    if (!_buffersNeedRecreating)
        return;
    // The lists come out blank below, so code that sets _buffersNeedRecreating must also mark both
    // the index and vertex contents dirty, as the setters do.
    _drawState.releaseBuffers();
    const std::size_t elements = drawnElementCount();
    _vertices.assign(2 * elements, PUVertex());
    _indices.assign(6 * elements, 0);
    _indexCount = 0;
    _buffersNeedRecreating = false;
}

void PUBillboardChain::updateIndexBuffer()
{
    setupBuffers();
    if (!_indexContentDirty)
        return;
    std::size_t p = 0;
    const std::size_t drawn = getDrawnChainCount();
    for (std::size_t c = 0; c < drawn; ++c)
    {
        const ChainSegment& segment = _chainSegmentList[c];
        // A strip needs two points, so empty and single-element chains add no indices.
        if (segment.head == SEGMENT_EMPTY || segment.head == segment.tail)
            continue;
        // Stops before the tail, because each quad joins an element to the next one: n elements
        // give n - 1 quads.
        for (std::size_t e = segment.head; e != segment.tail; e = (e + 1) % _maxElementsPerChain)
        {
            const std::size_t next = (e + 1) % _maxElementsPerChain;
            // The quad is two triangles over the vertex pairs of both elements. In chain 0 with a
            // ring of 4, the quad from slot 3 to slot 0 has b = 6 and d = 0, giving 6, 7, 0 and 7,
            // 1, 0. The casts lose nothing, since the highest vertex of the drawn chains is at
            // most 2 * 10921 + 1 = 21843.
            const auto b = static_cast<std::uint16_t>(2 * (segment.start + e));
            const auto d = static_cast<std::uint16_t>(2 * (segment.start + next));
            const std::uint16_t quad[6] = {b,
                                           static_cast<std::uint16_t>(b + 1),
                                           d,
                                           static_cast<std::uint16_t>(b + 1),
                                           static_cast<std::uint16_t>(d + 1),
                                           d};
            std::copy(quad, quad + 6, _indices.begin() + static_cast<std::ptrdiff_t>(p));
            p += 6;
        }
    }
    _indexCount = p;
    _indexContentDirty = false;
}

void PUBillboardChain::updateVertexBuffer(const Mat4& cameraTransform)
{
    setupBuffers();
    if (!_vertexContentDirty)
        return;
    // The loop skips unused slots and chains too short to draw, so the reset keeps them from
    // holding vertices of an earlier strip.
    std::fill(_vertices.begin(), _vertices.end(), PUVertex());
    // The translation part of the column-major camera transform is the camera's position.
    const Vec3 eye(cameraTransform.m[12], cameraTransform.m[13], cameraTransform.m[14]);
    const std::size_t drawn = getDrawnChainCount();
    for (std::size_t c = 0; c < drawn; ++c)
    {
        const ChainSegment& segment = _chainSegmentList[c];
        if (segment.head == SEGMENT_EMPTY || segment.head == segment.tail)
            continue;
        for (std::size_t e = segment.head;; e = (e + 1) % _maxElementsPerChain)
        {
            const std::size_t previous = e == 0 ? _maxElementsPerChain - 1 : e - 1;
            const std::size_t next = (e + 1) % _maxElementsPerChain;
            const Element& element = _chainElementList[segment.start + e];
            const Vec3& previousPosition = _chainElementList[segment.start + previous].position;
            const Vec3& nextPosition = _chainElementList[segment.start + next].position;
            Vec3 chainDirection;
            // An inner element uses the line between its two neighbours, which smooths the joints.
            // The head and the tail each have one live neighbour; the slot on their other side may
            // be unused or belong to the opposite end of the chain.
            if (e == segment.head)
                chainDirection = nextPosition - element.position;
            else if (e == segment.tail)
                chainDirection = element.position - previousPosition;
            else
                chainDirection = nextPosition - previousPosition;
            // At right angles to both the chain and the line to the eye, so the strip faces the
            // camera. A chain along +x seen from +z with width 4 gives (0, -2, 0), which puts the
            // left vertex 2 above the element and the right one 2 below.
            const Vec3 perpendicular =
                puNormalised(puCross(chainDirection, eye - element.position)) * (element.width * 0.5f);

            PUVertex& left = _vertices[2 * (segment.start + e)];
            PUVertex& right = _vertices[2 * (segment.start + e) + 1];
            left.position = element.position - perpendicular;
            right.position = element.position + perpendicular;
            if (_useVertexColour)
                left.color = right.color = element.colour;
            if (_useTexCoords)
            {
                // The element's own coordinate runs along the strip and the other range across it.
                // Any direction other than TCD_U is treated as V.
                if (_texCoordDir == TCD_U)
                {
                    left.uv = Vec2(element.texCoord, _otherTexCoordRange[0]);
                    right.uv = Vec2(element.texCoord, _otherTexCoordRange[1]);
                }
                else
                {
                    left.uv = Vec2(_otherTexCoordRange[0], element.texCoord);
                    right.uv = Vec2(_otherTexCoordRange[1], element.texCoord);
                }
            }
            // Tested after the vertices are written, so the tail gets its pair too, unlike in the
            // index loop.
            if (e == segment.tail)
                break;
        }
    }
    _vertexContentDirty = false;
}

void PUBillboardChain::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem)
{
    if (_chainSegmentList.empty() || particleSystem == nullptr)
        return;
    updateVertexBuffer(puVisitingCameraTransform());
    updateIndexBuffer();
    if (_vertices.empty() || _indexCount == 0)
        return;
    // The lists are already filled at this point, so after a failure the next render asks for the
    // buffers again without a rebuild.
    if (!_drawState.makeBuffers(_vertices.size() * sizeof(PUVertex), _indices.size() * sizeof(std::uint16_t)))
        return;
    _drawState.draw(renderer, transform, particleSystem->getBlendFunc(), _vertices, _vertices.size(),
                    _indices, _indexCount);
}

} // namespace kiln
