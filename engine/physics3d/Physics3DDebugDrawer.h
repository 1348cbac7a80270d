#pragma once

#include <LinearMath/btIDebugDraw.h>

#include "engine/3d/DebugGeometry.h"
#include "engine/renderer/CustomCommand.h"

namespace kiln
{

class Renderer;

// The lines a physics world emits for debugging, gathered into one vertex list and drawn as one line
// command with alpha blending. Main thread only.
class Physics3DDebugDrawer : public btIDebugDraw
{
public:
    Physics3DDebugDrawer() = default;
    Physics3DDebugDrawer(const Physics3DDebugDrawer&) = delete;
    Physics3DDebugDrawer& operator=(const Physics3DDebugDrawer&) = delete;
    ~Physics3DDebugDrawer() override = default;

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance,
                          int lifeTime, const btVector3& color) override;
    void reportErrorWarning(const char* warningString) override;
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int debugMode) override { _debugMode = debugMode; }
    int getDebugMode() const override { return _debugMode; }

    void clear() { _geometry.clear(); }
    void draw(Renderer* renderer);

    const std::vector<DebugVertex>& getVertices() const { return _geometry.getVertices(); }

private:
    DebugGeometry _geometry;
    CustomCommand _command;
    int _debugMode = DBG_DrawWireframe | DBG_DrawConstraints | DBG_DrawConstraintLimits;
};

} // namespace kiln
