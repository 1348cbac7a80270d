/*
 * Joins a vertex and a fragment module into one program and answers reflection queries by
 * forwarding them. Uniform lookups ask both modules and merge the two locations, while attribute
 * lookups concern the vertex module alone. The queries dereference the modules directly, so
 * isValid must hold before any of them is called; DeviceMTL::newProgram checks this before handing
 * a program out.
 */
#include "engine/renderer/backend/metal/ProgramMTL.h"

namespace kiln::backend
{

namespace
{

// A location of -1 means that stage lacks the uniform. For example, (3, -1) gives VERTEX, (-1, 2)
// gives FRAGMENT and (3, 2) gives both; (-1, -1) is labelled FRAGMENT, so the locations, not the
// stage, tell whether it was found.
UniformLocation makeLocation(int vertexLocation, int fragmentLocation)
{
    ShaderStage stage = ShaderStage::VERTEX_AND_FRAGMENT;
    if (vertexLocation == -1)
        stage = ShaderStage::FRAGMENT;
    else if (fragmentLocation == -1)
        stage = ShaderStage::VERTEX;
    return UniformLocation(vertexLocation, fragmentLocation, stage);
}

} // namespace

// The base class receives the fragment text without the added define. The casts rely on the
// cache's modules coming from DeviceMTL::newShaderModule, which makes ShaderModuleMTL objects.
ProgramMTL::ProgramMTL(const std::string& vertexShader, const std::string& fragmentShader)
    : Program(vertexShader, fragmentShader),
      _vertexShaderModule(static_cast<ShaderModuleMTL*>(ShaderCache::newVertexShaderModule(vertexShader))),
      _fragmentShaderModule(static_cast<ShaderModuleMTL*>(
          ShaderCache::newFragmentShaderModule("#define METAL\n" + fragmentShader)))
{
}

UniformLocation ProgramMTL::getUniformLocation(std::string_view name) const
{
    return makeLocation(_vertexShaderModule->getUniformLocation(name),
                        _fragmentShaderModule->getUniformLocation(name));
}

UniformLocation ProgramMTL::getUniformLocation(Uniform name) const
{
    return makeLocation(_vertexShaderModule->getUniformLocation(name),
                        _fragmentShaderModule->getUniformLocation(name));
}

int ProgramMTL::getAttributeLocation(std::string_view name) const
{
    return _vertexShaderModule->getAttributeLocation(name);
}

int ProgramMTL::getAttributeLocation(Attribute name) const
{
    return _vertexShaderModule->getAttributeLocation(name);
}

int ProgramMTL::getMaxVertexLocation() const
{
    return _vertexShaderModule->getMaxLocation();
}

int ProgramMTL::getMaxFragmentLocation() const
{
    return _fragmentShaderModule->getMaxLocation();
}

const std::unordered_map<std::string, AttributeBindInfo>& ProgramMTL::getActiveAttributes() const
{
    return _vertexShaderModule->getAttributeInfo();
}

std::size_t ProgramMTL::getUniformBufferSize(ShaderStage stage) const
{
    switch (stage)
    {
    case ShaderStage::VERTEX:
        return static_cast<std::size_t>(_vertexShaderModule->getUniformBufferSize());
    case ShaderStage::FRAGMENT:
        return static_cast<std::size_t>(_fragmentShaderModule->getUniformBufferSize());
    // A combined stage has no single buffer, so it gives 0.
    default:
        return 0;
    }
}

const UniformInfo& ProgramMTL::getActiveUniformInfo(ShaderStage stage, int location) const
{
    // Every stage other than VERTEX reads the fragment module. The location indexes that module's
    // infos directly, so it must be one that the same stage reported.
    ShaderModuleMTL& module = stage == ShaderStage::VERTEX ? *_vertexShaderModule : *_fragmentShaderModule;
    return module.getActiveUniformInfos()[location];
}

const std::unordered_map<std::string, UniformInfo>&
ProgramMTL::getAllActiveUniformInfo(ShaderStage stage) const
{
    return stage == ShaderStage::VERTEX ? _vertexShaderModule->getAllUniformInfo()
                                        : _fragmentShaderModule->getAllUniformInfo();
}

} // namespace kiln::backend
