#include "engine/renderer/TextureSlotPrograms.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/renderer/backend/ProgramManager.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace kiln
{

namespace
{

constexpr std::string_view kTextureDeclaration = "uniform sampler2D u_tex0;";
constexpr std::string_view kTextureSample = "texture2D(u_tex0,";

std::size_t count(std::string_view text, std::string_view what)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + what.size()))
        ++found;
    return found;
}

void replaceAll(std::string& text, std::string_view what, std::string_view with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Whether the layout is the sprite vertex: position, colour and texture coordinate at their offsets.
// The place of a number of slots among the sizes 2, 4, 8 and 16: the smallest that holds it.
std::size_t sizeIndex(int slots)
{
    return static_cast<std::size_t>(std::bit_width(static_cast<unsigned>(std::max(slots, 2) - 1)) - 1);
}

bool isSpriteLayout(const backend::VertexLayout* layout)
{
    if (layout == nullptr || layout->getStride() != sizeof(TexturedVertex) ||
        layout->getAttributes().size() != 3)
        return false;
    const auto is =
        [layout](const char* name, backend::VertexFormat format, std::size_t offset, bool normalized)
    {
        const auto found = layout->getAttributes().find(name);
        return found != layout->getAttributes().end() && found->second.format == format &&
               found->second.offset == offset && found->second.normalized == normalized;
    };
    return is("a_position", backend::VertexFormat::FLOAT3, 0, false) &&
           is("a_color", backend::VertexFormat::UBYTE4, 12, true) &&
           is("a_texCoord", backend::VertexFormat::FLOAT2, 16, false);
}

} // namespace

// ---- Stages ---------------------------------------------------------------------------------------------

std::optional<std::string> TextureSlotPrograms::slottedVertexShader(std::string_view source)
{
    const std::size_t main = source.find("void main()");
    const std::size_t body = main == std::string_view::npos ? main : source.find('{', main);
    if (body == std::string_view::npos || source.find("a_textureSlot") != std::string_view::npos)
        return std::nullopt;
    std::string result;
    result.reserve(source.size() + 128);
    result.append(source.substr(0, main));
    result.append(
        "attribute float a_textureSlot;\nvarying float v_textureSlot;\n#pragma flat v_textureSlot\n");
    result.append(source.substr(main, body + 1 - main));
    result.append("\n    v_textureSlot = a_textureSlot;");
    result.append(source.substr(body + 1));
    return result;
}

std::optional<std::string> TextureSlotPrograms::slottedFragmentShader(std::string_view source, int slots,
                                                                      bool indexed)
{
    // One texture, declared once and sampled only through texture2D, and no other sampler.
    if (slots < 1 || slots > kMaxSlots || count(source, kTextureDeclaration) != 1 ||
        count(source, "sampler") != 1 || count(source, "u_tex0") != count(source, kTextureSample) + 1 ||
        source.find("v_textureSlot") != std::string_view::npos)
        return std::nullopt;

    const std::string n = std::to_string(slots);
    std::string sample = "vec4 kiln_slotTexture(vec2 coordinate)\n{\n";
    if (indexed)
    {
        sample += "    return texture2D(u_tex0[int(v_textureSlot + 0.5)], coordinate);\n";
    }
    else
    {
        sample += "    int slot = int(v_textureSlot + 0.5);\n";
        for (int i = 0; i + 1 < slots; ++i)
        {
            const std::string k = std::to_string(i);
            sample +=
                "    if (slot == " + k + ")\n        return texture2D(u_tex0[" + k + "], coordinate);\n";
        }
        sample += "    return texture2D(u_tex0[" + std::to_string(slots - 1) + "], coordinate);\n";
    }
    sample += "}\n";

    std::string result(source);
    replaceAll(result, kTextureSample, "kiln_slotTexture(");
    const std::size_t declaration = result.find(kTextureDeclaration);
    result.replace(declaration, kTextureDeclaration.size(),
                   "uniform sampler2D u_tex0[" + n +
                       "];\nvarying float v_textureSlot;\n#pragma flat v_textureSlot\n" + sample);
    return result;
}

std::optional<std::string> TextureSlotPrograms::untexturedFragmentShader(std::string_view source)
{
    if (count(source, kTextureDeclaration) != 1 || count(source, "sampler") != 1 ||
        count(source, "u_tex0") != count(source, kTextureSample) + 1 ||
        source.find("kiln_white") != std::string_view::npos)
        return std::nullopt;
    std::string result(source);
    replaceAll(result, kTextureSample, "kiln_white(");
    const std::size_t declaration = result.find(kTextureDeclaration);
    result.replace(declaration, kTextureDeclaration.size(),
                   "vec4 kiln_white(vec2 coordinate)\n{\n    return vec4(1.0);\n}\n");
    return result;
}

