#pragma once

// Run-time shader translation with reflection.
//
// The input is a GLSL ES 1.00 stage (vertex or fragment). The output is the same source behind a short
// prelude that OpenGL's compatibility profile compiles as it stands: a version line, one line naming the
// stage's entry function, and one line per reflected input, uniform and texture giving the binding the
// graphics layer must use. The prelude lines are pragmas, which a GLSL compiler ignores:
//
//   #version 100
//   #pragma metal entry <vertex|fragment> <entry name>
//   #pragma metal input <name> <location>
//   #pragma metal uniform <name> <basic type> <vector size> <matrix columns> <array size> <offset>
//   #pragma metal texture <name> <2d|cube> <array size> <binding>
//   #pragma metal flat <name>
//   #pragma metal uniforms <total size>
//   #line 1
//
// GLSL ES 1.00 interpolates every varying; a source line "#pragma flat <name>" (which its compilers
// ignore) asks for a varying the stage declares to be flat, as Metal's [[flat]] says, and gives it a flat
// line. Both stages of a program name it.
//
// Reflection assigns, in declaration order: input locations (a matrix input takes one location per
// column), uniform byte offsets in one block with Metal's packing (scalar 4, vec2 8, vec3 and vec4 16,
// matN N columns of the column vector's size, bool 1, bvec2 2, bvec3 and bvec4 4; arrays at the element
// stride; the block rounded up to its widest alignment) and texture bindings (0, 1, … per stage).
//
// Handles are owned by the caller: a context is freed with glslopt_cleanup, a shader with
// glslopt_shader_delete. Any thread; one context is used by one thread at a time.

namespace platform::glsl_optimizer
{

struct Context;
struct Shader;

enum class Target : int
{
    METAL = 3, // the only target: GLSL for the OpenGL-backed graphics layer, with Metal-style reflection
};

enum class ShaderType : int
{
    VERTEX = 0,
    FRAGMENT = 1,
};

// Basic types of reflected variables: 0 to 2 for uniforms in the block, the texture kinds for samplers.
enum class BasicType : int
{
    FLOAT = 0,
    INT = 1,
    BOOL = 2,
    TEXTURE_2D = 3,
    TEXTURE_CUBE = 4,
    OTHER = 5,
};

enum class Precision : int
{
    HIGH = 0,
    MEDIUM = 1,
    LOW = 2,
    NONE = 3,
};

// One reflected variable. Strings live as long as the shader.
struct VariableDesc
{
    const char* name = "";
    BasicType type = BasicType::OTHER;
    Precision precision = Precision::NONE;
    int vectorSize = 1; // components of a vector; rows of a matrix
    int matrixSize = 1; // columns of a matrix, 1 otherwise
    int arraySize = 0;  // 0 when not an array
    int location = -1;  // input location, uniform byte offset or texture binding
};

// The names of the entry functions that the output declares.
inline constexpr const char* kVertexEntry = "xlatMtlMain1";
inline constexpr const char* kFragmentEntry = "xlatMtlMain2";

// Names this build of the translator: a stage's output follows from its type, its source and this alone.
const char* glslopt_translator_identity();

// Null for a target other than METAL.
Context* glslopt_initialize(Target target);
void glslopt_cleanup(Context* context);

// Parses and reflects one stage. Null only when the context or the source is null; a source that does not
// compile gives a shader without output and with the compiler's messages in its log.
Shader* glslopt_optimize(Context* context, ShaderType type, const char* source, unsigned int options);
void glslopt_shader_delete(Shader* shader);

bool glslopt_get_status(const Shader* shader);
// The translated text; null when translation failed.
const char* glslopt_get_output(const Shader* shader);
const char* glslopt_get_log(const Shader* shader);

int glslopt_shader_get_input_count(const Shader* shader);
VariableDesc glslopt_shader_get_input_desc(const Shader* shader, int index);
int glslopt_shader_get_uniform_count(const Shader* shader);
int glslopt_shader_get_uniform_total_size(const Shader* shader);
VariableDesc glslopt_shader_get_uniform_desc(const Shader* shader, int index);
int glslopt_shader_get_texture_count(const Shader* shader);
VariableDesc glslopt_shader_get_texture_desc(const Shader* shader, int index);

} // namespace platform::glsl_optimizer
