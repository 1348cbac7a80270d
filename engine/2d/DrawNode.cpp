// The draw node's geometry: the three vertex arrays with their growth rule and buffer uploads, points,
// segments, polylines, and polygons as triangle fans with mitred outlines.

#include "engine/2d/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/backend/Device.h"

namespace kiln
{

static_assert(sizeof(DrawNode::Vertex) == 20, "the standard 2D vertex layout");

namespace
{

constexpr std::size_t kVertexSize = sizeof(DrawNode::Vertex);

// The unit perpendicular (-y, x) of a direction; a zero direction gives zero.
Vec2 unitPerpendicular(const Vec2& direction)
{
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (!(length > 0.0f))
    {
        return Vec2(0.0f, 0.0f);
    }
    return Vec2(-direction.y / length, direction.x / length);
}

} // namespace

DrawNode* DrawNode::create(float defaultLineWidth)
{
    auto* node = new (std::nothrow) DrawNode(defaultLineWidth);
    if (node == nullptr || !node->init())
    {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool DrawNode::init()
{
    _blendSource = backend::BlendFactor::ONE;
    _blendDestination = backend::BlendFactor::ONE_MINUS_SRC_ALPHA;
    ensureCapacity(_triangles, kInitialTriangleVertices);
    ensureCapacity(_points, kInitialPointVertices);
    ensureCapacity(_lines, kInitialLineVertices);
    return true;
}

void DrawNode::ensureCapacity(Stream& stream, int more)
{
    if (stream.capacity >= stream.count + more)
    {
        return;
    }
    const int capacity = stream.capacity + std::max(stream.capacity, more);
    auto vertices = std::make_unique<Vertex[]>(static_cast<std::size_t>(capacity));
    std::copy_n(stream.vertices.get(), stream.count, vertices.get());
    stream.vertices = std::move(vertices);
    stream.capacity = capacity;
    stream.buffer.reset();
    if (backend::Device* device = backend::Device::getInstance())
    {
        stream.buffer = RefPtr<backend::Buffer>::adopt(
            device->newBuffer(static_cast<std::size_t>(capacity) * kVertexSize, backend::BufferType::VERTEX,
                              backend::BufferUsage::STATIC));
    }
    if (stream.buffer && stream.count > 0)
    {
        (void)stream.buffer->updateData(stream.vertices.get(),
                                        static_cast<std::size_t>(stream.count) * kVertexSize);
    }
}

void DrawNode::append(Stream& stream, const Vertex* vertices, int count)
{
    if (count <= 0)
    {
        return;
    }
    ensureCapacity(stream, count);
    std::copy_n(vertices, count, stream.vertices.get() + stream.count);
    if (stream.buffer)
    {
        // The range lies inside the buffer, which always holds the whole capacity.
        (void)stream.buffer->updateSubData(vertices, static_cast<std::size_t>(stream.count) * kVertexSize,
                                           static_cast<std::size_t>(count) * kVertexSize);
    }
    stream.count += count;
}

void DrawNode::drawPoint(const Vec2& position, float pointSize, const Color4B& color)
{
    const Vertex vertex{position, color, Tex2F{pointSize, 0.0f}};
    append(_points, &vertex, 1);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4B& color)
{
    const Vertex segment[2] = {{from, color, Tex2F{}}, {to, color, Tex2F{}}};
    append(_lines, segment, 2);
}

void DrawNode::drawPoly(const Vec2* points, int count, bool closed, const Color4B& color)
{
    if (points == nullptr || count < 1)
    {
        log("DRAW: a polyline needs at least one point, {} ignored", count);
        return;
    }
    const int segments = closed ? count : count - 1;
    std::vector<Vertex> vertices;
    vertices.reserve(static_cast<std::size_t>(segments) * 2);
    for (int i = 0; i < segments; ++i)
    {
        vertices.push_back(Vertex{points[i], color, Tex2F{}});
        vertices.push_back(Vertex{points[(i + 1) % count], color, Tex2F{}});
    }
    append(_lines, vertices.data(), static_cast<int>(vertices.size()));
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4B& fillColor, float borderWidth,
                           const Color4B& borderColor)
{
    if (points == nullptr || count < 3)
    {
        log("DRAW: a polygon needs at least three points, {} ignored", count);
        return;
    }
    const bool outline = borderColor.a != 0 && borderWidth > 0.0f;
    const std::size_t n = static_cast<std::size_t>(count);
    std::vector<Vertex> vertices;
    vertices.reserve((outline ? 3 * n : n) * 3 - 6);

    for (std::size_t i = 1; i + 1 < n; ++i)
    {
        vertices.push_back(Vertex{points[0], fillColor, Tex2F{}});
        vertices.push_back(Vertex{points[i], fillColor, Tex2F{}});
        vertices.push_back(Vertex{points[i + 1], fillColor, Tex2F{}});
    }

    if (outline)
    {
        struct Corner
        {
            Vec2 offset;
            Vec2 normal;
        };
        std::vector<Corner> corners(n);
        for (std::size_t i = 0; i < n; ++i)
        {
            const Vec2& prev = points[(i + n - 1) % n];
            const Vec2& cur = points[i];
            const Vec2& next = points[(i + 1) % n];
            const Vec2 na = unitPerpendicular(cur - prev);
            const Vec2 nb = unitPerpendicular(next - cur);
            const float denominator = na.x * nb.x + na.y * nb.y + 1.0f;
            // Edges that turn straight back have no mitre: the corner keeps the incoming edge's normal.
            const Vec2 offset =
                denominator > 1e-6f ? Vec2((na.x + nb.x) / denominator, (na.y + nb.y) / denominator) : na;
            corners[i] = Corner{offset, nb};
        }
        const float w = borderWidth;
        for (std::size_t i = 0; i < n; ++i)
        {
            const std::size_t j = (i + 1) % n;
            const Vec2 innerI = points[i] - corners[i].offset * w;
            const Vec2 outerI = points[i] + corners[i].offset * w;
            const Vec2 innerJ = points[j] - corners[j].offset * w;
            const Vec2 outerJ = points[j] + corners[j].offset * w;
            const Vec2& normal = corners[i].normal;
            const Tex2F inward{-normal.x, -normal.y};
            const Tex2F outward{normal.x, normal.y};
            vertices.push_back(Vertex{innerI, borderColor, inward});
            vertices.push_back(Vertex{innerJ, borderColor, inward});
            vertices.push_back(Vertex{outerJ, borderColor, outward});
            vertices.push_back(Vertex{innerI, borderColor, inward});
            vertices.push_back(Vertex{outerI, borderColor, outward});
            vertices.push_back(Vertex{outerJ, borderColor, outward});
        }
    }
    append(_triangles, vertices.data(), static_cast<int>(vertices.size()));
}

void DrawNode::clear()
{
    _triangles.count = 0;
    _points.count = 0;
    _lines.count = 0;
    _lineWidth = _defaultLineWidth;
}

} // namespace kiln
