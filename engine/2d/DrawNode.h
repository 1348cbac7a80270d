#pragma once

#include <cstdint>
#include <memory>

#include "engine/2d/Node.h"
#include "engine/2d/PolygonInfo.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

// Immediate-mode geometry: filled triangles, points and line segments accumulate in three growable
// vertex arrays, each mirrored into a vertex buffer of the device, until clear(). An append uploads only
// its new vertices; an array that must grow at least doubles, and only then is its buffer made anew and
// filled whole. Main thread only.
class DrawNode : public Node
{
public:
    // The standard 2D vertex, 20 bytes: position at byte 0, colour at 8, texture coordinates at 12.
    struct Vertex
    {
        Vec2 position;
        Color4B color;
        Tex2F texCoords;
    };

    // One of the three arrays with its buffer; `count` vertices of `capacity` are in use.
    struct Stream
    {
        int capacity = 0;
        int count = 0;
        std::unique_ptr<Vertex[]> vertices;
        RefPtr<backend::Buffer> buffer; // null while no device is up
    };

    static constexpr int kInitialTriangleVertices = 512;
    static constexpr int kInitialPointVertices = 64;
    static constexpr int kInitialLineVertices = 256;

    // Null when init fails.
    [[nodiscard]] static DrawNode* create(float defaultLineWidth = 2.0f);

    bool init() override;

    // One point; its texture coordinate u carries the point size.
    void drawPoint(const Vec2& position, float pointSize, const Color4B& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4B& color);
    // Segments through the points, and back to the first when closed. Fewer than one point is ignored.
    void drawPoly(const Vec2* points, int count, bool closed, const Color4B& color);
    // A filled triangle fan and, with a visible border of positive width, a mitred outline. Fewer than
    // three points make no polygon and are ignored.
    void drawPolygon(const Vec2* points, int count, const Color4B& fillColor, float borderWidth,
                     const Color4B& borderColor);
    // Forgets the geometry (the arrays, buffers and capacities stay) and restores the creation width.
    void clear();

    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }

    void setBlendFunc(const backend::BlendFactor source, const backend::BlendFactor destination)
    {
        _blendSource = source;
        _blendDestination = destination;
    }
    backend::BlendFactor getBlendSource() const { return _blendSource; }
    backend::BlendFactor getBlendDestination() const { return _blendDestination; }

    const Stream& getTriangles() const { return _triangles; }
    const Stream& getPoints() const { return _points; }
    const Stream& getLines() const { return _lines; }

protected:
    explicit DrawNode(float defaultLineWidth)
        : _lineWidth(defaultLineWidth), _defaultLineWidth(defaultLineWidth)
    {
    }
    ~DrawNode() override = default;

private:
    // Room for `more` vertices: a full array grows by max(capacity, more), its buffer made anew.
    static void ensureCapacity(Stream& stream, int more);
    // Writes the vertices after the last one and uploads just them.
    static void append(Stream& stream, const Vertex* vertices, int count);

    Stream _triangles;
    Stream _points;
    Stream _lines;
    backend::BlendFactor _blendSource = backend::BlendFactor::ONE;
    backend::BlendFactor _blendDestination = backend::BlendFactor::ONE_MINUS_SRC_ALPHA;
    float _lineWidth;
    float _defaultLineWidth;
};

} // namespace kiln
