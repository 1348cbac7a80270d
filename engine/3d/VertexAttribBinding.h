#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

class MeshIndexData;
class Pass;

// Writes a mesh's interleaved vertex layout into one pass's program state: where each attribute the
// program reads lies in the vertex, its format, and the stride. Bindings are shared: creating one for
// the same index data and program state returns the live one. Holds both objects; the class-wide
// registry of live bindings holds none. Main thread only.
class VertexAttribBinding : public Ref
{
public:
    // The shader input name of a vertex key ("a_position" ... "a_binormal"); "" for an invalid key.
    static std::string getAttributeName(int vertexKey);

    // The live binding of the pair, or a new autoreleased one. Null without a pass, program state or
    // index data.
    [[nodiscard]] static VertexAttribBinding* create(MeshIndexData* meshIndexData, Pass* pass);

    // Whether the program reads the key's input.
    bool hasAttribute(int vertexKey) const;

    MeshIndexData* getMeshIndexData() const { return _meshIndexData.get(); }
    backend::ProgramState* getProgramState() const { return _programState.get(); }

    // Live bindings (for measurements).
    static std::size_t getLiveCount();

private:
    VertexAttribBinding() = default;
    ~VertexAttribBinding() override;
    void init(MeshIndexData* meshIndexData, backend::ProgramState* programState);

    RefPtr<MeshIndexData> _meshIndexData;
    RefPtr<backend::ProgramState> _programState;
};

} // namespace kiln
