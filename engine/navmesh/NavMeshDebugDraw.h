#pragma once

#include <cstdint>
#include <vector>

#include <DebugDraw.h>

#include "engine/3d/DebugGeometry.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CustomCommand.h"

namespace kiln
{

class Renderer;

// The debug geometry of a navigation mesh, gathered through Detour's debug-draw interface: line and
// triangle primitives over one vertex list. A frame addresses at most MAX_VERTICES vertices (16-bit
// counts); further vertices are dropped. Drawing brackets the primitives with commands that enable
// depth testing and restore the renderer's depth state. Main thread only.
class NavMeshDebugDraw : public duDebugDraw
{
public:
    static constexpr std::size_t MAX_VERTICES = 65535;

    enum class Kind
    {
        NONE,
        LINES,
        TRIANGLES,
    };
    struct Primitive
    {
        Kind kind = Kind::NONE;
        bool depthMask = true;
        std::uint16_t start = 0;
        std::uint16_t end = 0;
        float size = 1.0f;
    };

    NavMeshDebugDraw() = default;
    NavMeshDebugDraw(const NavMeshDebugDraw&) = delete;
    NavMeshDebugDraw& operator=(const NavMeshDebugDraw&) = delete;
    ~NavMeshDebugDraw() override = default;

    void depthMask(bool state) override { _currentDepthMask = state; }
    void texture(bool) override {}
    void begin(duDebugDrawPrimitives prim, float size = 1.0f) override;
    void vertex(const float* pos, unsigned int color) override;
    void vertex(const float x, const float y, const float z, unsigned int color) override;
    void vertex(const float* pos, unsigned int color, const float* uv) override;
    void vertex(const float x, const float y, const float z, unsigned int color, const float u,
                const float v) override;
    void end() override;

    void clear();
    void draw(Renderer* renderer);

    const std::vector<Primitive>& getPrimitives() const { return _primitives; }
    const std::vector<DebugVertex>& getVertices() const { return _geometry.getVertices(); }

private:
    DebugGeometry _geometry;
    std::vector<Primitive> _primitives;
    Primitive _current;
    bool _open = false;
    bool _currentDepthMask = true;
    std::vector<CustomCommand> _commands;
    CallbackCommand _groupBegin;
    CallbackCommand _groupEnd;
    bool _savedDepthTest = false;
    bool _savedDepthWrite = false;
    backend::CompareFunction _savedDepthFunction = backend::CompareFunction::LESS;
};

} // namespace kiln
