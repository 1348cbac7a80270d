/*
 * Turns the debug lines Bullet emits into coloured vertices, two to a line, and hands them to the
 * renderer as one command. Vertices pile up until clear is called, so a caller clears, lets the
 * world emit its lines and then calls draw.
 */
#include "engine/physics3d/Physics3DDebugDrawer.h"

#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"

namespace kiln
{

void Physics3DDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color)
{
    const Vec4 rgba(color.x(), color.y(), color.z(), 1.0f);
    _geometry.addVertex({Vec3(from.x(), from.y(), from.z()), rgba});
    _geometry.addVertex({Vec3(to.x(), to.y(), to.z()), rgba});
}

void Physics3DDebugDrawer::drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB,
                                            btScalar distance, int, const btVector3& color)
{
    // The distance sets the length: 0.5 along a normal of (0, 1, 0) ends half a unit above the
    // point, and a negative distance (penetration) points the line the other way.
    drawLine(pointOnB, pointOnB + normalOnB * distance, color);
}

void Physics3DDebugDrawer::reportErrorWarning(const char* warningString)
{
    log(std::string("PHYSICS3D: ") + (warningString != nullptr ? warningString : ""));
}

void Physics3DDebugDrawer::draw(Renderer* renderer)
{
    if (renderer == nullptr || _geometry.getVertices().empty() || !_geometry.prepare())
        return;
    const std::size_t count = _geometry.getVertices().size();
    _command.initWithBlendFunc(0.0f,
                               {backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE_MINUS_SRC_ALPHA});
    _geometry.setUpCommand(_command, backend::PrimitiveType::LINE, 0, count, 1.0f);
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(count);
    renderer->addCommand(&_command);
}

} // namespace kiln
