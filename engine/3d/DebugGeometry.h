#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

// A vertex of the debug views: position and RGBA colour of floats, 28 bytes.
struct DebugVertex
{
    Vec3 position;
    Vec4 color;
};

// The vertices of a debug view in one dynamic device buffer, drawn with the built-in position-colour
// program under the director's projection. Holds the buffer and the program state. Main thread only.
class DebugGeometry
{
public:
    std::vector<DebugVertex>& getVertices() { return _vertices; }
    const std::vector<DebugVertex>& getVertices() const { return _vertices; }
    void addVertex(const DebugVertex& vertex)
    {
        _vertices.push_back(vertex);
        _dirty = true;
    }
    void clear()
    {
        _vertices.clear();
        _dirty = true;
    }

    // The projection into the program state, then the vertices into the buffer: a new one when there is
    // none or it is too small, else an update when they changed. False without a device or program.
    [[nodiscard]] bool prepare();
    // Points the command at vertices [first, first + count) drawn as the primitive.
    void setUpCommand(CustomCommand& command, backend::PrimitiveType primitive, std::size_t first,
                      std::size_t count, float lineWidth) const;

    backend::Buffer* getBuffer() const { return _buffer.get(); }
    backend::ProgramState* getProgramState() const { return _programState.get(); }

private:
    std::vector<DebugVertex> _vertices;
    RefPtr<backend::Buffer> _buffer;
    RefPtr<backend::ProgramState> _programState;
    bool _dirty = true;
};

} // namespace kiln
