/*
 * Builds the shown part of an image as a small indexed mesh in the sprite's unit square, maps it
 * onto the sprite's quad and queues it with a custom command. Changes lead to updateProgress,
 * which builds a radial fan or a bar; both size their buffers through resizeMesh and end in
 * updateColor, which colours and uploads the vertices. An empty _vertexData forces a full rebuild,
 * and draw skips it. The quad is read when the mesh is updated, the texture and blend function at
 * each draw.
 */
#include "engine/2d/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

namespace
{

constexpr float kTwoPi = 6.2831855f;
// The corners of the unit square as bit pairs: corner i is (bit 2i + 1, bit 2i).
constexpr unsigned int kCorners = 0x4B;

// Corners run clockwise from the top right, with y pointing up: 0x4B gives (1,1), (1,0), (0,0),
// (0,1) for i = 0 to 3. The edge walk in updateRadial depends on this order.
Vec2 corner(int i)
{
    return {static_cast<float>((kCorners >> (2 * i + 1)) & 1u),
            static_cast<float>((kCorners >> (2 * i)) & 1u)};
}

// Each axis has its own factor, so t is a point in the rectangle spanned by a and b rather than a
// place on a line.
Vec2 lerp(const Vec2& a, const Vec2& b, const Vec2& t)
{
    return {a.x * (1.0f - t.x) + b.x * t.x, a.y * (1.0f - t.y) + b.y * t.y};
}

} // namespace

// ---- Creation -------------------------------------------------------------------------------------------

ProgressTimer::ProgressTimer() = default;

ProgressTimer::~ProgressTimer() = default;

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    auto* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite))
    {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _midpoint = Vec2(0.5f, 0.5f);
    // The mesh is still empty, so this takes over just the content size; a new timer has nothing
    // to draw until a later change builds the mesh.
    setSprite(sprite);

    backend::Program* program =
        backend::Program::getBuiltinProgram(backend::ProgramType::POSITION_TEXTURE_COLOR);
    if (program != nullptr)
    {
        auto* state = new backend::ProgramState(program);
        _customCommand.getPipelineDescriptor().programState = state;
        // The offsets describe Vertex by hand. The static_assert on its size would not notice two
        // fields changing places, so these numbers must follow such a change.
        state->setVertexAttrib("a_position", program->getAttributeLocation(backend::Attribute::POSITION),
                               backend::VertexFormat::FLOAT2, 0, false);
        state->setVertexAttrib("a_texCoord", program->getAttributeLocation(backend::Attribute::TEXCOORD),
                               backend::VertexFormat::FLOAT2, 12, false);
        state->setVertexAttrib("a_color", program->getAttributeLocation(backend::Attribute::COLOR),
                               backend::VertexFormat::UBYTE4, 8, true);
        state->setVertexStride(sizeof(Vertex));
        _locMVPMatrix = state->getUniformLocation("u_MVPMatrix");
        _locTexture = state->getUniformLocation("u_tex0");
        (void)setProgramState(state, false); // a new state always changes; the node keeps its reference
    }
    return true;
}

// ---- Properties -----------------------------------------------------------------------------------------

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (_sprite.get() == sprite)
    {
        return;
    }
    _sprite.reset(sprite);
    if (sprite != nullptr)
    {
        setContentSize(sprite->getContentSize());
    }
    // Emptying the mesh makes resizeMesh see a new count; otherwise a radial fan would keep its
    // old centre and corners. With a null sprite the mesh stays empty.
    if (!_vertexData.empty())
    {
        _vertexData.clear();
        updateProgress();
    }
}

void ProgressTimer::setPercentage(float percentage)
{
    if (percentage == _percentage)
    {
        return;
    }
    // NaN is tested first because fmax would turn it into 0. An input of 150 is stored as 100.
    _percentage = std::isnan(percentage) ? 100.0f : std::fmin(100.0f, std::fmax(0.0f, percentage));
    updateProgress();
}

void ProgressTimer::setType(Type type)
{
    if (type == _type)
    {
        return;
    }
    _type = type;
    // A fan that has passed one corner and a bar both have 4 vertices and 6 indices, so the counts
    // alone would not reveal that the index list must change.
    _vertexData.clear();
    updateProgress();
}

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    _midpoint =
        Vec2(std::fmin(1.0f, std::fmax(0.0f, midpoint.x)), std::fmin(1.0f, std::fmax(0.0f, midpoint.y)));
    if (!_vertexData.empty())
    {
        _vertexData.clear();
        updateProgress();
    }
}

void ProgressTimer::setBarChangeRate(const Vec2& rate)
{
    _barChangeRate = Vec2(std::fmin(1.0f, std::fmax(0.0f, rate.x)), std::fmin(1.0f, std::fmax(0.0f, rate.y)));
    // No emptying is needed, since updateBar rewrites all four corners at each call. In radial
    // mode the rate is just stored for a later switch to BAR.
    if (_type == Type::BAR && !_vertexData.empty())
    {
        updateBar();
    }
}

