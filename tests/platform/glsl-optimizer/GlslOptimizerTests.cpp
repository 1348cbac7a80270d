#include "platform/glsl-optimizer/GlslOptimizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::glsl_optimizer
{
namespace
{

struct ContextDeleter
{
    void operator()(Context* context) const { glslopt_cleanup(context); }
};
struct ShaderDeleter
{
    void operator()(Shader* shader) const { glslopt_shader_delete(shader); }
};
using ShaderPtr = std::unique_ptr<Shader, ShaderDeleter>;

class GlslOptimizerTest : public ::testing::Test
{
protected:
    ShaderPtr translate(ShaderType type, const char* source)
    {
        return ShaderPtr(glslopt_optimize(_context.get(), type, source, 0));
    }

    std::unique_ptr<Context, ContextDeleter> _context{glslopt_initialize(Target::METAL)};
};

TEST_F(GlslOptimizerTest, InputsTakeLocationsInDeclarationOrder)
{
    ShaderPtr shader = translate(ShaderType::VERTEX, R"(
attribute vec4 a_position;
attribute mat3 a_rotation;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
void main() { gl_Position = u_MVPMatrix * a_position + vec4(a_rotation * vec3(a_texCoord, 1.0), 0.0); }
)");
    ASSERT_TRUE(glslopt_get_status(shader.get())) << glslopt_get_log(shader.get());
    ASSERT_EQ(glslopt_shader_get_input_count(shader.get()), 3);
    const VariableDesc rotation = glslopt_shader_get_input_desc(shader.get(), 1);
    EXPECT_STREQ(rotation.name, "a_rotation");
    EXPECT_EQ(rotation.location, 1);
    EXPECT_EQ(rotation.matrixSize, 3);
    // A mat3 input takes three locations.
    EXPECT_EQ(glslopt_shader_get_input_desc(shader.get(), 2).location, 4);
    EXPECT_EQ(glslopt_shader_get_uniform_total_size(shader.get()), 64);

    const std::string output = glslopt_get_output(shader.get());
    EXPECT_EQ(output.rfind("#version 100\n#pragma metal entry vertex xlatMtlMain1\n", 0), 0u);
    EXPECT_NE(output.find("#pragma metal input a_texCoord 4\n"), std::string::npos);
    EXPECT_NE(output.find("#pragma metal uniform u_MVPMatrix float 4 4 0 0\n"), std::string::npos);
    EXPECT_NE(output.find("#pragma metal uniforms 64\n#line 1\n"), std::string::npos);
    EXPECT_NE(output.find("attribute vec4 a_position;"), std::string::npos);
}

TEST_F(GlslOptimizerTest, FlatPragmasOfDeclaredVaryingsBecomeFlatLines)
{
    const char* vertex = R"(
attribute float a_slot;
varying float v_slot;
#pragma flat v_slot
#pragma flat v_slot
#pragma flat v_undeclared
#pragma flat a_slot
void main() { v_slot = a_slot; gl_Position = vec4(0.0); }
)";
    const char* fragment = R"(
precision mediump float;
varying float v_slot;
#pragma flat v_slot
void main() { gl_FragColor = vec4(v_slot); }
)";
    for (const auto& [type, source] :
         {std::pair{ShaderType::VERTEX, vertex}, std::pair{ShaderType::FRAGMENT, fragment}})
    {
        ShaderPtr shader = translate(type, source);
        ASSERT_TRUE(glslopt_get_status(shader.get())) << glslopt_get_log(shader.get());
        const std::string output = glslopt_get_output(shader.get());
        const std::string prelude = output.substr(0, output.find("#line 1\n"));
        EXPECT_NE(prelude.find("#pragma metal flat v_slot\n"), std::string::npos) << prelude;
        // Once, and nothing for names that are no varyings of the stage.
        EXPECT_EQ(prelude.find("#pragma metal flat v_slot\n"), prelude.rfind("#pragma metal flat"));
    }
}

