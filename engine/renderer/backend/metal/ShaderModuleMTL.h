#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/renderer/backend/ShaderModule.h"
#include "engine/renderer/backend/metal/ShaderTranslationCache.h"
#include "platform/metal/Metal.h"

namespace kiln::backend
{

// One shader stage translated at run time, compiled by the device and reflected: its inputs, its uniforms
// with their byte offsets in the stage's uniform block, and its textures with their binding indexes.
// With a cache, a translation kept there is compiled and reflected from its binding lines instead of
// translating again, and a new translation is kept; a kept one that does not compile is translated again
// (once) and replaced. Immutable after construction; a module whose compilation failed has no function but
// still answers.
class ShaderModuleMTL : public ShaderModule
{
public:
    ShaderModuleMTL(const std::shared_ptr<platform::metal::Device>& device, ShaderStage stage,
                    const std::string& source, const ShaderTranslationCache* cache = nullptr);

    const std::shared_ptr<platform::metal::Function>& getMTLFunction() const { return _function; }
    int getUniformLocation(std::string_view name) const;
    int getUniformLocation(Uniform name) const;
    int getAttributeLocation(std::string_view name) const;
    int getAttributeLocation(Attribute name) const;
    int getMaxLocation() const { return _maxLocation; }
    int getUniformBufferSize() const { return _uniformBufferSize; }
    // Uniforms and textures by name; uniforms (not textures) by location; inputs by name.
    const std::unordered_map<std::string, UniformInfo>& getAllUniformInfo() const { return _uniformInfos; }
    std::unordered_map<int, UniformInfo>& getActiveUniformInfos() { return _activeUniformInfos; }
    const std::unordered_map<std::string, AttributeBindInfo>& getAttributeInfo() const
    {
        return _attributeInfos;
    }

private:
    void reflect(const platform::metal::ShaderInterface& reflection);
    void setBuiltinLocations();

    std::shared_ptr<platform::metal::Function> _function;
    std::unordered_map<std::string, UniformInfo> _uniformInfos;
    std::unordered_map<int, UniformInfo> _activeUniformInfos;
    std::unordered_map<std::string, AttributeBindInfo> _attributeInfos;
    std::array<int, static_cast<std::size_t>(Uniform::UNIFORM_MAX)> _builtinUniformLocations;
    std::array<int, static_cast<std::size_t>(Attribute::ATTRIBUTE_MAX)> _builtinAttributeLocations;
    int _maxLocation = -1;
    int _uniformBufferSize = 0;
};

} // namespace kiln::backend