void ProgressTimer::setColor(const Color3B& color)
{
    // The sprite must get the colour first, because updateColor copies it from the sprite's quad.
    if (_sprite)
    {
        _sprite->setColor(color);
    }
    updateColor();
}

const Color3B& ProgressTimer::getColor() const
{
    return _sprite ? _sprite->getColor() : Node::getColor();
}

void ProgressTimer::setOpacity(std::uint8_t opacity)
{
    if (_sprite)
    {
        _sprite->setOpacity(opacity);
    }
    updateColor();
}

std::uint8_t ProgressTimer::getOpacity() const
{
    return _sprite ? _sprite->getOpacity() : Node::getOpacity();
}

void ProgressTimer::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    // The base call goes first so that the sprite receives this node's updated _displayedOpacity.
    // The final updateProgress also builds the mesh if there was none.
    Node::updateDisplayedOpacity(parentOpacity);
    if (_sprite)
    {
        _sprite->updateDisplayedOpacity(_displayedOpacity);
    }
    updateProgress();
}

// ---- The mesh -------------------------------------------------------------------------------------------

ProgressTimer::Vertex ProgressTimer::vertexAt(const Vec2& alpha) const
{
    Vertex vertex;
    if (!_sprite)
    {
        return vertex;
    }
    const TexturedQuad& quad = _sprite->getQuad();
    // A rotated image lies sideways in its texture, so its axes swap there: alpha (0.25, 1)
    // samples at (1, 0.25) while the position still uses (0.25, 1). The colour is left for
    // updateColor.
    const Vec2 textureAlpha = _sprite->isTextureRectRotated() ? Vec2(alpha.y, alpha.x) : alpha;
    vertex.position = lerp(Vec2(quad.bl.vertices.x, quad.bl.vertices.y),
                           Vec2(quad.tr.vertices.x, quad.tr.vertices.y), alpha);
    vertex.texCoord = lerp(Vec2(quad.bl.texCoords.u, quad.bl.texCoords.v),
                           Vec2(quad.tr.texCoords.u, quad.tr.texCoords.v), textureAlpha);
    return vertex;
}

void ProgressTimer::updateProgress()
{
    if (_type == Type::BAR)
    {
        updateBar();
    }
    else
    {
        updateRadial();
    }
}

bool ProgressTimer::resizeMesh(std::size_t vertexCount, std::size_t indexCount)
{
    // The vertex count can stand for both counts because both mesh kinds use 3 * (vertices - 2)
    // indices. True tells the caller to refill everything, since the vertices were reset; false
    // keeps the old contents.
    if (vertexCount == _vertexData.size())
    {
        return false;
    }
    _vertexData.assign(vertexCount, Vertex{});
    _customCommand.createVertexBuffer(sizeof(Vertex), vertexCount, backend::BufferUsage::DYNAMIC);
    if (indexCount != _indexData.size())
    {
        _indexData.assign(indexCount, 0);
        _customCommand.createIndexBuffer(backend::IndexFormat::U_SHORT, indexCount,
                                         backend::BufferUsage::STATIC);
    }
    return true;
}

