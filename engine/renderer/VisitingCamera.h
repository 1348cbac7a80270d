#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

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

    // What a camera's pass projects through from its start to its end, kept so that culling each node
    // costs no call: the view-projection, the window size in points, whether the camera was the running
    // scene's default one (the only camera that culls) and the visible rectangle it culls against.
    struct Pass
    {
        Mat4 viewProjection;
        Size window;
        bool culls = false;
        Rect visible;
        // The view-projection's last row is 0, 0, 0, 1 (an orthographic camera's): a point's w is 1.
        bool affine = false;
    };
    // This camera's pass, or null outside one (projectToScreen then reads the camera as it is).
    const Pass* getPass() const { return _passKept ? &_pass : nullptr; }

    // The point through the view-projection to screen coordinates in a window of that size.
    static Vec2 projectThrough(const Mat4& viewProjection, const Size& window, const Vec3& point)
    {
        Vec4 clip(point.x, point.y, point.z, 1.0f);
        viewProjection.transformVector(&clip);
        return {window.width * (clip.x / clip.w + 1.0f) * 0.5f,
                window.height * (clip.y / clip.w + 1.0f) * 0.5f};
    }

    // projectThrough of the pass's view-projection and window. Where w is 1 the division by it, which
    // leaves finite coordinates as they are, is left out.
    [[gnu::always_inline]] static Vec2 projectThrough(const Pass& pass, const Vec3& point)
    {
        if (!pass.affine)
            return projectThrough(pass.viewProjection, pass.window, point);
        // transformVector's sums with w = 1.
        const float* m = pass.viewProjection.m;
        const float x = point.x * m[0] + point.y * m[4] + point.z * m[8] + m[12];
        const float y = point.x * m[1] + point.y * m[5] + point.z * m[9] + m[13];
        return {pass.window.width * (x + 1.0f) * 0.5f, pass.window.height * (y + 1.0f) * 0.5f};
    }

protected:
    void keepPass(const Mat4& viewProjection, const Size& window, bool culls, const Rect& visible)
    {
        const float* m = viewProjection.m;
        const bool affine = m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
        _pass = Pass{viewProjection, window, culls, visible, affine};
        _passKept = true;
    }
    void endPass() { _passKept = false; }

private:
    inline static VisitingCamera* s_current = nullptr;
    Pass _pass;
    bool _passKept = false;
};

} // namespace kiln