// ---- Variants -------------------------------------------------------------------------------------------

TextureSlotPrograms::TextureSlotPrograms(int slots, bool indexed)
    : _slots(std::clamp(slots, 1, kMaxSlots)), _indexed(indexed)
{
}

TextureSlotPrograms::~TextureSlotPrograms() = default;

std::unique_ptr<TextureSlotPrograms::Variant> TextureSlotPrograms::build(backend::Program* program) const
{
    if (_slots < 2 || program->getProgramType() == backend::ProgramType::UNREGISTERED ||
        !isSpriteLayout(program->getVertexLayout()))
        return nullptr;
    const backend::UniformLocation texture = program->getUniformLocation(backend::Uniform::TEXTURE);
    if (texture.location[1] < 0 || texture.location[0] >= 0)
        return nullptr;
    // The stages are only rewritten here: the program is compiled when a draw first needs its slots.
    if (!slottedVertexShader(program->getVertexShader()) ||
        !slottedFragmentShader(program->getFragmentShader(), _slots, _indexed))
        return nullptr;
    auto variant = std::make_unique<Variant>();
    variant->source = RefPtr<backend::Program>(program);
    variant->textureLocation = texture.location[1];
    return variant;
}

std::unique_ptr<TextureSlotPrograms::Sized> TextureSlotPrograms::buildSized(backend::Program* program,
                                                                            int slots) const
{
    const std::optional<std::string> vertex = slottedVertexShader(program->getVertexShader());
    const std::optional<std::string> fragment =
        slottedFragmentShader(program->getFragmentShader(), slots, _indexed);
    if (!vertex || !fragment)
        return nullptr;
    ++_programsMade;
    std::unique_ptr<Sized> sized = buildProgram(program, *vertex, *fragment, true);
    if (sized == nullptr)
    {
        log("RENDERER: no program draws program type {} from {} textures", program->getProgramType(), slots);
        return nullptr;
    }
    const backend::UniformLocation locations = sized->program->getUniformLocation("u_tex0");
    if (locations.location[1] < 0 || sized->program->getAttributeLocation("a_textureSlot") < 0)
        return nullptr;
    sized->slots = slots;
    for (int i = 0; i < slots; ++i)
        sized->slotLocations[static_cast<std::size_t>(i)] =
            backend::UniformLocation(-1, locations.location[1] + i, backend::ShaderStage::FRAGMENT);
    return sized;
}

std::unique_ptr<TextureSlotPrograms::Sized> TextureSlotPrograms::buildProgram(backend::Program* source,
                                                                              const std::string& vertex,
                                                                              const std::string& fragment,
                                                                              bool slotted)
{
    const auto layout = [slotted](backend::Program* made)
    {
        backend::VertexLayout& vertices = *made->getVertexLayout();
        const auto set =
            [&](const char* name, backend::VertexFormat format, std::size_t offset, bool normalized)
        { vertices.setAttribute(name, made->getAttributeLocation(name), format, offset, normalized); };
        set("a_position", backend::VertexFormat::FLOAT3, 0, false);
        set("a_color", backend::VertexFormat::UBYTE4, 12, true);
        set("a_texCoord", backend::VertexFormat::FLOAT2, 16, false);
        if (slotted)
            set("a_textureSlot", backend::VertexFormat::FLOAT, 24, false);
        vertices.setStride(slotted ? sizeof(SlottedVertex) : sizeof(TexturedVertex));
    };
    auto sized = std::make_unique<Sized>();
    sized->program = RefPtr<backend::Program>::adopt(
        backend::ProgramManager::getInstance()->createProgram(vertex, fragment, layout));
    if (sized->program == nullptr)
        return nullptr;
    // The variant adds no uniform: both stages' bytes must be laid out alike.
    for (const backend::ShaderStage stage : {backend::ShaderStage::VERTEX, backend::ShaderStage::FRAGMENT})
    {
        if (sized->program->getUniformBufferSize(stage) != source->getUniformBufferSize(stage))
            return nullptr;
    }
    sized->state = RefPtr<backend::ProgramState>::adopt(new backend::ProgramState(sized->program.get()));
    return sized;
}

