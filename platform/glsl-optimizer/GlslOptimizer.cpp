/*
 * Translates one shader stage by parsing it for its declarations and putting a prelude before the
 * unchanged source. glslopt_initialize comes first, since it starts glslang and yields the context
 * that glslopt_optimize demands. From there reflect assigns locations and offsets, flatVaryings
 * picks the flat ones among the varyings reflect found, and prelude writes the results out as
 * text. The Shader holds its own copies, so the accessors read it without the parser or the
 * context, and a null shader gives them neutral answers.
 */
#include "platform/glsl-optimizer/GlslOptimizer.h"

// Parsing is glslang's (a GLSL front end): each stage is parsed on its own as GLSL ES 1.00, and the
// linker-object list of its syntax tree gives the global declarations in declaration order. Everything
// else (locations, offsets, bindings, the output text) is assigned here.

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <glslang/Include/intermediate.h>
#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

namespace platform::glsl_optimizer
{

struct Context
{
    Target target = Target::METAL;
};

// A reflected variable with the name its descriptor points to.
struct Variable
{
    std::string name;
    // Its name member stays at the default here; descAt fills it in, because a pointer taken now
    // could dangle once the vector grows and moves the strings.
    VariableDesc desc;
};

// Starts out as failed: status turns true only at the end of glslopt_optimize, once the output is
// complete.
struct Shader
{
    bool status = false;
    bool isVertex = true;
    std::string output;
    std::string log;
    std::vector<Variable> inputs;
    std::vector<Variable> uniforms;
    std::vector<Variable> textures;
    // Varyings between the stages declared, and those of them the source asks to be flat.
    std::vector<std::string> varyings;
    std::vector<std::string> flats;
    int uniformTotalSize = 0;
};

namespace
{

constexpr const char* kVersionLine = "#version 100\n";

void initializeGlslangOnce()
{
    // Several threads may get here through glslopt_initialize; call_once runs the start-up once
    // and makes the others wait until it has finished.
    static std::once_flag once;
    std::call_once(once, [] { glslang::InitializeProcess(); });
}

Precision toPrecision(glslang::TPrecisionQualifier precision)
{
    switch (precision)
    {
    case glslang::EpqHigh:
        return Precision::HIGH;
    case glslang::EpqMedium:
        return Precision::MEDIUM;
    case glslang::EpqLow:
        return Precision::LOW;
    default:
        return Precision::NONE;
    }
}

// Gives the element type, so a mat3 or an array of floats is FLOAT. Samplers other than 2D and
// cube become OTHER, which reflect refuses as a uniform.
BasicType toBasicType(const glslang::TType& type)
{
    switch (type.getBasicType())
    {
    case glslang::EbtFloat:
        return BasicType::FLOAT;
    case glslang::EbtInt:
        return BasicType::INT;
    case glslang::EbtBool:
        return BasicType::BOOL;
    case glslang::EbtSampler:
        if (type.getSampler().dim == glslang::EsdCube)
            return BasicType::TEXTURE_CUBE;
        if (type.getSampler().dim == glslang::Esd2D)
            return BasicType::TEXTURE_2D;
        return BasicType::OTHER;
    default:
        return BasicType::OTHER;
    }
}

const char* typeName(BasicType type)
{
    switch (type)
    {
    case BasicType::FLOAT:
        return "float";
    case BasicType::INT:
        return "int";
    case BasicType::BOOL:
        return "bool";
    case BasicType::TEXTURE_2D:
        return "2d";
    case BasicType::TEXTURE_CUBE:
        return "cube";
    case BasicType::OTHER:
        break;
    }
    return "other";
}

// Rounds up to a multiple by integer division: alignUp(12, 16) is 27 / 16 * 16 = 16, and a value
// already on a multiple stays as it is. The alignment must be at least 1.
int alignUp(int value, int alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Size and alignment of one element in the uniform block.
struct Packing
{
    int size;
    int alignment;
};

Packing packingOf(BasicType type, int vectorSize, int matrixSize)
{
    if (type == BasicType::BOOL)
    {
        const int size = vectorSize == 1 ? 1 : vectorSize == 2 ? 2 : 4;
        return {size, size};
    }
    // A three-component column is padded to 16 bytes, so a mat3 gives {48, 16} and a mat2 {16, 8}.
    // The alignment is that of one column, not of the whole matrix.
    const int column = vectorSize == 1 ? 4 : vectorSize == 2 ? 8 : 16;
    return {column * matrixSize, column};
}

// The global variables of one parsed stage, in declaration order.
std::vector<const glslang::TIntermSymbol*> globalDeclarations(const glslang::TIntermediate& intermediate)
{
    // Stays empty when the tree has no root aggregate or the stage has no globals. The pointers
    // belong to the syntax tree, so they may be used only while the parser object lives.
    std::vector<const glslang::TIntermSymbol*> symbols;
    ::TIntermNode* root = intermediate.getTreeRoot();
    glslang::TIntermAggregate* rootAggregate = root != nullptr ? root->getAsAggregate() : nullptr;
    if (rootAggregate == nullptr)
        return symbols;
    for (::TIntermNode* child : rootAggregate->getSequence())
    {
        glslang::TIntermAggregate* aggregate = child->getAsAggregate();
        // The root's other children, such as function bodies, are passed over.
        if (aggregate == nullptr || aggregate->getOp() != glslang::EOpLinkerObjects)
            continue;
        for (::TIntermNode* object : aggregate->getSequence())
        {
            if (const glslang::TIntermSymbol* symbol = object->getAsSymbolNode())
                symbols.push_back(symbol);
        }
    }
    return symbols;
}

// Fills the three lists; false (with the reason in `error`) for a uniform the block cannot hold.
bool reflect(Shader& shader, const glslang::TIntermediate& intermediate, std::string& error)
{
    int nextInput = 0;
    int nextTexture = 0;
    int offset = 0;
    int blockAlignment = 1;
    for (const glslang::TIntermSymbol* symbol : globalDeclarations(intermediate))
    {
        const std::string name(symbol->getName().c_str());
        // GLSL reserves the gl_ prefix for built-ins, so no variable of the shader's own is lost
        // here.
        if (name.compare(0, 3, "gl_") == 0)
            continue;
        const glslang::TType& t = symbol->getType();
        const glslang::TStorageQualifier storage = t.getQualifier().storage;

        VariableDesc desc;
        desc.type = toBasicType(t);
        desc.precision = toPrecision(t.getQualifier().precision);
        desc.matrixSize = t.isMatrix() ? t.getMatrixCols() : 1;
        desc.vectorSize = t.isMatrix() ? t.getMatrixRows() : std::max(t.getVectorSize(), 1);
        desc.arraySize = t.isArray() ? t.getCumulativeArraySize() : 0;
        // A variable that is not an array has arraySize 0 but still takes the room of one element.
        const int elements = std::max(desc.arraySize, 1);

        // A vertex stage's inputs are attributes, so only its outputs count as varyings. A
        // fragment stage's inputs are varyings and enter the input list below as well.
        if (storage == glslang::EvqVaryingOut || (storage == glslang::EvqVaryingIn && !shader.isVertex))
            shader.varyings.push_back(name);
        if (storage == glslang::EvqVaryingIn)
        {
            desc.location = nextInput;
            // A mat4 followed by a vec4 gets locations 0 and 4.
            nextInput += desc.matrixSize * elements;
            shader.inputs.push_back({name, desc});
        }
        else if (storage == glslang::EvqUniform)
        {
            if (desc.type == BasicType::TEXTURE_2D || desc.type == BasicType::TEXTURE_CUBE)
            {
                desc.location = nextTexture;
                // Each array element takes a binding of its own: sampler2D a, samplerCube b[2] and
                // sampler2D c get 0, 1 and 3.
                nextTexture += elements;
                shader.textures.push_back({name, desc});
                continue;
            }
            if (desc.type == BasicType::OTHER || t.isStruct())
            {
                // The message is collected and the loop goes on, so one run names every offending
                // uniform.
                error += "uniform '" + name + "' has a type the uniform block does not hold\n";
                continue;
            }
            const Packing packing = packingOf(desc.type, desc.vectorSize, desc.matrixSize);
            // For float, vec2, vec4 and bool the offsets are 0, 8, 16 and 32: the float ends at 4,
            // which the vec2 rounds up to 8, and the bool ends the block at 33.
            offset = alignUp(offset, packing.alignment);
            desc.location = offset;
            offset += alignUp(packing.size, packing.alignment) * elements;
            blockAlignment = std::max(blockAlignment, packing.alignment);
            shader.uniforms.push_back({name, desc});
        }
    }
    // Rounding to the widest alignment turns the 33 bytes of that example into 48; a stage without
    // block uniforms gets 0.
    shader.uniformTotalSize = alignUp(offset, blockAlignment);
    // The caller has to pass in an empty error, since its text alone decides the result.
    return error.empty();
}

// The varyings named by the source's "#pragma flat <name>" lines that the stage declares, in the order
// of the lines, each once.
std::vector<std::string> flatVaryings(std::string_view source, const std::vector<std::string>& declared)
{
    std::vector<std::string> flats;
    // A last line without a newline ends at source.size(), so start becomes one more than the size
    // and the loop stops.
    for (std::size_t start = 0; start < source.size();)
    {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos)
            end = source.size();
        std::string_view line = source.substr(start, end - start);
        start = end + 1;
        // Each call cuts the next blank-separated word off the front of line, and gives an empty
        // view once none is left. "\r" counts as a blank, so sources with CRLF line ends match
        // too.
        const auto word = [&line]
        {
            const std::size_t first = line.find_first_not_of(" \t\r");
            if (first == std::string_view::npos)
                return std::string_view();
            const std::size_t last = line.find_first_of(" \t\r", first);
            const std::string_view found = line.substr(first, last - first);
            line = last == std::string_view::npos ? std::string_view() : line.substr(last);
            return found;
        };
        if (word() != "#pragma" || word() != "flat")
            continue;
        const std::string name(word());
        if (!word().empty() || std::find(declared.begin(), declared.end(), name) == declared.end() ||
            std::find(flats.begin(), flats.end(), name) != flats.end())
            continue;
        flats.push_back(name);
    }
    return flats;
}

// Needs a shader that reflect and flatVaryings have already filled. The line with the total size
// is written even when there are no uniforms, with 0.
std::string prelude(const Shader& shader, ShaderType type)
{
    std::string text = kVersionLine;
    text += type == ShaderType::VERTEX ? "#pragma metal entry vertex " : "#pragma metal entry fragment ";
    text += type == ShaderType::VERTEX ? kVertexEntry : kFragmentEntry;
    text += '\n';
    for (const auto& [name, input] : shader.inputs)
        text += "#pragma metal input " + name + ' ' + std::to_string(input.location) + '\n';
    for (const auto& [name, uniform] : shader.uniforms)
    {
        text += "#pragma metal uniform " + name + ' ' + typeName(uniform.type) + ' ' +
                std::to_string(uniform.vectorSize) + ' ' + std::to_string(uniform.matrixSize) + ' ' +
                std::to_string(uniform.arraySize) + ' ' + std::to_string(uniform.location) + '\n';
    }
    for (const auto& [name, texture] : shader.textures)
    {
        text += "#pragma metal texture " + name + ' ' + typeName(texture.type) + ' ' +
                std::to_string(texture.arraySize) + ' ' + std::to_string(texture.location) + '\n';
    }
    for (const std::string& name : shader.flats)
        text += "#pragma metal flat " + name + '\n';
    text += "#pragma metal uniforms " + std::to_string(shader.uniformTotalSize) + '\n';
    // Restarts the line count, so a compiler's messages about the output refer to lines of the
    // caller's source.
    text += "#line 1\n";
    return text;
}

} // namespace

const char* glslopt_translator_identity()
{
    return VELMORA_TRANSLATOR_IDENTITY;
}

Context* glslopt_initialize(Target target)
{
    if (target != Target::METAL)
        return nullptr;
    initializeGlslangOnce();
    return new Context{target};
}

// Shaders keep no reference to the context and may outlive it. Null is accepted, since delete
// ignores it.
void glslopt_cleanup(Context* context)
{
    delete context;
}

Shader* glslopt_optimize(Context* context, ShaderType type, const char* source, unsigned int options)
{
    (void)options;
    if (context == nullptr || source == nullptr)
        return nullptr;
    auto* shader = new Shader();
    shader->isVertex = type == ShaderType::VERTEX;

    const std::string text = std::string(kVersionLine) + "#line 1\n" + source;
    const char* strings[] = {text.c_str()};
    glslang::TShader parsed(type == ShaderType::VERTEX ? EShLangVertex : EShLangFragment);
    parsed.setStrings(strings, 1);
    const bool ok = parsed.parse(GetDefaultResources(), 100, EEsProfile, false, false, EShMsgDefault);
    // Copied before the result is tested, so warnings from a successful parse are kept as well.
    shader->log = parsed.getInfoLog();
    if (!ok || parsed.getIntermediate() == nullptr)
        return shader;

    std::string error;
    if (!reflect(*shader, *parsed.getIntermediate(), error))
    {
        shader->log += error;
        // Reflection may have filled part of the lists before it met the refused uniform; they are
        // emptied so that a failed shader reports no variables.
        shader->inputs.clear();
        shader->uniforms.clear();
        shader->textures.clear();
        return shader;
    }
    shader->flats = flatVaryings(source, shader->varyings);
    shader->output = prelude(*shader, type) + source;
    // Set last, because glslopt_get_output hands out the text only under this flag.
    shader->status = true;
    return shader;
}

void glslopt_shader_delete(Shader* shader)
{
    delete shader;
}

bool glslopt_get_status(const Shader* shader)
{
    return shader != nullptr && shader->status;
}

const char* glslopt_get_output(const Shader* shader)
{
    return shader != nullptr && shader->status ? shader->output.c_str() : nullptr;
}

// Unlike the output, the log is never null: a null shader gives the empty string.
const char* glslopt_get_log(const Shader* shader)
{
    return shader != nullptr ? shader->log.c_str() : "";
}

namespace
{
VariableDesc descAt(const std::vector<Variable>& list, int index)
{
    // An index out of range gives a default descriptor, with an empty name and location -1. The
    // negative test comes first, since the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return {};
    const Variable& variable = list[static_cast<std::size_t>(index)];
    VariableDesc desc = variable.desc;
    // Points into the shader's own string, which stays in place because the lists no longer change
    // once glslopt_optimize has returned.
    desc.name = variable.name.c_str();
    return desc;
}
} // namespace

// A null shader counts as 0, so a loop up to the count needs no null check of its own.
int glslopt_shader_get_input_count(const Shader* shader)
{
    return shader != nullptr ? static_cast<int>(shader->inputs.size()) : 0;
}

VariableDesc glslopt_shader_get_input_desc(const Shader* shader, int index)
{
    return shader != nullptr ? descAt(shader->inputs, index) : VariableDesc{};
}

int glslopt_shader_get_uniform_count(const Shader* shader)
{
    return shader != nullptr ? static_cast<int>(shader->uniforms.size()) : 0;
}

int glslopt_shader_get_uniform_total_size(const Shader* shader)
{
    return shader != nullptr ? shader->uniformTotalSize : 0;
}

VariableDesc glslopt_shader_get_uniform_desc(const Shader* shader, int index)
{
    return shader != nullptr ? descAt(shader->uniforms, index) : VariableDesc{};
}

int glslopt_shader_get_texture_count(const Shader* shader)
{
    return shader != nullptr ? static_cast<int>(shader->textures.size()) : 0;
}

VariableDesc glslopt_shader_get_texture_desc(const Shader* shader, int index)
{
    return shader != nullptr ? descAt(shader->textures, index) : VariableDesc{};
}

} // namespace platform::glsl_optimizer
