#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace kiln
{

// What the renderer asks of the camera that is visiting the scene. The scene graph's camera registers
// itself with `setCurrent` while it visits and clears it afterwards; with none registered, 3D commands
// keep their depth and every node counts as visible. The registered object is borrowed.
class VisitingCamera
{
public:
    virtual ~VisitingCamera() = default;

    // The view-space depth of the transform's origin.
    virtual float getDepthInView(const Mat4& transform) const = 0;
    // The point projected to screen coordinates (points, origin at the bottom left).
    virtual Vec2 projectToScreen(const Vec3& point) const = 0;
    // Whether this camera is the running scene's default camera.
    virtual bool isRunningSceneDefaultCamera() const = 0;

    static VisitingCamera* getCurrent() { return s_current; }
    static void setCurrent(VisitingCamera* camera) { s_current = camera; }

private:
    inline static VisitingCamera* s_current = nullptr;
};

} // namespace kiln