TEST_F(GlslOptimizerTest, UniformsPackLikeMetal)
{
    ShaderPtr shader = translate(ShaderType::FRAGMENT, R"(
#define METAL
precision mediump float;
uniform float u_f;
uniform vec2 u_v2;
uniform vec3 u_v3;
uniform int u_i;
uniform bool u_b;
uniform bvec2 u_b2;
uniform mat2 u_m2;
uniform vec2 u_pairs[3];
uniform mat4 u_m4;
uniform samplerCube u_Env;
uniform sampler2D u_tex0;
void main()
{
    gl_FragColor = vec4(u_f, u_v2.x, u_v3.x, float(u_i)) + textureCube(u_Env, u_v3) + texture2D(u_tex0,
        u_pairs[2])
                 + u_m4[0] + vec4(u_m2[0], 0.0, 0.0) + (u_b || u_b2.y ? vec4(1.0) : vec4(0.0));
}
)");
    ASSERT_TRUE(glslopt_get_status(shader.get())) << glslopt_get_log(shader.get());
    struct Expected
    {
        const char* name;
        BasicType type;
        int vectorSize;
        int matrixSize;
        int arraySize;
        int offset;
    };
    // float 0, vec2 8, vec3 16, int 32, bool 36, bvec2 38, mat2 40 (two 8-byte columns), vec2[3] 56
    // (stride 8), mat4 80; the block runs to 144.
    const Expected expected[] = {
        {"u_f", BasicType::FLOAT, 1, 1, 0, 0},   {"u_v2", BasicType::FLOAT, 2, 1, 0, 8},
        {"u_v3", BasicType::FLOAT, 3, 1, 0, 16}, {"u_i", BasicType::INT, 1, 1, 0, 32},
        {"u_b", BasicType::BOOL, 1, 1, 0, 36},   {"u_b2", BasicType::BOOL, 2, 1, 0, 38},
        {"u_m2", BasicType::FLOAT, 2, 2, 0, 40}, {"u_pairs", BasicType::FLOAT, 2, 1, 3, 56},
        {"u_m4", BasicType::FLOAT, 4, 4, 0, 80},
    };
    ASSERT_EQ(glslopt_shader_get_uniform_count(shader.get()), static_cast<int>(std::size(expected)));
    for (int i = 0; i < glslopt_shader_get_uniform_count(shader.get()); ++i)
    {
        const VariableDesc uniform = glslopt_shader_get_uniform_desc(shader.get(), i);
        const Expected& e = expected[i];
        EXPECT_STREQ(uniform.name, e.name);
        EXPECT_EQ(uniform.type, e.type) << e.name;
        EXPECT_EQ(uniform.vectorSize, e.vectorSize) << e.name;
        EXPECT_EQ(uniform.matrixSize, e.matrixSize) << e.name;
        EXPECT_EQ(uniform.arraySize, e.arraySize) << e.name;
        EXPECT_EQ(uniform.location, e.offset) << e.name;
    }
    EXPECT_EQ(glslopt_shader_get_uniform_total_size(shader.get()), 144);
    ASSERT_EQ(glslopt_shader_get_texture_count(shader.get()), 2);
    const VariableDesc cube = glslopt_shader_get_texture_desc(shader.get(), 0);
    EXPECT_EQ(cube.type, BasicType::TEXTURE_CUBE);
    EXPECT_EQ(cube.location, 0);
    EXPECT_EQ(glslopt_shader_get_texture_desc(shader.get(), 1).location, 1);
    const std::string output = glslopt_get_output(shader.get());
    EXPECT_EQ(output.rfind("#version 100\n#pragma metal entry fragment xlatMtlMain2\n", 0), 0u);
    EXPECT_NE(output.find("#pragma metal texture u_tex0 2d 0 1\n"), std::string::npos);
    EXPECT_NE(output.find("\n#define METAL\n"), std::string::npos);
}

TEST_F(GlslOptimizerTest, FailuresHaveALogAndNoOutput)
{
    ShaderPtr broken = translate(ShaderType::VERTEX, "void main() { gl_Position = missing; }");
    ASSERT_TRUE(broken);
    EXPECT_FALSE(glslopt_get_status(broken.get()));
    EXPECT_EQ(glslopt_get_output(broken.get()), nullptr);
    EXPECT_NE(std::string(glslopt_get_log(broken.get())).find("missing"), std::string::npos);
    EXPECT_EQ(glslopt_shader_get_uniform_count(broken.get()), 0);

    ShaderPtr structured = translate(ShaderType::VERTEX, R"(
struct Light { vec4 color; };
uniform Light u_light;
void main() { gl_Position = u_light.color; }
)");
    EXPECT_EQ(glslopt_get_output(structured.get()), nullptr);
    EXPECT_NE(std::string(glslopt_get_log(structured.get())).find("u_light"), std::string::npos);

    EXPECT_EQ(translate(ShaderType::VERTEX, nullptr), nullptr);
    EXPECT_EQ(glslopt_optimize(nullptr, ShaderType::VERTEX, "void main() {}", 0), nullptr);
    EXPECT_EQ(glslopt_initialize(static_cast<Target>(0)), nullptr);
    EXPECT_STREQ(glslopt_shader_get_input_desc(broken.get(), 5).name, "");
}

} // namespace
} // namespace platform::glsl_optimizer
