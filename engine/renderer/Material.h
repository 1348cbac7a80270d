#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Technique.h"

namespace kiln
{

class MeshCommand;

// How a 3D mesh is drawn: techniques (held), one of them current, each with passes. The material's,
// the technique's and the pass's state blocks combine at each draw, the pass's applied last.
class Material : public RenderState
{
public:
    // A new autoreleased material with one technique over the program state; null when none can be made.
    [[nodiscard]] static Material* create(backend::ProgramState* programState);
    [[nodiscard]] bool init(backend::ProgramState* programState);
    // A new autoreleased copy with every technique cloned; its current technique is the one of the same
    // name (null when none matches).
    [[nodiscard]] virtual Material* clone() const;

    // Queues one mesh command per pass of the current technique; meshCommands holds at least that many.
    void draw(MeshCommand* meshCommands, float globalZOrder, backend::Buffer* vertexBuffer,
              backend::Buffer* indexBuffer, backend::PrimitiveType primitive,
              backend::IndexFormat indexFormat, unsigned int indexCount, const Mat4& modelView);

    void setTransparent(bool transparent);
    bool isTransparent() const { return _transparent; }
    bool isForce2DQueue() const { return _force2DQueue; }
    // The primitive the material's meshes are drawn with (triangles unless set).
    backend::PrimitiveType getPrimitiveType() const { return _primitiveType; }
    void setPrimitiveType(backend::PrimitiveType primitive) { _primitiveType = primitive; }
    Technique* getTechnique() const { return _currentTechnique; }
    Technique* getTechniqueByName(const std::string& name) const;
    const std::vector<RefPtr<Technique>>& getTechniques() const { return _techniques; }
    void addTechnique(Technique* technique);
    void setTechnique(Technique* technique) { _currentTechnique = technique; }

private:
    std::vector<RefPtr<Technique>> _techniques;
    Technique* _currentTechnique = nullptr;
    bool _transparent = false;
    bool _force2DQueue = false; // the second blend flag combined with the transparent one
    backend::PrimitiveType _primitiveType = backend::PrimitiveType::TRIANGLE;
};

} // namespace kiln
