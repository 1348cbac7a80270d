#include "engine/renderer/backend/metal/ShaderModuleMTL.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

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

namespace
{

using platform::metal::ShaderInterface;

// What the translator reflects, in the shape the binding lines say it.
ShaderInterface reflectTranslated(const glslopt::Shader* shader)
{
    ShaderInterface reflection;
    const int inputs = glslopt::glslopt_shader_get_input_count(shader);
    for (int i = 0; i < inputs; ++i)
    {
        const glslopt::VariableDesc input = glslopt::glslopt_shader_get_input_desc(shader, i);
        reflection.inputs.push_back({input.name, input.location});
    }
    reflection.uniformBlockSize = glslopt::glslopt_shader_get_uniform_total_size(shader);
    const int uniforms = glslopt::glslopt_shader_get_uniform_count(shader);
    for (int i = 0; i < uniforms; ++i)
    {
        const glslopt::VariableDesc uniform = glslopt::glslopt_shader_get_uniform_desc(shader, i);
        const char* type = uniform.type == glslopt::BasicType::INT    ? "int"
                           : uniform.type == glslopt::BasicType::BOOL ? "bool"
                                                                      : "float";
        reflection.uniforms.push_back({uniform.name, type, uniform.vectorSize, uniform.matrixSize,
                                       uniform.arraySize, uniform.location});
    }
    const int textures = glslopt::glslopt_shader_get_texture_count(shader);
    for (int i = 0; i < textures; ++i)
    {
        const glslopt::VariableDesc texture = glslopt::glslopt_shader_get_texture_desc(shader, i);
        platform::metal::ShaderTexture info;
        info.name = texture.name;
        info.arraySize = texture.arraySize;
        info.binding = texture.location;
        reflection.textures.push_back(std::move(info));
    }
    return reflection;
}

// The same read back from a translation's binding lines, which say all of it; empty when they are
// malformed or name another stage.
std::optional<ShaderInterface> reflectBindingLines(std::string_view translated, ShaderStage stage)
{
    ShaderInterface interface;
    std::string error;
    if (!platform::metal::parseShaderInterface(translated, interface, error) ||
        (interface.stage == platform::metal::ShaderStage::Vertex) != (stage == ShaderStage::VERTEX))
        return std::nullopt;
    return interface;
}

} // namespace

ShaderModuleMTL::ShaderModuleMTL(const std::shared_ptr<platform::metal::Device>& device, ShaderStage stage,
                                 const std::string& source, const ShaderTranslationCache* cache)
    : ShaderModule(stage)
{
    _builtinUniformLocations.fill(-1);
    _builtinAttributeLocations.fill(-1);

    // A translation kept from an earlier run is taken as it is; anything else is translated (and kept).
    std::string translated;
    std::string translatorLog;
    std::optional<ShaderInterface> reflection;
    if (cache != nullptr)
    {
        if (std::optional<std::string> kept = cache->find(stage, source))
        {
            reflection = reflectBindingLines(*kept, stage);
            if (reflection)
                translated = std::move(*kept);
        }
    }
    if (!reflection)
    {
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
        translatorLog = glslopt::glslopt_get_log(shader.get());
        const char* output = glslopt::glslopt_get_output(shader.get());
        if (output == nullptr)
        {
            log(LogLevel::error, "Can not get metal shader:");
            log(LogLevel::error, "{}", source);
            log(LogLevel::error, "{}", translatorLog);
            return;
        }
        translated = output;
        reflection = reflectTranslated(shader.get());
        if (cache != nullptr)
            (void)cache->store(stage, source, translated);
    }

    reflect(*reflection);
    setBuiltinLocations();

    if (!device)
        return;
    std::string error;
    std::shared_ptr<platform::metal::Library> library = device->newLibrary(translated, &error);
    if (!library)
    {
        log(LogLevel::error, "Can not compile metal shader: {}", error);
        log(LogLevel::error, "{}", translated);
        if (!translatorLog.empty())
            log(LogLevel::error, "{}", translatorLog);
        return;
    }
    _function =
        library->newFunction(stage == ShaderStage::VERTEX ? glslopt::kVertexEntry : glslopt::kFragmentEntry);
    if (!_function)
    {
        log(LogLevel::error, "metal shader is ---------------");
        log(LogLevel::error, "{}", translated);
        if (!translatorLog.empty())
            log(LogLevel::error, "{}", translatorLog);
    }
}

void ShaderModuleMTL::reflect(const platform::metal::ShaderInterface& reflection)
{
    for (const platform::metal::ShaderInput& input : reflection.inputs)
        _attributeInfos[input.name] = AttributeBindInfo{input.name, input.location, 0, 0};

    _uniformBufferSize = reflection.uniformBlockSize;
    const std::size_t uniforms = reflection.uniforms.size();
    for (std::size_t i = 0; i < uniforms; ++i)
    {
        const platform::metal::ShaderUniform& uniform = reflection.uniforms[i];
        const int offset = uniform.offset;
        const int next = i + 1 < uniforms ? reflection.uniforms[i + 1].offset : _uniformBufferSize;
        UniformInfo info;
        info.count = std::max(uniform.arraySize, 1);
        info.location = offset;
        info.type = static_cast<int>(uniform.type == "int"    ? glslopt::BasicType::INT
                                     : uniform.type == "bool" ? glslopt::BasicType::BOOL
                                                              : glslopt::BasicType::FLOAT);
        info.isArray = true;
        info.size = static_cast<std::uint32_t>(std::max(next - offset, 0));
        info.bufferOffset = static_cast<std::uint32_t>(offset);
        info.isMatrix = uniform.matrixColumns > 1;
        info.needConvert = uniform.vectorSize == 3;
        _uniformInfos[uniform.name] = info;
        _activeUniformInfos[offset] = info;
        if (offset > _maxLocation)
            _maxLocation = offset + 1;
    }

    for (const platform::metal::ShaderTexture& texture : reflection.textures)
    {
        UniformInfo info;
        info.count = texture.arraySize;
        info.location = texture.binding;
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
