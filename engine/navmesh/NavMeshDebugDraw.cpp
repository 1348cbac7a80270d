/*
 * Records debug primitives as index ranges over one shared vertex list and later turns them into
 * render commands. begin() notes where a range starts, vertex() appends to the list and end()
 * closes the range and stores it. draw() reads what was recorded without consuming it, so the same
 * geometry can be drawn again until clear() empties it.
 */
#include "engine/navmesh/NavMeshDebugDraw.h"

#include "engine/renderer/Renderer.h"

namespace kiln
{

void NavMeshDebugDraw::begin(duDebugDrawPrimitives prim, float size)
{
    // A begin() inside an open primitive is ignored, so its vertices join the one already open.
    if (_open)
        return;
    _open = true;
    _current = Primitive();
    switch (prim)
    {
    case DU_DRAW_LINES:
        _current.kind = Kind::LINES;
        break;
    case DU_DRAW_TRIS:
        _current.kind = Kind::TRIANGLES;
        break;
    // Points and quads end up here: their vertices still take room in the list, but draw() skips
    // the range.
    default:
        _current.kind = Kind::NONE;
        break;
    }
    _current.depthMask = _currentDepthMask;
    _current.start = static_cast<std::uint16_t>(_geometry.getVertices().size());
    _current.size = size;
}

void NavMeshDebugDraw::vertex(const float x, const float y, const float z, unsigned int color)
{
    if (_geometry.getVertices().size() >= MAX_VERTICES)
        return;
    // The colour holds red in the lowest byte and alpha in the highest: 0x80FF0000 gives red 0,
    // green 0, blue 1 and alpha 128/255, about 0.5.
    const auto channel = [color](int shift) { return static_cast<float>((color >> shift) & 0xffu) / 255.0f; };
    _geometry.addVertex({Vec3(x, y, z), Vec4(channel(0), channel(8), channel(16), channel(24))});
}

void NavMeshDebugDraw::vertex(const float* pos, unsigned int color)
{
    vertex(pos[0], pos[1], pos[2], color);
}

void NavMeshDebugDraw::vertex(const float* pos, unsigned int color, const float*)
{
    vertex(pos[0], pos[1], pos[2], color);
}

void NavMeshDebugDraw::vertex(const float x, const float y, const float z, unsigned int color, const float,
                              const float)
{
    vertex(x, y, z, color);
}

void NavMeshDebugDraw::end()
{
    if (!_open)
        return;
    _open = false;
    _current.end = static_cast<std::uint16_t>(_geometry.getVertices().size());
    _primitives.push_back(_current);
}

void NavMeshDebugDraw::clear()
{
    _geometry.clear();
    _primitives.clear();
    // A primitive still open is discarded, and a later end() does nothing.
    _open = false;
}

void NavMeshDebugDraw::draw(Renderer* renderer)
{
    if (renderer == nullptr || !_geometry.prepare())
        return;
    _groupBegin.init(0.0f);
    _groupBegin.func = [this, renderer]
    {
        // Read when the command runs rather than when draw() is called, so that _groupEnd restores
        // the state left by the commands queued before this group.
        _savedDepthTest = renderer->getDepthTest();
        _savedDepthWrite = renderer->getDepthWrite();
        _savedDepthFunction = renderer->getDepthCompareFunction();
        renderer->setDepthTest(true);
    };
    renderer->addCommand(&_groupBegin);

    // Grown before the loop because the renderer is given the elements' addresses; resizing after
    // that would leave it with dangling pointers.
    if (_commands.size() < _primitives.size())
        _commands.resize(_primitives.size());
    std::size_t next = 0;
    for (const Primitive& primitive : _primitives)
    {
        if (primitive.kind == Kind::NONE || primitive.end <= primitive.start)
            continue;
        CustomCommand& command = _commands[next++];
        command.initWithBlendFunc(
            0.0f, {backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE_MINUS_SRC_ALPHA});
        const auto type =
            primitive.kind == Kind::LINES ? backend::PrimitiveType::LINE : backend::PrimitiveType::TRIANGLE;
        const std::size_t count = static_cast<std::size_t>(primitive.end - primitive.start);
        _geometry.setUpCommand(command, type, primitive.start, count,
                               primitive.kind == Kind::LINES ? primitive.size : 1.0f);
        // Copied by value so the callback doesn't depend on the loop's reference into _primitives.
        const bool depthWrite = primitive.depthMask;
        command.setBeforeCallback([renderer, depthWrite] { renderer->setDepthWrite(depthWrite); });
        renderer->addCommand(&command);
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(count);
    }

    _groupEnd.init(0.0f);
    _groupEnd.func = [this, renderer]
    {
        renderer->setDepthTest(_savedDepthTest);
        renderer->setDepthWrite(_savedDepthWrite);
        renderer->setDepthCompareFunction(_savedDepthFunction);
    };
    renderer->addCommand(&_groupEnd);
}

} // namespace kiln
