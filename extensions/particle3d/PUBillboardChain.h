#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "extensions/particle3d/PUDrawState.h"

namespace kiln
{

class ParticleSystem3D;
class Renderer;

// Chains of elements, each a ring of points with a width, a colour and a texture coordinate, drawn as
// camera-facing strips with two vertices per element. The live elements of a chain run from its head
// (newest) to its tail (oldest). Only as many whole chains are drawn as 16-bit indices address
// (MAX_DRAWN_ELEMENTS elements); the rest are kept but not drawn. Main thread only.
class PUBillboardChain
{
public:
    struct Element
    {
        Element() = default;
        Element(const Vec3& elementPosition, float elementWidth, float textureCoord,
                const Vec4& elementColour, const Quaternion& elementOrientation)
            : position(elementPosition), width(elementWidth), texCoord(textureCoord), colour(elementColour),
              orientation(elementOrientation)
        {
        }

        Vec3 position;
        float width = 0.0f;
        float texCoord = 0.0f;
        Vec4 colour;
        // Carried, not drawn.
        Quaternion orientation;
    };

    // The head and tail of an empty chain.
    static constexpr std::size_t SEGMENT_EMPTY = std::numeric_limits<std::size_t>::max();
    // Elements whose six indices each 16 bits address, over all drawn chains.
    static constexpr std::size_t MAX_DRAWN_ELEMENTS = 10922;
    enum TexCoordDirection : int
    {
        TCD_U = 0,
        TCD_V = 1,
    };

    // A ring of at least one element per chain.
    explicit PUBillboardChain(const std::string& texFile = "", std::size_t maxElements = 20,
                              std::size_t numberOfChains = 1, bool useTextureCoords = true,
                              bool useColours = true, bool dynamic = true);
    PUBillboardChain(const PUBillboardChain&) = delete;
    PUBillboardChain& operator=(const PUBillboardChain&) = delete;
    virtual ~PUBillboardChain();

    virtual void setMaxChainElements(std::size_t maxElements);
    virtual std::size_t getMaxChainElements() const { return _maxElementsPerChain; }
    virtual void setNumberOfChains(std::size_t numChains);
    virtual std::size_t getNumberOfChains() const { return _chainCount; }
    virtual void setUseTextureCoords(bool use);
    virtual bool getUseTextureCoords() const { return _useTexCoords; }
    virtual void setTextureCoordDirection(int direction);
    virtual int getTextureCoordDirection() const { return _texCoordDir; }
    // The coordinate across the strip: the first on the left vertex, the second on the right.
    virtual void setOtherTextureCoordRange(float start, float end);
    virtual Vec2 getOtherTextureCoordRange() const
    {
        return {_otherTexCoordRange[0], _otherTexCoordRange[1]};
    }
    virtual void setUseVertexColours(bool use);
    virtual bool getUseVertexColours() const { return _useVertexColour; }
    virtual void setDynamic(bool dynamic);
    virtual bool getDynamic() const { return _dynamic; }

    // A new head; a full chain drops its oldest element.
    virtual void addChainElement(std::size_t chainIndex, const Element& billboardChainElement);
    // Drops the oldest element.
    virtual void removeChainElement(std::size_t chainIndex);
    // The element `elementIndex` places from the head. Chains and indices out of range are ignored.
    virtual void updateChainElement(std::size_t chainIndex, std::size_t elementIndex, const Element& element);
    // An element of a chain out of range is a default one.
    virtual const Element& getChainElement(std::size_t chainIndex, std::size_t elementIndex) const;
    virtual std::size_t getNumChainElements(std::size_t chainIndex) const;
    virtual void clearChain(std::size_t chainIndex);
    virtual void clearAllChains();

    // The chains whose elements 16-bit indices address.
    std::size_t getDrawnChainCount() const;
    void setDepthTest(bool isDepthTest);
    void setDepthWrite(bool isDepthWrite);
    // Rebuilds what is marked and queues the draw of every drawn chain.
    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem);

    // The strip vertices seen from a camera with this node-to-world transform, and the indices.
    virtual void updateVertexBuffer(const Mat4& cameraTransform);
    virtual void updateIndexBuffer();
    const std::vector<PUVertex>& getVertices() const { return _vertices; }
    const std::vector<std::uint16_t>& getIndices() const { return _indices; }
    // The indices the last index update wrote (the rest of the list is not drawn).
    std::size_t getIndexCount() const { return _indexCount; }
    PUDrawState& getDrawState() { return _drawState; }

protected:
    struct ChainSegment
    {
        std::size_t start = 0;
        std::size_t head = SEGMENT_EMPTY;
        std::size_t tail = SEGMENT_EMPTY;
    };

    virtual void setupChainContainers();
    virtual void setupVertexDeclaration() {}
    // The vertex and index lists sized for the drawn elements, and the device buffers (made on the draw
    // that needs them; a device that makes none leaves the chain undrawn for that frame).
    virtual void setupBuffers();
    // The element at a chain position, for the owner's bookkeeping.
    Element& elementAt(std::size_t chainIndex, std::size_t position)
    {
        return _chainElementList[_chainSegmentList[chainIndex].start + position];
    }
    void markVertices() { _vertexContentDirty = true; }
    // Empties a chain without marking anything.
    void emptySegment(std::size_t chainIndex);
    bool hasChain(std::size_t chainIndex) const { return chainIndex < _chainSegmentList.size(); }

    std::size_t _maxElementsPerChain;
    std::size_t _chainCount;
    bool _useTexCoords;
    bool _useVertexColour;
    bool _dynamic;
    bool _buffersNeedRecreating = true;
    bool _indexContentDirty = true;
    bool _vertexContentDirty = true;
    int _texCoordDir = TCD_U;
    float _otherTexCoordRange[2] = {0.0f, 1.0f};
    std::vector<Element> _chainElementList;
    std::vector<ChainSegment> _chainSegmentList;

    PUDrawState _drawState;
    std::vector<PUVertex> _vertices;
    std::vector<std::uint16_t> _indices;
    std::size_t _indexCount = 0;
    std::string _texFile;

private:
    std::size_t drawnElementCount() const { return getDrawnChainCount() * _maxElementsPerChain; }
};

} // namespace kiln