TextureSlotPrograms::Sized* TextureSlotPrograms::fullSized(Variant& variant) const
{
    const std::size_t size = sizeIndex(_slots);
    if (!variant.tried[size])
    {
        variant.tried[size] = true;
        variant.sized[size] = buildSized(variant.source.get(), _slots);
    }
    return variant.sized[size].get();
}

TextureSlotPrograms::Sized* TextureSlotPrograms::sizedFor(Variant& variant, int count) const
{
    // Without the device's own size no draw shares textures.
    Sized* full = fullSized(variant);
    if (full == nullptr)
        return nullptr;
    const auto fitting = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(count, 2))));
    const std::size_t size = sizeIndex(std::min(_slots, fitting));
    if (!variant.tried[size])
    {
        variant.tried[size] = true;
        variant.sized[size] = buildSized(variant.source.get(), std::min(_slots, fitting));
    }
    // Where a smaller one cannot be made, the device's own draws it.
    Sized* sized = variant.sized[size].get();
    return sized != nullptr ? sized : full;
}

bool TextureSlotPrograms::canSlot(const backend::ProgramState* state)
{
    Variant* variant = state != nullptr ? variantOf(state->getProgram()) : nullptr;
    return variant != nullptr && fullSized(*variant) != nullptr;
}

TextureSlotPrograms::Variant* TextureSlotPrograms::variantOf(backend::Program* program)
{
    if (program == nullptr)
        return nullptr;
    if (program == _lastProgram)
        return _lastVariant;
    auto found = _variants.find(program);
    if (found == _variants.end())
        found = _variants.emplace(program, build(program)).first;
    _lastProgram = program;
    _lastVariant = found->second.get();
    return _lastVariant;
}

bool TextureSlotPrograms::canShare(const backend::ProgramState* state, backend::TextureBackend** texture)
{
    if (state == nullptr || !state->getCallbackUniforms().empty() || !state->getVertexTextureInfos().empty())
        return false;
    backend::Program* program = state->getProgram();
    if (program == nullptr || state->getVertexLayout() != program->getVertexLayout())
        return false;
    const auto& textures = state->getFragmentTextureInfos();
    if (textures.size() != 1)
        return false;
    const backend::TextureInfo& info = textures.begin()->second;
    if (info.textures.size() != 1 || info.indexes.empty() || info.indexes.front() != 0 ||
        info.textures.front() == nullptr)
        return false;
    const Variant* variant = variantOf(program);
    if (variant == nullptr || textures.begin()->first != variant->textureLocation)
        return false;
    *texture = info.textures.front().get();
    return true;
}

backend::ProgramState* TextureSlotPrograms::untexturedState(const backend::ProgramState* state)
{
    Variant* variant = state != nullptr ? variantOf(state->getProgram()) : nullptr;
    if (variant == nullptr)
        return nullptr;
    if (!variant->untexturedTried)
    {
        variant->untexturedTried = true;
        backend::Program* source = variant->source.get();
        const std::optional<std::string> fragment = untexturedFragmentShader(source->getFragmentShader());
        if (fragment)
        {
            ++_programsMade;
            variant->untextured =
                buildProgram(source, std::string(source->getVertexShader()), *fragment, false);
        }
    }
    Sized* untextured = variant->untextured.get();
    if (untextured == nullptr || !untextured->state->copyUniformsFrom(*state))
        return nullptr;
    return untextured->state.get();
}

backend::ProgramState* TextureSlotPrograms::slottedState(const backend::ProgramState* state,
                                                         backend::TextureBackend* const* textures, int count)
{
    Variant* variant = state != nullptr ? variantOf(state->getProgram()) : nullptr;
    if (variant == nullptr || count < 1 || count > _slots)
        return nullptr;
    Sized* sized = sizedFor(*variant, count);
    if (sized == nullptr || !sized->state->copyUniformsFrom(*state))
        return nullptr;
    // Slots past the batch's textures repeat its first one: never sampled, but never left unbound.
    for (int i = 0; i < sized->slots; ++i)
        sized->state->setTextureForLocation(sized->slotLocations[static_cast<std::size_t>(i)], i,
                                            textures[i < count ? i : 0]);
    if (std::find(_bound.begin(), _bound.end(), sized) == _bound.end())
        _bound.push_back(sized);
    return sized->state.get();
}

void TextureSlotPrograms::unbindTextures()
{
    for (Sized* sized : _bound)
        sized->state->unbindTextures();
    _bound.clear();
}

} // namespace kiln
