// The draw node's geometry: the three vertex arrays with their growth rule and buffer uploads, points,
// segments, polylines, and polygons as triangle fans with mitred outlines.

#include "engine/2d/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/ProgramManager.h"

namespace
{
constexpr kiln::Logger logger{"DRAW"};
} // namespace

namespace kiln
{

// Position takes 8 bytes, colour 4 and texture coordinates 8. The attribute offsets in prepare and
// the byte counts of the uploads rest on this size.
static_assert(sizeof(DrawNode::Vertex) == 20, "the standard 2D vertex layout");

namespace
{

constexpr std::size_t kVertexSize = sizeof(DrawNode::Vertex);

// The unit perpendicular (-y, x) of a direction; a zero direction gives zero.
Vec2 unitPerpendicular(const Vec2& direction)
{
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Written as a negation so that a NaN length also ends here and not in the division.
    if (!(length > 0.0f))
    {
        return Vec2(0.0f, 0.0f);
    }
    // The direction (3, 4) has length 5 and gives (-0.8, 0.6), a quarter turn counter-clockwise.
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
    _blendFunc = BlendFunc{backend::BlendFactor::ONE, backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    prepare(_triangles, backend::ProgramType::POSITION_COLOR_DISC, backend::PrimitiveType::TRIANGLE);
    prepare(_points, backend::ProgramType::POSITION_COLOR_POINT_SIZE, backend::PrimitiveType::POINT);
    prepare(_lines, backend::ProgramType::POSITION_COLOR_DISC, backend::PrimitiveType::LINE);
    ensureCapacity(_triangles, kInitialTriangleVertices);
    ensureCapacity(_points, kInitialPointVertices);
    ensureCapacity(_lines, kInitialLineVertices);
    return true;
}

// Ties a stream to its program and command. Without a built-in program the stream keeps a null
// program state, geometry still accumulates, and draw leaves the stream out.
void DrawNode::prepare(Stream& stream, std::uint32_t programType, backend::PrimitiveType primitive)
{
    stream.programState.reset();
    if (backend::Program* program = backend::ProgramManager::getInstance()->getBuiltinProgram(programType))
    {
        stream.programState = RefPtr<backend::ProgramState>::adopt(new backend::ProgramState(program));
        // The offsets repeat the field order of Vertex and must change with it. The colour bytes
        // are normalized, so the shader reads 255 as 1.0.
        stream.programState->validateSharedVertexLayout(
            [](backend::Program* shared)
            {
                backend::VertexLayout* layout = shared->getVertexLayout();
                layout->setAttribute("a_position", shared->getAttributeLocation("a_position"),
                                     backend::VertexFormat::FLOAT2, 0, false);
                layout->setAttribute("a_color", shared->getAttributeLocation("a_color"),
                                     backend::VertexFormat::UBYTE4, 8, true);
                layout->setAttribute("a_texCoord", shared->getAttributeLocation("a_texCoord"),
                                     backend::VertexFormat::FLOAT2, 12, false);
                layout->setStride(kVertexSize);
            });
    }
    // The pipeline descriptor gets a bare pointer; the reference that keeps the state alive is the
    // one in the stream.
    stream.command.getPipelineDescriptor().programState = stream.programState.get();
    stream.command.setDrawType(CustomCommand::DrawType::ARRAY);
    stream.command.setPrimitiveType(primitive);
}

void DrawNode::ensureCapacity(Stream& stream, int more)
{
    if (stream.capacity >= stream.count + more)
    {
        return;
    }
    // Since count is at most capacity, the sum has room for the request: 512 slots with 500 used
    // and 2000 more wanted become 2512, enough for 2500. One vertex too many for a full 512 gives
    // 1024.
    const int capacity = stream.capacity + std::max(stream.capacity, more);
    auto vertices = std::make_unique<Vertex[]>(static_cast<std::size_t>(capacity));
    std::copy_n(stream.vertices.get(), stream.count, vertices.get());
    stream.vertices = std::move(vertices);
    stream.capacity = capacity;
    stream.command.createVertexBuffer(kVertexSize, static_cast<std::size_t>(capacity),
                                      backend::BufferUsage::STATIC);
    // The new buffer holds none of the old vertices, so everything in use is uploaded again;
    // append then sends only what it adds.
    stream.command.updateVertexBuffer(stream.vertices.get(),
                                      static_cast<std::size_t>(stream.count) * kVertexSize);
    stream.command.setVertexDrawInfo(0, static_cast<std::size_t>(stream.count));
}

// The source must not point into the stream's own array, because growing frees that array before
// the copy. The callers here pass local storage.
void DrawNode::append(Stream& stream, const Vertex* vertices, int count)
{
    if (count <= 0)
    {
        return;
    }
    ensureCapacity(stream, count);
    std::copy_n(vertices, count, stream.vertices.get() + stream.count);
    // The count still has its old value here and gives the place to write: with 10 vertices in
    // use, two more go to byte 200 and take 40 bytes. It is raised only after the upload.
    stream.command.updateVertexBuffer(vertices, static_cast<std::size_t>(stream.count) * kVertexSize,
                                      static_cast<std::size_t>(count) * kVertexSize);
    stream.count += count;
    stream.command.setVertexDrawInfo(0, static_cast<std::size_t>(stream.count));
}

void DrawNode::drawPoint(const Vec2& position, float pointSize, const Color4B& color)
{
    const Vertex vertex{position, color, Tex2F{pointSize, 0.0f}};
    append(_points, &vertex, 1);
}

// The segment stores no width. The node's line width at the time of draw applies to all its lines,
// including those added before the width was set.
void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4B& color)
{
    const Vertex segment[2] = {{from, color, Tex2F{}}, {to, color, Tex2F{}}};
    append(_lines, segment, 2);
}

void DrawNode::drawPoly(const Vec2* points, int count, bool closed, const Color4B& color)
{
    if (points == nullptr || count < 1)
    {
        logger.warning("a polyline needs at least one point, {} ignored", count);
        return;
    }
    // Four points give three segments open and four closed. A single open point gives none, and
    // append then returns without drawing anything.
    const int segments = closed ? count : count - 1;
    std::vector<Vertex> vertices;
    vertices.reserve(static_cast<std::size_t>(segments) * 2);
    for (int i = 0; i < segments; ++i)
    {
        vertices.push_back(Vertex{points[i], color, Tex2F{}});
        // The index wraps only for the last segment of a closed line, which leads back to the
        // first point.
        vertices.push_back(Vertex{points[(i + 1) % count], color, Tex2F{}});
    }
    append(_lines, vertices.data(), static_cast<int>(vertices.size()));
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4B& fillColor, float borderWidth,
                           const Color4B& borderColor)
{
    if (points == nullptr || count < 3)
    {
        logger.warning("a polygon needs at least three points, {} ignored", count);
        return;
    }
    const bool outline = borderColor.a != 0 && borderWidth > 0.0f;
    const std::size_t n = static_cast<std::size_t>(count);
    std::vector<Vertex> vertices;
    // The fill takes 3(n - 2) vertices and the outline 6 per edge, together 9n - 6: a square with
    // a border needs 6 + 24 = 30.
    vertices.reserve((outline ? 3 * n : n) * 3 - 6);

    // Each triangle joins the first point to one edge, so the fan matches the outline only when
    // the whole polygon can be seen from that point, as in a convex one.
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
        // All corners are worked out before any edge is written, because each edge needs the
        // offset at both its ends and the last one wraps to corner 0.
        std::vector<Corner> corners(n);
        for (std::size_t i = 0; i < n; ++i)
        {
            const Vec2& prev = points[(i + n - 1) % n];
            const Vec2& cur = points[i];
            const Vec2& next = points[(i + 1) % n];
            const Vec2 na = unitPerpendicular(cur - prev);
            const Vec2 nb = unitPerpendicular(next - cur);
            // Dividing the summed normals by 1 + na.nb gives an offset whose distance from both
            // edges is exactly 1. A right angle with normals (0, 1) and (-1, 0) gives (-1, 1); a
            // straight run gives the normal itself. A repeated point makes one normal zero, the
            // divisor 1 and the offset the other normal.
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
            // The border reaches w to either side of the edge, so it is 2w wide in all, and the
            // winding of the points does not change the area it covers.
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
    // Fill and outline go in together with the fill first, so the border is drawn over its own
    // fill and a later polygon over an earlier one.
    append(_triangles, vertices.data(), static_cast<int>(vertices.size()));
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags)
{
    const BlendFunc straightAlpha{backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    // Two blend modes reach the device: straight alpha when exactly that was set, and
    // premultiplied for every other setting.
    const bool premultiplied = !(_blendFunc == straightAlpha);
    _opacityModifyRGB = premultiplied;
    const backend::BlendFactor source =
        premultiplied ? backend::BlendFactor::ONE : backend::BlendFactor::SRC_ALPHA;
    const Mat4 mvp = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) * transform;
    const float alpha = static_cast<float>(_displayedOpacity) / 255.0f;
    for (Stream* stream : {&_triangles, &_points, &_lines})
    {
        // A cleared stream is stopped by its count alone, since clear leaves the vertex count in
        // the command as it was.
        if (stream->count == 0 || !stream->programState)
        {
            continue;
        }
        backend::BlendDescriptor& blend = stream->command.getPipelineDescriptor().blendDescriptor;
        blend.blendEnabled = true;
        blend.sourceRGBBlendFactor = source;
        blend.sourceAlphaBlendFactor = source;
        blend.destinationRGBBlendFactor = backend::BlendFactor::ONE_MINUS_SRC_ALPHA;
        blend.destinationAlphaBlendFactor = backend::BlendFactor::ONE_MINUS_SRC_ALPHA;
        backend::ProgramState* state = stream->programState.get();
        state->setUniform(state->getUniformLocation("u_MVPMatrix"), mvp.m, sizeof(mvp.m));
        state->setUniform(state->getUniformLocation("u_alpha"), &alpha, sizeof(alpha));
        if (stream == &_lines)
        {
            stream->command.setLineWidth(_lineWidth);
        }
        stream->command.init(_globalZOrder, transform, flags);
        renderer->addCommand(&stream->command);
    }
}

void DrawNode::clear()
{
    _triangles.count = 0;
    _points.count = 0;
    _lines.count = 0;
    _lineWidth = _defaultLineWidth;
}

} // namespace kiln
