/*
 * Matches the attributes stored in a mesh's vertices with the inputs a shader program reads, and
 * records the layout in the program state. The layout is written once, when a binding is first
 * made for a pair of index data and program state; later requests find that binding in the
 * registry and write nothing. The registry holds plain pointers, so the destructor has to remove
 * its own entry.
 */
#include "engine/3d/VertexAttribBinding.h"

#include <algorithm>
#include <array>

#include "engine/3d/Bundle3DData.h"
#include "engine/3d/MeshVertexData.h"
#include "engine/renderer/Pass.h"

namespace kiln
{

namespace
{
std::vector<VertexAttribBinding*>& registry()
{
    static std::vector<VertexAttribBinding*> bindings;
    return bindings;
}
} // namespace

std::string VertexAttribBinding::getAttributeName(int vertexKey)
{
    // The order must follow the vertex keys: key 0 is a_position, key 7 is a_blendWeight. A key
    // added without a name would leave a null pointer here, which std::string cannot be built
    // from.
    static const std::array<const char*, VERTEX_KEY_COUNT> names = {
        "a_position", "a_color",       "a_texCoord",   "a_texCoord1", "a_texCoord2", "a_texCoord3",
        "a_normal",   "a_blendWeight", "a_blendIndex", "a_tangent",   "a_binormal"};
    if (vertexKey < 0 || vertexKey >= VERTEX_KEY_COUNT)
        return {};
    return names[static_cast<std::size_t>(vertexKey)];
}

std::size_t VertexAttribBinding::getLiveCount()
{
    return registry().size();
}

VertexAttribBinding* VertexAttribBinding::create(MeshIndexData* meshIndexData, Pass* pass)
{
    if (meshIndexData == nullptr || pass == nullptr || pass->getProgramState() == nullptr)
        return nullptr;
    backend::ProgramState* state = pass->getProgramState();
    // The program state is compared, not the pass, so passes that share a state share the binding.
    for (VertexAttribBinding* binding : registry())
    {
        if (binding->_meshIndexData.get() == meshIndexData && binding->_programState.get() == state)
            return binding;
    }
    auto* binding = new VertexAttribBinding();
    binding->init(meshIndexData, state);
    binding->autorelease();
    registry().push_back(binding);
    return binding;
}

VertexAttribBinding::~VertexAttribBinding()
{
    std::vector<VertexAttribBinding*>& bindings = registry();
    if (const auto found = std::find(bindings.begin(), bindings.end(), this); found != bindings.end())
        bindings.erase(found);
}

void VertexAttribBinding::init(MeshIndexData* meshIndexData, backend::ProgramState* programState)
{
    _meshIndexData.reset(meshIndexData);
    _programState.reset(programState);
    const MeshVertexData* vertexData = meshIndexData->getMeshVertexData();
    // The binding is still created and registered, but the program state keeps the layout it had.
    if (vertexData == nullptr)
        return;
    const auto& inputs = programState->getProgram()->getActiveAttributes();
    std::size_t offset = 0;
    for (const MeshAttribute& attribute : vertexData->getAttributes())
    {
        const std::string name = getAttributeName(attribute.key);
        if (const auto input = inputs.find(name); !name.empty() && input != inputs.end())
            programState->setVertexAttrib(name, input->second.location,
                                          static_cast<backend::VertexFormat>(attribute.format), offset,
                                          false);
        // Attributes the program does not read advance the offset too, because their bytes are
        // still in the vertex: after a 12-byte position and an unread 12-byte normal, the texture
        // coordinate starts at 24.
        offset += static_cast<std::size_t>(attribute.byteSize());
    }
    programState->setVertexStride(offset);
}

bool VertexAttribBinding::hasAttribute(int vertexKey) const
{
    if (_programState == nullptr)
        return false;
    // Asks the program alone, so the answer can be true for an input the mesh has no data for.
    const std::string name = getAttributeName(vertexKey);
    const auto& inputs = _programState->getProgram()->getActiveAttributes();
    return !name.empty() && inputs.find(name) != inputs.end();
}

} // namespace kiln