void ProgressTimer::updateRadial()
{
    if (!_sprite)
    {
        return;
    }
    const float alpha = _percentage / 100.0f;
    // Turning by the rest of the circle equals turning back by the elapsed part: 25 percent turns
    // 0.75 of a circle one way, a quarter the other way.
    const float angle = kTwoPi * (1.0f - alpha);
    const Vec2 topMid(_midpoint.x, 1.0f);
    const Vec2 percentagePt = topMid.rotateAround(_midpoint, angle);

    // The number of corners the sweep has passed, which is also the number of the edge the ray
    // hits.
    int index = 0;
    Vec2 hit = topMid;
    // At 0 and 100 percent the ray points at topMid, where both halves of the top edge meet, so a
    // search could not tell empty from full. Index 0 gives one triangle without area, index 4 the
    // whole image.
    if (alpha == 1.0f)
    {
        index = 4;
    }
    else if (alpha != 0.0f)
    {
        float minT = std::numeric_limits<float>::max();
        for (int i = 0; i <= 4; ++i)
        {
            Vec2 edgeA = corner(i % 4);
            Vec2 edgeB = corner((i + 3) % 4);
            // Passes 0 and 4 share the top edge, split at the midpoint's x: pass 0 covers the part
            // right of it, pass 4 the part left of it. Passes 1 to 3 are the right, bottom and
            // left edges.
            if (i == 0)
            {
                edgeB = edgeA + (edgeB - edgeA) * (1.0f - _midpoint.x);
            }
            else if (i == 4)
            {
                edgeA = edgeA + (edgeB - edgeA) * (1.0f - _midpoint.x);
            }
            float s = 0.0f;
            float t = 0.0f;
            if (!Vec2::lineIntersection(edgeA, edgeB, _midpoint, percentagePt, &s, &t))
            {
                continue;
            }
            // Both halves lie on the same line and give the same t, so s has to decide between
            // them. Whole edges need no such test: from inside the square, the nearest crossing
            // ahead is on the edge itself.
            if ((i == 0 || i == 4) && !(s >= 0.0f && s <= 1.0f))
            {
                continue;
            }
            // A negative t lies behind the midpoint. At 25 percent with a centred midpoint, the
            // right edge is hit at t = 1 and the left at t = -1, so index becomes 1 and hit (1,
            // 0.5).
            if (t >= 0.0f && t < minT)
            {
                minT = t;
                index = i;
            }
        }
        hit = _midpoint + (percentagePt - _midpoint) * minT;
    }

    const auto vertexCount = static_cast<std::size_t>(index + 3);
    // The centre, topMid, passed corners and indices depend on index alone, so they are written
    // when the count changes. Index 1 gives 4 vertices and the indices 0, 2, 1, 0, 3, 2.
    if (resizeMesh(vertexCount, static_cast<std::size_t>(3 * index + 3)))
    {
        _vertexData[0] = vertexAt(_midpoint);
        _vertexData[1] = vertexAt(topMid);
        for (int k = 0; k < index; ++k)
        {
            _vertexData[static_cast<std::size_t>(k + 2)] = vertexAt(corner(k));
        }
        for (int k = 0; k <= index; ++k)
        {
            _indexData[static_cast<std::size_t>(3 * k)] = 0;
            _indexData[static_cast<std::size_t>(3 * k + 1)] = static_cast<std::uint16_t>(k + 2);
            _indexData[static_cast<std::size_t>(3 * k + 2)] = static_cast<std::uint16_t>(k + 1);
        }
        _customCommand.updateIndexBuffer(_indexData.data(), _indexData.size() * sizeof(std::uint16_t));
    }
    // Within one edge just this last vertex moves, so it is set on each call.
    _vertexData[vertexCount - 1] = vertexAt(hit);
    updateColor();
}

void ProgressTimer::updateBar()
{
    if (!_sprite)
    {
        return;
    }
    // The visible extent on each axis: the percentage along the axes that change, whole on the others;
    // it grows from the midpoint and stays inside the image.
    const float alpha = _percentage / 100.0f;
    // With rate (1, 0), a centred midpoint and 25 percent, extent is (0.25, 1), low (0.375, 0) and
    // high (0.625, 1).
    const Vec2 extent(1.0f - _barChangeRate.x * (1.0f - alpha), 1.0f - _barChangeRate.y * (1.0f - alpha));
    const Vec2 low(_midpoint.x * (1.0f - extent.x), _midpoint.y * (1.0f - extent.y));
    const Vec2 high = low + extent;

    if (resizeMesh(4, 6))
    {
        static constexpr std::uint16_t kQuad[6] = {0, 1, 2, 3, 2, 1};
        std::copy(kQuad, kQuad + 6, _indexData.begin());
        _customCommand.updateIndexBuffer(_indexData.data(), _indexData.size() * sizeof(std::uint16_t));
    }
    _vertexData[0] = vertexAt(low);
    _vertexData[1] = vertexAt(Vec2(low.x, high.y));
    _vertexData[2] = vertexAt(Vec2(high.x, low.y));
    _vertexData[3] = vertexAt(high);
    updateColor();
}

void ProgressTimer::updateColor()
{
    if (!_sprite || _vertexData.empty())
    {
        return;
    }
    // The top left colour serves the whole mesh. Both builds rely on this step for colour and
    // upload, as vertexAt sets no colour.
    const Color4B color = _sprite->getQuad().tl.colors;
    for (Vertex& vertex : _vertexData)
    {
        vertex.color = color;
    }
    uploadVertices();
}

void ProgressTimer::uploadVertices()
{
    // Needs the buffer that resizeMesh creates; the empty check in updateColor ensures it exists.
    _customCommand.updateVertexBuffer(_vertexData.data(), _vertexData.size() * sizeof(Vertex));
}

// ---- Drawing --------------------------------------------------------------------------------------------

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, std::uint32_t)
{
    if (_vertexData.empty() || !_sprite)
    {
        return;
    }
    const Mat4 mvp = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) * transform;
    // Where the triangles land, for a screen that draws only what changed.
    _customCommand.setDrawnBox(clipBoxOf(mvp, &_vertexData.front().position, sizeof(Vertex),
                                         static_cast<std::uint32_t>(_vertexData.size())));
    if (backend::ProgramState* state = getProgramState())
    {
        state->setUniform(_locMVPMatrix, mvp.m, sizeof(mvp.m));
        // Fetched at each draw, so a new texture in the sprite shows without a rebuild.
        if (Texture2D* texture = _sprite->getTexture())
        {
            state->setTextureForLocation(_locTexture, 0, texture->getBackendTexture());
        }
    }
    _customCommand.initWithBlendFunc(_globalZOrder, _sprite->getBlendFunc());
    renderer->addCommand(&_customCommand);
}

} // namespace kiln
