#include "engine/renderer/backend/metal/ShaderModuleMTL.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "platform/glsl-optimizer/GlslOptimizer.h"

namespace kiln::backend
{

namespace glslopt = platform::glsl_optimizer;

namespace
{

struct ContextDeleter
{
    void operator()(glslopt::Context* context) const { glslopt::glslopt_cleanup(context); }
};

struct ShaderDeleter
{
    void operator()(glslopt::Shader* shader) const { glslopt::glslopt_shader_delete(shader); }
};

} // namespace

ShaderModuleMTL::ShaderModuleMTL(const std::shared_ptr<platform::metal::Device>& device, ShaderStage stage,
                                 const std::string& source)
    : ShaderModule(stage)
{
    _builtinUniformLocations.fill(-1);
    _builtinAttributeLocations.fill(-1);

    std::unique_ptr<glslopt::Context, ContextDeleter> context(
        glslopt::glslopt_initialize(glslopt::Target::METAL));
    const auto type =
        stage != ShaderStage::VERTEX ? glslopt::ShaderType::FRAGMENT : glslopt::ShaderType::VERTEX;
    std::unique_ptr<glslopt::Shader, ShaderDeleter> shader(
        glslopt::glslopt_optimize(context.get(), type, source.c_str(), 0));
    if (!shader)
    {
        log(LogLevel::error, "Can not translate GLSL shader to metal shader:");
        log(LogLevel::error, "{}", source);
        return;
    }
    const char* translated = glslopt::glslopt_get_output(shader.get());
    if (translated == nullptr)
    {
        log(LogLevel::error, "Can not get metal shader:");
        log(LogLevel::error, "{}", source);
        log(LogLevel::error, "{}", glslopt::glslopt_get_log(shader.get()));
        return;
    }

    reflect(shader.get());
    setBuiltinLocations();

    if (!device)
        return;
    std::string error;
    std::shared_ptr<platform::metal::Library> library = device->newLibrary(translated, &error);
    if (!library)
    {
        log(LogLevel::error, "Can not compile metal shader: {}", error);
        log(LogLevel::error, "{}", translated);
        log(LogLevel::error, "{}", glslopt::glslopt_get_log(shader.get()));
        return;
    }
    _function =
        library->newFunction(stage == ShaderStage::VERTEX ? glslopt::kVertexEntry : glslopt::kFragmentEntry);
    if (!_function)
    {
        log(LogLevel::error, "metal shader is ---------------");
        log(LogLevel::error, "{}", translated);
        log(LogLevel::error, "{}", glslopt::glslopt_get_log(shader.get()));
    }
}

void ShaderModuleMTL::reflect(const void* translated)
{
    const auto* shader = static_cast<const glslopt::Shader*>(translated);

    const int inputs = glslopt::glslopt_shader_get_input_count(shader);
    for (int i = 0; i < inputs; ++i)
    {
        const glslopt::VariableDesc input = glslopt::glslopt_shader_get_input_desc(shader, i);
        _attributeInfos[input.name] = AttributeBindInfo{input.name, input.location, 0, 0};
    }

    _uniformBufferSize = glslopt::glslopt_shader_get_uniform_total_size(shader);
    const int uniforms = glslopt::glslopt_shader_get_uniform_count(shader);
    for (int i = 0; i < uniforms; ++i)
    {
        const glslopt::VariableDesc uniform = glslopt::glslopt_shader_get_uniform_desc(shader, i);
        const int offset = uniform.location;
        const int next = i + 1 < uniforms ? glslopt::glslopt_shader_get_uniform_desc(shader, i + 1).location
                                          : _uniformBufferSize;
        UniformInfo info;
        info.count = std::max(uniform.arraySize, 1);
        info.location = offset;
        info.type = static_cast<int>(uniform.type);
        info.isArray = true;
        info.size = static_cast<std::uint32_t>(std::max(next - offset, 0));
        info.bufferOffset = static_cast<std::uint32_t>(offset);
        info.isMatrix = uniform.matrixSize > 1;
        info.needConvert = uniform.vectorSize == 3;
        _uniformInfos[uniform.name] = info;
        _activeUniformInfos[offset] = info;
        if (offset > _maxLocation)
            _maxLocation = offset + 1;
    }

    const int textures = glslopt::glslopt_shader_get_texture_count(shader);
    for (int i = 0; i < textures; ++i)
    {
        const glslopt::VariableDesc texture = glslopt::glslopt_shader_get_texture_desc(shader, i);
        UniformInfo info;
        info.count = texture.arraySize;
        info.location = texture.location;
        info.type = 0;
        info.isArray = texture.arraySize > 0;
        _uniformInfos[texture.name] = info;
    }
}

void ShaderModuleMTL::setBuiltinLocations()
{
    static const std::pair<Uniform, const char*> uniforms[] = {
        {Uniform::MVP_MATRIX, "u_MVPMatrix"},   {Uniform::TEXTURE, "u_tex0"},
        {Uniform::TEXTURE1, "u_tex1"},          {Uniform::TEXT_COLOR, "u_textColor"},
        {Uniform::EFFECT_TYPE, "u_effectType"}, {Uniform::EFFECT_COLOR, "u_effectColor"},
    };
    for (const auto& [uniform, name] : uniforms)
        _builtinUniformLocations[static_cast<std::size_t>(uniform)] = getUniformLocation(name);

    static const std::pair<Attribute, const char*> attributes[] = {
        {Attribute::POSITION, "a_position"},
        {Attribute::COLOR, "a_color"},
        {Attribute::TEXCOORD, "a_texCoord"},
        {Attribute::NORMAL, "a_normal"},
    };
    for (const auto& [attribute, name] : attributes)
        _builtinAttributeLocations[static_cast<std::size_t>(attribute)] = getAttributeLocation(name);
}

int ShaderModuleMTL::getUniformLocation(std::string_view name) const
{
    auto found = _uniformInfos.find(std::string(name));
    return found != _uniformInfos.end() ? found->second.location : -1;
}

int ShaderModuleMTL::getUniformLocation(Uniform name) const
{
    const auto index = static_cast<std::size_t>(name);
    return index < _builtinUniformLocations.size() ? _builtinUniformLocations[index] : -1;
}

int ShaderModuleMTL::getAttributeLocation(std::string_view name) const
{
    auto found = _attributeInfos.find(std::string(name));
    return found != _attributeInfos.end() ? found->second.location : -1;
}

int ShaderModuleMTL::getAttributeLocation(Attribute name) const
{
    const auto index = static_cast<std::size_t>(name);
    return index < _builtinAttributeLocations.size() ? _builtinAttributeLocations[index] : -1;
}

} // namespace kiln::backend
