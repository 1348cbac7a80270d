// One shader stage: its GLSL ES source translated (or its translation taken from the translation cache),
// reflected and compiled by the device. A kept translation that does not compile is translated again once
// and the entry replaced; a translation that fails is logged, never thrown. Built on the thread that makes
// programs, immutable afterwards; the module owns its function and its reflection tables.
#include "engine/renderer/backend/metal/ShaderModuleMTL.h"

#include <algorithm>
#include <limits>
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

constexpr Logger logger{"SHADER"};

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

// A stage's translated text, the translator's log (empty for a kept one) and what it declares.
struct Translation
{
    std::string text;
    std::string log;
    ShaderInterface reflection;
};

// The source translated; empty, with the lines the translator's refusal is logged with, when it gives no
// shader or no text.
std::optional<Translation> translate(ShaderStage stage, const std::string& source)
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
        return std::nullopt;
    }
    Translation translation;
    translation.log = glslopt::glslopt_get_log(shader.get());
    const char* output = glslopt::glslopt_get_output(shader.get());
    if (output == nullptr)
    {
        log(LogLevel::error, "Can not get metal shader:");
        log(LogLevel::error, "{}", source);
        log(LogLevel::error, "{}", translation.log);
        return std::nullopt;
    }
    translation.text = output;
    translation.reflection = reflectTranslated(shader.get());
    return translation;
}

// The text without the line breaks and spaces at its end.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A translated text compiled by the device: its library (null with the reason in `error` when it does
// not compile) and the stage's entry function in it (null when it has none).
struct Compiled
{
    std::shared_ptr<platform::metal::Library> library;
    std::shared_ptr<platform::metal::Function> function;
    std::string error;
};

Compiled compile(platform::metal::Device& device, ShaderStage stage, const std::string& text)
{
    Compiled compiled;
    compiled.library = device.newLibrary(text, &compiled.error);
    if (compiled.library)
        compiled.function = compiled.library->newFunction(
            stage == ShaderStage::VERTEX ? glslopt::kVertexEntry : glslopt::kFragmentEntry);
    return compiled;
}

} // namespace

ShaderModuleMTL::ShaderModuleMTL(const std::shared_ptr<platform::metal::Device>& device, ShaderStage stage,
                                 const std::string& source, const ShaderTranslationCache* cache)
    : ShaderModule(stage)
{
    _builtinUniformLocations.fill(-1);
    _builtinAttributeLocations.fill(-1);

    // A translation kept from an earlier run is taken as it is; anything else is translated (and kept).
    std::optional<Translation> translation;
    bool kept = false;
    if (cache != nullptr)
    {
        if (std::optional<std::string> text = cache->find(stage, source))
        {
            if (std::optional<ShaderInterface> reflection = reflectBindingLines(*text, stage))
            {
                translation = Translation{std::move(*text), {}, std::move(*reflection)};
                kept = true;
            }
        }
    }
    if (!translation)
    {
        translation = translate(stage, source);
        if (!translation)
            return;
        if (cache != nullptr)
            (void)cache->store(stage, source, translation->text); // not kept: translated again next run
    }

    if (device)
    {
        Compiled compiled = compile(*device, stage, translation->text);
        if (!compiled.function && kept)
        {
            // A kept translation that does not compile is a miss: the source is translated again, once in
            // this run, and the entry replaced.
            logger.warning("a kept translation of a {} stage does not compile ({}): translated again",
                           stage == ShaderStage::VERTEX ? "vertex" : "fragment",
                           compiled.library ? std::string_view("no entry function")
                                            : trimmed(compiled.error));
            std::optional<Translation> fresh = translate(stage, source);
            if (!fresh)
                return;
            if (fresh->text != translation->text)
            {
                if (cache != nullptr)
                    (void)cache->store(stage, source, fresh->text); // not kept: translated again next run
                compiled = compile(*device, stage, fresh->text);
            }
            translation = std::move(fresh);
        }
        if (!compiled.library)
        {
            log(LogLevel::error, "Can not compile metal shader: {}", compiled.error);
            log(LogLevel::error, "{}", translation->text);
            if (!translation->log.empty())
                log(LogLevel::error, "{}", translation->log);
        }
        else if (!compiled.function)
        {
            log(LogLevel::error, "metal shader is ---------------");
            log(LogLevel::error, "{}", translation->text);
            if (!translation->log.empty())
                log(LogLevel::error, "{}", translation->log);
        }
        _function = std::move(compiled.function);
    }

    reflect(translation->reflection);
    setBuiltinLocations();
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
        // A kept text's binding lines may give any offset up to the largest int.
        if (offset > _maxLocation)
            _maxLocation = offset < std::numeric_limits<int>::max() ? offset + 1 : offset;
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
