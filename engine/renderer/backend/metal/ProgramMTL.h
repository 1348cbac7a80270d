#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/metal/ShaderModuleMTL.h"

namespace kiln::backend
{

// A vertex and a fragment module from the shader cache (the fragment text gets "#define METAL" in
// front), answering the program queries from their reflection.
class ProgramMTL : public Program
{
public:
    ProgramMTL(const std::string& vertexShader, const std::string& fragmentShader);

    // Whether both modules exist (the device made them).
    bool isValid() const { return _vertexShaderModule && _fragmentShaderModule; }

    UniformLocation getUniformLocation(std::string_view name) const override;
    UniformLocation getUniformLocation(Uniform name) const override;
    int getAttributeLocation(std::string_view name) const override;
    int getAttributeLocation(Attribute name) const override;
    int getMaxVertexLocation() const override;
    int getMaxFragmentLocation() const override;
    const std::unordered_map<std::string, AttributeBindInfo>& getActiveAttributes() const override;
    std::size_t getUniformBufferSize(ShaderStage stage) const override;
    const UniformInfo& getActiveUniformInfo(ShaderStage stage, int location) const override;
    const std::unordered_map<std::string, UniformInfo>&
    getAllActiveUniformInfo(ShaderStage stage) const override;

    ShaderModuleMTL* getVertexShaderModule() const { return _vertexShaderModule.get(); }
    ShaderModuleMTL* getFragmentShaderModule() const { return _fragmentShaderModule.get(); }

private:
    RefPtr<ShaderModuleMTL> _vertexShaderModule;
    RefPtr<ShaderModuleMTL> _fragmentShaderModule;
};

} // namespace kiln::backend
