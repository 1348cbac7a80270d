/*
 * Swaps the program state of a node to change how its texture is coloured. SharedProgram registers
 * a program under a fixed id on first use and afterwards returns the one the manager has; Install
 * wraps it in a new state for one node. The tint takes its colour from the node itself, the
 * duotone from two uniforms. Colours set before a component is attached are stored and applied by
 * OnLoad.
 */
#include "game/Kiln/ShaderComponents.h"

#include <array>
#include <new>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/BuiltinShaders.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramManager.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{

// Before alpha, each channel is lifted into the range 0.75 to 1: a red texel (1, 0, 0) becomes (1,
// 0.75, 0.75), which the vertex colour then multiplies.
const char* const TintFragmentShader = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_tex0;
void main()
{
    vec4 t = texture2D(u_tex0, v_texCoord);
    t.rgb = (vec3(0.75) + t.rgb * 0.25) * t.a;
    gl_FragColor = v_fragmentColor * t;
}
)";

// The three weights are the Rec. 709 luminance weights and add up to 1, so grey stays between 0
// and 1. Opaque white gives startColor, opaque black endColor, and pure green 0.7152 of the first
// plus 0.2848 of the second.
const char* const DuotoneFragmentShader = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_tex0;
uniform vec3 startColor;
uniform vec3 endColor;
void main()
{
    vec4 t = texture2D(u_tex0, v_texCoord);
    float grey = 0.2126 * t.r + 0.7152 * t.g + 0.0722 * t.b;
    t.rgb = (startColor * grey + endColor * (1.0 - grey)) * t.a;
    gl_FragColor = v_fragmentColor * t;
}
)";

namespace
{

// Custom program ids of the program manager (above its built-in range).
constexpr std::uint32_t TintProgramType = 0x564c0001;
// Must differ from the tint id, because SharedProgram returns whatever program the id already has
// without comparing sources.
constexpr std::uint32_t DuotoneProgramType = 0x564c0002;

kiln::backend::Program* SharedProgram(std::uint32_t type, const char* fragmentShader)
{
    kiln::backend::ProgramManager* manager = kiln::backend::ProgramManager::getInstance();
    if (kiln::backend::Program* program = manager->getBuiltinProgram(type); program != nullptr)
        return program;
    // The sprite sets its own vertex layout when it takes the state.
    manager->registerProgramFactory(type, kiln::backend::shaders::positionTextureColorVert, fragmentShader,
                                    [](kiln::backend::Program*) {});
    return manager->getBuiltinProgram(type);
}

// Gives the owner a new state over the program; nothing without a program.
void Install(kiln::Node* owner, kiln::backend::Program* program)
{
    if (program == nullptr)
        return;
    // Uniform values belong to the state, so nodes that share a program can still have different
    // colours. If allocation fails, the owner keeps the state it had.
    auto* state = new (std::nothrow) kiln::backend::ProgramState(program);
    if (state != nullptr)
        owner->setProgramState(state, false);
}

std::array<float, 3> ToVector(const kiln::Color3B& color)
{
    // Maps 0..255 to 0..1, so 51 becomes 0.2.
    return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f};
}

} // namespace

kiln::backend::Program* GetTintProgram()
{
    return SharedProgram(TintProgramType, TintFragmentShader);
}

kiln::backend::Program* GetDuotoneProgram()
{
    return SharedProgram(DuotoneProgramType, DuotoneFragmentShader);
}

// ---- ColorShaderComponent -------------------------------------------------------------------------------

ColorShaderComponent* ColorShaderComponent::Create()
{
    return Creation::Make<ColorShaderComponent>();
}

void ColorShaderComponent::SetColor(const kiln::Color3B& color)
{
    color_ = color;
    // While disabled the colour is only stored; Apply uses it once the tint is switched on.
    if (kiln::Node* owner = getOwner(); owner != nullptr && enabled_)
        owner->setColor(color_);
}

void ColorShaderComponent::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (getOwner() != nullptr)
        Apply();
}

void ColorShaderComponent::OnLoad()
{
    Apply();
}

void ColorShaderComponent::Apply()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    // The component takes over the node's colour: when disabled, even at load, it sets white and
    // does not restore an earlier colour.
    owner->setColor(enabled_ ? color_ : kiln::Color3B::WHITE);
    Install(owner, enabled_ ? GetTintProgram()
                            : kiln::backend::ProgramManager::getInstance()->getBuiltinProgram(
                                  kiln::backend::ProgramType::POSITION_TEXTURE_COLOR));
}

// ---- GradientShaderComponent ----------------------------------------------------------------------------

GradientShaderComponent* GradientShaderComponent::Create()
{
    return Creation::Make<GradientShaderComponent>();
}

void GradientShaderComponent::SetColors(const kiln::Color3B& start, const kiln::Color3B& end)
{
    start_ = start;
    end_ = end;
    WriteColors();
}

void GradientShaderComponent::OnLoad()
{
    // The program goes in first, because WriteColors writes to whatever state the owner has at
    // that moment.
    if (kiln::Node* owner = getOwner(); owner != nullptr)
        Install(owner, GetDuotoneProgram());
    WriteColors();
}

void GradientShaderComponent::WriteColors()
{
    const kiln::Node* owner = getOwner();
    kiln::backend::ProgramState* state = owner != nullptr ? owner->getProgramState() : nullptr;
    if (state == nullptr)
        return;
    const auto write = [state](const char* name, const kiln::Color3B& color)
    {
        const kiln::backend::UniformLocation location = state->getUniformLocation(name);
        // The owner's state may belong to a program without these uniforms, for example before
        // OnLoad; the colours are then skipped and stay in start_ and end_.
        if (location.isValid())
        {
            const std::array<float, 3> value = ToVector(color);
            state->setUniform(location, value.data(), sizeof(value));
        }
    };
    // The names must match the uniforms declared in DuotoneFragmentShader.
    write("startColor", start_);
    write("endColor", end_);
}

// ---- BlurShaderComponent --------------------------------------------------------------------------------

BlurShaderComponent* BlurShaderComponent::Create()
{
    return Creation::Make<BlurShaderComponent>();
}

} // namespace Velmora::Kiln
