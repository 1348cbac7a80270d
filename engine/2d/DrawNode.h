#pragma once

#include <cstdint>
#include <memory>

#include "engine/2d/Node.h"
#include "engine/2d/PolygonInfo.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

// Immediate-mode geometry: filled triangles, points and line segments accumulate in three growable
// vertex arrays, each mirrored into the vertex buffer of its own custom command, until clear(). An append
// uploads only its new vertices; an array that must grow at least doubles, and only then is its buffer
// made anew and filled whole. Each frame draws the non-empty arrays: triangles, then points, then lines.
// Main thread only.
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

    // One of the three arrays with the command that draws it; `count` vertices of `capacity` are in
    // use. The command holds the vertex buffer (none while no device is up) and the program state.
    struct Stream
    {
        int capacity = 0;
        int count = 0;
        std::unique_ptr<Vertex[]> vertices;
        CustomCommand command;
        RefPtr<backend::ProgramState> programState;
    };

    static constexpr int kInitialTriangleVertices = 512;
    static constexpr int kInitialPointVertices = 64;
    static constexpr int kInitialLineVertices = 256;

    // Null when init fails.
    [[nodiscard]] static DrawNode* create(float defaultLineWidth = 2.0f);

    bool init() override;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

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

    // One, one minus source alpha (premultiplied colours) until set.
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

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
    // A program state over the built-in program, with the standard 2D layout; the command draws arrays.
    static void prepare(Stream& stream, std::uint32_t programType, backend::PrimitiveType primitive);
    // Writes the vertices after the last one and uploads just them.
    static void append(Stream& stream, const Vertex* vertices, int count);

    Stream _triangles;
    Stream _points;
    Stream _lines;
    BlendFunc _blendFunc{backend::BlendFactor::ONE, backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    bool _opacityModifyRGB = true;
    float _lineWidth;
    float _defaultLineWidth;
};

} // namespace kiln
