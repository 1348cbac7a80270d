/*
 * Follows shader text through the backend against a recording device: ShaderCache turns a text
 * into a module, ProgramManager joins two texts into a Program, and the program's reflection tells
 * ProgramState where each uniform and texture goes. The fixture sets the device up before each
 * test and releases it afterwards, since modules, programs and textures are made through it. Most
 * expected numbers come from kPackedFragment, whose byte offsets serve both the reflection test
 * and the uniform writing tests. Later tests cover versions, batch ids, cloning and the registry
 * that swaps in other programs.
 */
#include "engine/renderer/backend/BuiltinShaders.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramManager.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramStateRegistry.h"
#include "engine/renderer/backend/ShaderModule.h"
#include "engine/renderer/backend/VertexLayout.h"

#include "engine/base/Log.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <xxhash.h>

namespace kiln::backend
{
namespace
{

using platform::metal::RecordKind;

// Tests that need modules, programs or textures use this fixture; VertexLayout is plain data and
// is tested without it.
class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { test::useRecordingDevice(); }
    void TearDown() override { test::releaseDevice(); }

    // A program of our own (owned here) over two texts.
    RefPtr<Program> make(const char* vertex, const char* fragment)
    {
        // adopt takes over the reference that createProgram returns. The empty callback sets up no
        // vertex layout, so a test that needs one must fill it itself.
        return RefPtr<Program>::adopt(
            ProgramManager::getInstance()->createProgram(vertex, fragment, [](Program*) {}));
    }
};

constexpr const char* kPlainVertex = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
void main() { gl_Position = u_MVPMatrix * a_position; }
)";

// Offsets with Metal packing: float 0, vec3 16, mat3 32 (three 16-byte columns), vec3[2] 80, bvec3 112,
// vec4[4] 128, float 192; block 208 (rounded to 16).
constexpr const char* kPackedFragment = R"(
precision mediump float;
uniform float u_a;
uniform vec3 u_v;
uniform mat3 u_m;
uniform vec3 u_array[2];
uniform bvec3 u_flags;
uniform vec4 u_colors[4];
uniform float u_last;
uniform sampler2D u_tex0;
void main()
{
    vec3 c = u_m * u_v + u_array[0] + u_array[1];
    gl_FragColor = vec4(c * u_a * u_last, 1.0) + u_colors[3] + texture2D(u_tex0, vec2(0.0)) + (u_flags.x ?
        vec4(1.0) : vec4(0.0));
}
)";

// ---- Vertex layout and the shader-module cache --------------------------------------------------------

TEST(VertexLayout, AttributesByName)
{
    VertexLayout layout;
    // Location -1 stands for an attribute the program does not have; such a call is dropped and
    // adds no entry.
    layout.setAttribute("a_color", -1, VertexFormat::UBYTE4, 12, true);
    EXPECT_TRUE(layout.getAttributes().empty());
    layout.setAttribute("a_position", 0, VertexFormat::FLOAT3, 0, false);
    // A second call with the same name replaces the whole entry, so one attribute remains and it
    // holds the later values.
    layout.setAttribute("a_position", 2, VertexFormat::FLOAT2, 8, true);
    ASSERT_EQ(layout.getAttributes().size(), 1u);
    const VertexLayout::Attribute& position = layout.getAttributes().at("a_position");
    EXPECT_EQ(position.location, 2u);
    EXPECT_EQ(position.format, VertexFormat::FLOAT2);
    EXPECT_EQ(position.offset, 8u);
    EXPECT_TRUE(position.normalized);
    // One attribute is not enough to make the layout valid while no stride has been set.
    EXPECT_FALSE(layout.isValid());
    layout.setStride(24);
    const VertexLayout copy = layout;
    EXPECT_EQ(copy.getStride(), 24u);
    EXPECT_EQ(copy.getAttributes().size(), 1u);
}

TEST_F(ProgramTest, TheCacheTranslatesEachTextOnce)
{
    // Only the difference counts, so libraries recorded before this point do not disturb the test.
    const std::size_t before = test::recording().count(RecordKind::NEW_LIBRARY);
    ShaderModule* first = ShaderCache::newVertexShaderModule(kPlainVertex);
    ShaderModule* second = ShaderCache::newVertexShaderModule(kPlainVertex);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->getShaderStage(), ShaderStage::VERTEX);
    // The hash is taken from the shader text itself, so equal texts lead to the same module.
    EXPECT_EQ(first->getHashValue(), std::hash<std::string>{}(kPlainVertex));
    EXPECT_EQ(test::recording().count(RecordKind::NEW_LIBRARY), before + 1);
}

// ---- Programs and their reflection --------------------------------------------------------------------

TEST_F(ProgramTest, ReflectionFollowsDeclarationOrderWithMetalPacking)
{
    RefPtr<Program> program = make(kPlainVertex, kPackedFragment);
    ASSERT_TRUE(program);
    EXPECT_EQ(program->getProgramType(), ProgramType::UNREGISTERED);
    // The vertex text has a single mat4, 16 floats of 4 bytes.
    EXPECT_EQ(program->getUniformBufferSize(ShaderStage::VERTEX), 64u);
    EXPECT_EQ(program->getUniformBufferSize(ShaderStage::FRAGMENT), 208u);
    // Each stage has a buffer of its own, so the combined stage has no size to report.
    EXPECT_EQ(program->getUniformBufferSize(ShaderStage::VERTEX_AND_FRAGMENT), 0u);

    struct Expected
    {
        const char* name;
        int location;
        int count;
        std::uint32_t size;
        bool matrix;
        bool convert;
    };
    // size is the room up to the next uniform, not the bytes of the value: u_a is a 4-byte float
    // but reports 16, because u_v starts at 16, and u_last runs from 192 to the end of the block
    // at 208. convert marks the three-component types, whose tightly packed input has to be spread
    // over 16-byte steps.
    const Expected expected[] = {
        {"u_a", 0, 1, 16, false, false},      {"u_v", 16, 1, 16, false, true},
        {"u_m", 32, 1, 48, true, true},       {"u_array", 80, 2, 32, false, true},
        {"u_flags", 112, 1, 16, false, true}, {"u_colors", 128, 4, 64, false, false},
        {"u_last", 192, 1, 16, false, false},
    };
    const auto& infos = program->getAllActiveUniformInfo(ShaderStage::FRAGMENT);
    for (const Expected& e : expected)
    {
        ASSERT_TRUE(infos.count(e.name)) << e.name;
        const UniformInfo& info = infos.at(e.name);
        EXPECT_EQ(info.location, e.location) << e.name;
        EXPECT_EQ(info.bufferOffset, static_cast<std::uint32_t>(e.location)) << e.name;
        EXPECT_EQ(info.count, e.count) << e.name;
        EXPECT_EQ(info.size, e.size) << e.name;
        EXPECT_EQ(info.isMatrix, e.matrix) << e.name;
        EXPECT_EQ(info.needConvert, e.convert) << e.name;
        // For uniforms in the block the location is the byte offset, so a lookup by location must
        // find the same record as the lookup by name.
        EXPECT_EQ(program->getActiveUniformInfo(ShaderStage::FRAGMENT, e.location).location, e.location);
    }
    // Textures are named with their binding, outside the uniform block.
    EXPECT_EQ(infos.at("u_tex0").location, 0);
    // One past the highest location, that of u_last at 192.
    EXPECT_EQ(program->getMaxFragmentLocation(), 193);

    // location[0] belongs to the vertex stage and location[1] to the fragment stage; -1 means the
    // stage lacks the uniform.
    const UniformLocation fragmentOnly = program->getUniformLocation("u_last");
    EXPECT_EQ(fragmentOnly.shaderStage, ShaderStage::FRAGMENT);
    EXPECT_EQ(fragmentOnly.location[0], -1);
    EXPECT_EQ(fragmentOnly.location[1], 192);
    EXPECT_EQ(program->getUniformLocation(Uniform::MVP_MATRIX).shaderStage, ShaderStage::VERTEX);
    EXPECT_EQ(program->getUniformLocation(Uniform::TEXTURE1).location[1], -1);
    const UniformLocation absent = program->getUniformLocation("u_nothing");
    // An unknown name still reports a stage, so only isValid tells that nothing was found.
    EXPECT_EQ(absent.shaderStage, ShaderStage::FRAGMENT);
    EXPECT_FALSE(absent.isValid());
    // A location without a record answers a zeroed one.
    EXPECT_EQ(program->getActiveUniformInfo(ShaderStage::FRAGMENT, 4).size, 0u);
}

TEST_F(ProgramTest, ATextTheTranslatorRefusesIsLogged)
{
    // The capture has to exist before the program is made, because the message is logged during
    // creation.
    ScopedLogCapture log;
    RefPtr<Program> program = make(kPlainVertex, "void main() { gl_FragColor = undefined_thing; }");
    EXPECT_TRUE(log.contains("Can not get metal shader:"));
    // The program still answers; its pipelines are refused later.
    ASSERT_TRUE(program);
    // With no translated fragment shader there is nothing to reflect, so the size falls back to 0.
    EXPECT_EQ(program->getUniformBufferSize(ShaderStage::FRAGMENT), 0u);
}

TEST_F(ProgramTest, EveryBuiltinProgramBuildsWithItsLayout)
{
    ProgramManager* manager = ProgramManager::getInstance();
    for (std::uint32_t type = 0; type < ProgramType::BUILTIN_COUNT; ++type)
    {
        Program* program = manager->getBuiltinProgram(type);
        ASSERT_NE(program, nullptr) << type;
        EXPECT_EQ(program->getProgramType(), type);
        // The second request returns the same object: a built-in program is made once and then
        // kept by the manager.
        EXPECT_EQ(manager->getBuiltinProgram(type), program);
    }
    // P3-C4B-T2 on the sprite program.
    const VertexLayout& sprite =
        *manager->getBuiltinProgram(ProgramType::POSITION_TEXTURE_COLOR)->getVertexLayout();
    // Three floats, four colour bytes and two floats: 12 + 4 + 8 = 24, which also puts a_color at
    // 12.
    EXPECT_EQ(sprite.getStride(), 24u);
    EXPECT_EQ(sprite.getAttributes().at("a_color").offset, 12u);
    EXPECT_TRUE(sprite.getAttributes().at("a_color").normalized);
    EXPECT_EQ(sprite.getAttributes().at("a_texCoord").format, VertexFormat::FLOAT2);
    // The layout of program 24 names a_color, which its vertex text lacks: it is skipped.
    const VertexLayout& uniformColor =
        *manager->getBuiltinProgram(ProgramType::UNIFORM_COLOR_3D)->getVertexLayout();
    EXPECT_EQ(uniformColor.getAttributes().count("a_color"), 0u);
    EXPECT_EQ(uniformColor.getAttributes().size(), 2u);
    // The sky box asks for its position by name; meshes keep an empty layout.
    EXPECT_EQ(manager->getBuiltinProgram(ProgramType::SKYBOX_3D)->getVertexLayout()->getStride(), 12u);
    EXPECT_EQ(manager->getBuiltinProgram(ProgramType::LIT_TEXTURE_3D)->getVertexLayout()->getStride(), 0u);
    // The palette of 60 joints: 180 vec4.
    const auto& skinned = manager->getBuiltinProgram(ProgramType::SKINNED_TEXTURE_3D)
                              ->getAllActiveUniformInfo(ShaderStage::VERTEX);
    // Three vec4 rows for each joint, 60 × 3 = 180.
    EXPECT_EQ(skinned.at("u_matrixPalette").count, 180);
}

TEST_F(ProgramTest, LitProgramsStartWithTheLightBlock)
{
    ProgramManager* manager = ProgramManager::getInstance();
    // The defines must stand in front of the shader text, since the preprocessor has to know the
    // light counts before the code that uses them.
    const std::string block = "\n#define MAX_DIRECTIONAL_LIGHT_NUM 1 \n\n#define MAX_POINT_LIGHT_NUM 1 \n"
                              "\n#define MAX_SPOT_LIGHT_NUM 1 \n";
    EXPECT_EQ(manager->getLightBlock(), block);
    for (std::uint32_t type :
         {ProgramType::LIT_TEXTURE_3D, ProgramType::LIT_COLOR_3D, ProgramType::SKINNED_LIT_TEXTURE_3D})
    {
        const Program* program = manager->getBuiltinProgram(type);
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // text begins with the block.
        EXPECT_EQ(program->getVertexShader().rfind(block, 0), 0u) << type;
        EXPECT_EQ(program->getFragmentShader().rfind(block, 0), 0u) << type;
    }
    const Program* bumped = manager->getBuiltinProgram(ProgramType::LIT_BUMPED_TEXTURE_3D);
    // The extra define follows the light block directly and comes before the rest of the text.
    EXPECT_EQ(bumped->getFragmentShader().rfind(block + "\n#define USE_NORMAL_MAPPING 1 \n", 0), 0u);
    // The same uniform shows up in the bumped program and is absent from the plain one below, so
    // the define is what switches normal mapping on.
    EXPECT_EQ(bumped->getAllActiveUniformInfo(ShaderStage::FRAGMENT).count("u_normalTex"), 1u);
    EXPECT_EQ(manager->getBuiltinProgram(ProgramType::LIT_TEXTURE_3D)
                  ->getAllActiveUniformInfo(ShaderStage::FRAGMENT)
                  .count("u_normalTex"),
              0u);
}

TEST_F(ProgramTest, FactoriesAndTheCache)
{
    ProgramManager* manager = ProgramManager::getInstance();
    // No factory is registered for 36, and the manager answers null instead of failing.
    EXPECT_EQ(manager->getBuiltinProgram(36), nullptr);
    manager->registerProgramFactory(40, kPlainVertex, shaders::vertexColorFrag, [](Program*) {});
    Program* custom = manager->getBuiltinProgram(40);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->getProgramType(), 40u);
    // Registering the type again does not disturb the program already made for it; the next
    // request still returns the first object.
    manager->registerProgramFactory(40, shaders::positionColorVert, shaders::vertexColorFrag,
                                    [](Program*) {});
    EXPECT_EQ(manager->getBuiltinProgram(40), custom);

    ProgramManager::destroyInstance();
    EXPECT_FALSE(ProgramManager::hasInstance());
    // The new manager starts with the built-in factories only, so the custom type 40 is gone while
    // the sprite program can be made again.
    EXPECT_EQ(ProgramManager::getInstance()->getBuiltinProgram(40), nullptr);
    EXPECT_NE(ProgramManager::getInstance()->getBuiltinProgram(ProgramType::POSITION_TEXTURE_COLOR), nullptr);
}

// ---- Program states -----------------------------------------------------------------------------------

TEST_F(ProgramTest, UniformWritesPadThreeComponentValues)
{
    RefPtr<Program> program = make(kPlainVertex, kPackedFragment);
    auto state = RefPtr<ProgramState>::adopt(new ProgramState(program.get()));
    // Asks for the pointer at each use, so no check relies on an address taken before a write.
    const auto buffer = [&] { return state->getFragmentUniformBuffer().first; };

    const float v[3] = {1, 2, 3};
    // The caller passes 12 packed bytes, while the shader reads a 16-byte vec3; the fourth float
    // is filled with 0.
    state->setUniform(program->getUniformLocation("u_v"), v, sizeof(v));
    const float expectedVector[4] = {1, 2, 3, 0};
    EXPECT_EQ(std::memcmp(buffer() + 16, expectedVector, 16), 0);

    float m[9];
    for (int i = 0; i < 9; ++i)
        m[i] = static_cast<float>(i + 1);
    // Nine packed floats become three columns of four, 36 bytes in and 48 out. A plain copy would
    // put the 4 where the padding of the first column belongs.
    state->setUniform(program->getUniformLocation("u_m"), m, sizeof(m));
    const float expectedMatrix[12] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
    EXPECT_EQ(std::memcmp(buffer() + 32, expectedMatrix, 48), 0);

    // 36 bytes of a vec3[2] convert two elements.
    float sentinel[4] = {9, 9, 9, 9};
    // Byte 112 is the first one after u_array (80 + 32). The marker is written straight into the
    // buffer, past setUniform, so that a third element spilling over would be noticed.
    std::memcpy(const_cast<std::uint8_t*>(buffer()) + 112, sentinel, 16);
    // Three elements for an array of two: the 3s have to be dropped.
    const float array[9] = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    state->setUniform(program->getUniformLocation("u_array"), array, sizeof(array));
    const float expectedArray[8] = {1, 1, 1, 0, 2, 2, 2, 0};
    EXPECT_EQ(std::memcmp(buffer() + 80, expectedArray, 32), 0);
    EXPECT_EQ(std::memcmp(buffer() + 112, sentinel, 16), 0);

    // bool values take one byte each, so three bytes grow to four here and not to sixteen. The
    // zero in the fourth byte also replaces part of the marker left above.
    const bool flags[3] = {true, false, true};
    state->setUniform(program->getUniformLocation("u_flags"), flags, 3);
    const std::uint8_t expectedFlags[4] = {1, 0, 1, 0};
    EXPECT_EQ(std::memcmp(buffer() + 112, expectedFlags, 4), 0);

    // A fragment-only uniform leaves the vertex buffer untouched.
    const auto [vertexBytes, vertexSize] = state->getVertexUniformBuffer();
    // u_MVPMatrix was not set, so its 64 bytes must still be the zeros the state started with.
    EXPECT_EQ(std::vector<std::uint8_t>(vertexBytes, vertexBytes + vertexSize),
              std::vector<std::uint8_t>(64, 0));
}

TEST_F(ProgramTest, UniformWritesStayInsideTheirUniform)
{
    RefPtr<Program> program = make(kPlainVertex, kPackedFragment);
    auto state = RefPtr<ProgramState>::adopt(new ProgramState(program.get()));
    // 400 bytes, more than any single uniform written below can hold.
    const std::vector<float> tooMany(100, 5.0f);
    // u_colors holds 64 bytes; u_last after it stays 0.
    state->setUniform(program->getUniformLocation("u_colors"), tooMany.data(),
                      tooMany.size() * sizeof(float));
    // Starts at -1 so that the 0 checked below can only have come from the buffer.
    float last = -1;
    std::memcpy(&last, state->getFragmentUniformBuffer().first + 192, 4);
    EXPECT_EQ(last, 0.0f);
    // The last uniform runs to the end of the buffer and no further.
    state->setUniform(program->getUniformLocation("u_last"), tooMany.data(), tooMany.size() * sizeof(float));
    // At offset 192 only 16 of the 400 bytes fit; the buffer must not grow to take the rest.
    EXPECT_EQ(state->getFragmentUniformBuffer().second, 208u);

    // A skinning palette fed more joints than the shader holds.
    Program* skinned = ProgramManager::getInstance()->getBuiltinProgram(ProgramType::SKINNED_TEXTURE_3D);
    auto skin = RefPtr<ProgramState>::adopt(new ProgramState(skinned));
    // 100 joints of 12 floats are 4800 bytes, while the shader's 180 vec4 hold 2880. The remaining
    // 1920 must not reach other uniforms.
    const std::vector<float> joints(100 * 12, 1.0f);
    skin->setUniform(skin->getUniformLocation("u_matrixPalette"), joints.data(),
                     joints.size() * sizeof(float));
    float mvp = -1;
    const int mvpOffset = skin->getUniformLocation("u_MVPMatrix").location[0];
    std::memcpy(&mvp, skin->getVertexUniformBuffer().first + mvpOffset, 4);
    EXPECT_EQ(mvp, 0.0f);
}

TEST_F(ProgramTest, TexturesBindToTheBuiltinSamplers)
{
    Program* separate =
        ProgramManager::getInstance()->getBuiltinProgram(ProgramType::POSITION_TEXTURE_COLOR_SEPARATE_ALPHA);
    auto state = RefPtr<ProgramState>::adopt(new ProgramState(separate));
    TextureDescriptor descriptor;
    descriptor.width = 4;
    descriptor.height = 4;
    auto texture = RefPtr<TextureBackend>::adopt(Device::getInstance()->newTexture(descriptor));
    // The return value is the number of slots used, so a texture with one plane gives 1.
    EXPECT_EQ(state->setTexture(texture.get()), 1);
    ASSERT_EQ(state->getFragmentTextureInfos().size(), 1u);
    // Bindings are keyed by the sampler's location in the fragment stage. Each entry keeps
    // parallel lists: the slot, the index of the plane within the texture, and the texture itself.
    const TextureInfo& first =
        state->getFragmentTextureInfos().at(separate->getUniformLocation(Uniform::TEXTURE).location[1]);
    EXPECT_EQ(first.slots, std::vector<int>{0});
    EXPECT_EQ(first.indexes, std::vector<int>{0});
    EXPECT_EQ(first.textures.front().get(), texture.get());

    // Index 1 gives the same texture object a second plane, which setTexture then binds to the
    // second sampler.
    ASSERT_TRUE(texture->updateTextureDescriptor(descriptor, 1));
    EXPECT_EQ(state->setTexture(texture.get()), 2);
    const int alphaLocation = separate->getUniformLocation(Uniform::TEXTURE1).location[1];
    ASSERT_EQ(state->getFragmentTextureInfos().count(alphaLocation), 1u);
    // Both entries refer to one texture; the index is what tells the alpha plane from the colour
    // plane.
    EXPECT_EQ(state->getFragmentTextureInfos().at(alphaLocation).indexes, std::vector<int>{1});
    EXPECT_TRUE(state->getVertexTextureInfos().empty());
}

// Writing what a state already holds leaves its version (and so its batching keys) as they were; any
// other texture, slot or byte is a change, and is what the state then holds.
TEST_F(ProgramTest, OnlyARealChangeChangesTheVersion)
{
    Program* sprite = ProgramManager::getInstance()->getBuiltinProgram(ProgramType::POSITION_TEXTURE_COLOR);
    auto state = RefPtr<ProgramState>::adopt(new ProgramState(sprite));
    TextureDescriptor descriptor;
    descriptor.width = 4;
    descriptor.height = 4;
    auto one = RefPtr<TextureBackend>::adopt(Device::getInstance()->newTexture(descriptor));
    auto other = RefPtr<TextureBackend>::adopt(Device::getInstance()->newTexture(descriptor));
    const UniformLocation textureAt = sprite->getUniformLocation(Uniform::TEXTURE);
    const UniformLocation mvpAt = sprite->getUniformLocation(Uniform::MVP_MATRIX);
    // The locations are used below as a map key and as a byte offset, so a missing uniform has to
    // end the test here.
    ASSERT_GE(textureAt.location[1], 0);
    ASSERT_GE(mvpAt.location[0], 0);
    // This write and the matrix write after it fill the state first, so that the opening two cases
    // really repeat what it holds.
    state->setTextureForLocation(textureAt, 0, one.get());
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    state->setUniform(mvpAt, matrix, sizeof(matrix));

    struct Case
    {
        const char* what;
        std::function<void()> write;
        bool changes;
    };
    // The order matters, because each case starts from what the one before it left. The slot case
    // is a change of slot alone only because the other texture was bound just before it.
    const std::vector<Case> cases = {
        {"the same texture again", [&] { state->setTextureForLocation(textureAt, 0, one.get()); }, false},
        {"the same matrix again", [&] { state->setUniform(mvpAt, matrix, sizeof(matrix)); }, false},
        {"another texture", [&] { state->setTextureForLocation(textureAt, 0, other.get()); }, true},
        {"the same texture in another slot", [&] { state->setTextureForLocation(textureAt, 1, other.get()); },
         true},
        {"a moved matrix",
         [&]
         {
             // The array is captured by reference and altered in place. Element 12 is one float
             // out of sixteen, so a single differing value has to be enough to count as a change.
             matrix[12] = 5;
             state->setUniform(mvpAt, matrix, sizeof(matrix));
         },
         true},
    };
    for (const Case& c : cases)
    {
        // Read anew for each case, so a change made by an earlier one is not counted again.
        const std::uint64_t before = state->getVersion();
        c.write();
        EXPECT_EQ(state->getVersion() != before, c.changes) << c.what;
    }
    const TextureInfo& bound = state->getFragmentTextureInfos().at(textureAt.location[1]);
    // Binding to slot 1 replaced the entry for slot 0. Had it been appended, the location would
    // list two slots and two textures.
    EXPECT_EQ(bound.slots, std::vector<int>{1});
    EXPECT_EQ(bound.textures.size(), 1u);
    EXPECT_EQ(bound.textures.front().get(), other.get());
    float held = 0;
    // Element 12 lies 12 × 4 = 48 bytes into the matrix.
    std::memcpy(&held, state->getVertexUniformBuffer().first + mvpAt.location[0] + 12 * sizeof(float),
                sizeof(held));
    EXPECT_EQ(held, 5.0f);
}

TEST_F(ProgramTest, BatchIdsComeFromTheUniformBytes)
{
    RefPtr<Program> program = make(kPlainVertex, kPackedFragment);
    auto a = RefPtr<ProgramState>::adopt(new ProgramState(program.get()));
    auto b = RefPtr<ProgramState>::adopt(new ProgramState(program.get()));
    // The id stays 0 until updateBatchId is called for the first time.
    EXPECT_EQ(a->getBatchId(), 0u);
    // -1 asks for an id computed from the uniform bytes. Two states with equal buffers get the
    // same one, which is what lets them be batched together.
    EXPECT_EQ(a->updateBatchId(-1), b->updateBatchId(-1));
    const float value = 2;
    a->setUniform(program->getUniformLocation("u_a"), &value, 4);
    EXPECT_EQ(a->getBatchId(), b->getBatchId()); // not recomputed on its own
    EXPECT_NE(a->updateBatchId(-1), b->getBatchId());
    // A value other than -1 is taken over as the id, with no look at the uniforms.
    EXPECT_EQ(a->updateBatchId(77), 77u);

    // Two empty buffers digest no bytes.
    Program* noUniforms = ProgramManager::getInstance()->getBuiltinProgram(ProgramType::DEPTH_CLEAR);
    RefPtr<Program> empty = make("attribute vec4 a_position; void main() { gl_Position = a_position; }",
                                 shaders::vertexColorFrag);
    auto none = RefPtr<ProgramState>::adopt(new ProgramState(empty.get()));
    // With no bytes to digest, the id is the hash of empty input with seed 0, and not the initial
    // 0 of a state that was never updated.
    EXPECT_EQ(none->updateBatchId(-1), XXH32(nullptr, 0, 0));
    EXPECT_NE(noUniforms, nullptr);
}

TEST_F(ProgramTest, CloneAndVertexLayouts)
{
    Program* sprite = ProgramManager::getInstance()->getBuiltinProgram(ProgramType::POSITION_TEXTURE_COLOR);
    auto shared = RefPtr<ProgramState>::adopt(new ProgramState(sprite));
    // Until it sets an attribute or a stride of its own, a state points at the layout of its
    // program, shared with the other states of that program.
    EXPECT_EQ(shared->getVertexLayout(), sprite->getVertexLayout());

    auto own = RefPtr<ProgramState>::adopt(new ProgramState(sprite));
    // The first change gives the state a private layout. That layout starts empty and not as a
    // copy, which is why one attribute is counted below and not the sprite's three. Without the
    // split, the write would alter the layout for the other states too.
    own->setVertexAttrib("a_position", 0, VertexFormat::FLOAT2, 0, false);
    own->setVertexStride(8);
    EXPECT_NE(own->getVertexLayout(), sprite->getVertexLayout());
    EXPECT_EQ(own->getVertexLayout()->getAttributes().size(), 1u);
    own->setCallbackUniform(own->getUniformLocation(Uniform::MVP_MATRIX),
                            [](ProgramState*, const UniformLocation&) {});

    auto copy = RefPtr<ProgramState>::adopt(own->clone());
    EXPECT_EQ(copy->getProgram(), sprite);
    // Uniform callbacks stay with the original; whoever clones a state has to set them again.
    EXPECT_TRUE(copy->getCallbackUniforms().empty());
    // The clone received its own copy of the private layout, so a new stride on one side must not
    // show on the other.
    copy->setVertexStride(16);
    EXPECT_EQ(own->getVertexLayout()->getStride(), 8u);
    EXPECT_EQ(copy->getVertexLayout()->getStride(), 16u);
    // A state without a private layout hands the shared one to its clone. The pointer belongs to
    // the program, so it outlives the temporary state.
    EXPECT_EQ(RefPtr<ProgramState>::adopt(shared->clone())->getVertexLayout(), sprite->getVertexLayout());

    // The shared layout is filled once, however many states ask.
    RefPtr<Program> bare = make(shaders::positionColorVert, shaders::vertexColorFrag);
    int calls = 0;
    // Counts its calls and sets a stride, so the layout is no longer empty when the second state
    // asks.
    auto fill = [&calls](Program* program)
    {
        ++calls;
        program->getVertexLayout()->setStride(28);
    };
    auto first = RefPtr<ProgramState>::adopt(new ProgramState(bare.get()));
    auto second = RefPtr<ProgramState>::adopt(new ProgramState(bare.get()));
    // Both states look at the layout of the same program, so the first call does the work and the
    // second finds it done.
    first->validateSharedVertexLayout(fill);
    second->validateSharedVertexLayout(fill);
    EXPECT_EQ(calls, 1);
}

TEST_F(ProgramTest, TheRegistrySubstitutesSeparateAlphaPrograms)
{
    // The registry maps a program type and a second number to a substitute. newProgramState makes
    // a state from the result, while getProgramType only names the type that would be used.
    ProgramStateRegistry* registry = ProgramStateRegistry::getInstance();
    auto separate =
        RefPtr<ProgramState>::adopt(registry->newProgramState(ProgramType::POSITION_TEXTURE_COLOR, 2));
    EXPECT_EQ(separate->getProgram()->getProgramType(), ProgramType::POSITION_TEXTURE_COLOR_SEPARATE_ALPHA);
    auto plain =
        RefPtr<ProgramState>::adopt(registry->newProgramState(ProgramType::POSITION_TEXTURE_COLOR, 0));
    EXPECT_EQ(plain->getProgram()->getProgramType(), ProgramType::POSITION_TEXTURE_COLOR);
    EXPECT_EQ(registry->getProgramType(ProgramType::POSITION_TEXTURE_COLOR, 2),
              ProgramType::POSITION_TEXTURE_COLOR_SEPARATE_ALPHA);
    EXPECT_EQ(registry->getProgramType(ProgramType::GRAY_SCALE, 2), ProgramType::GRAY_SCALE_SEPARATE_ALPHA);
    EXPECT_EQ(registry->getProgramType(ProgramType::HSV, 2), ProgramType::HSV_SEPARATE_ALPHA);
    // A pair with no substitute answers with the type that was passed in.
    EXPECT_EQ(registry->getProgramType(ProgramType::LABEL_NORMAL, 2), ProgramType::LABEL_NORMAL);
    // 36 has no program at all, so there is nothing to fall back on and the result is null.
    EXPECT_EQ(RefPtr<ProgramState>::adopt(registry->newProgramState(36, 0)).get(), nullptr);

    // A built-in substitute that cannot be made leaves the pair to the type's own program.
    constexpr std::uint32_t unknownType = 999;
    // Registering accepts a type that cannot be built; this shows only when a program is requested
    // for the pair.
    registry->registerBuiltinProgram(ProgramType::LABEL_NORMAL, 4, unknownType);
    auto fallback = RefPtr<ProgramState>::adopt(registry->newProgramState(ProgramType::LABEL_NORMAL, 4));
    ASSERT_NE(fallback.get(), nullptr);
    EXPECT_EQ(fallback->getProgram()->getProgramType(), ProgramType::LABEL_NORMAL);
    // The lookup by type falls back in the same way, so it agrees with the state made above and
    // does not report 999.
    EXPECT_EQ(registry->getProgramType(ProgramType::LABEL_NORMAL, 4), ProgramType::LABEL_NORMAL);
    registry->registerProgram(ProgramType::LABEL_NORMAL, 4, nullptr);
}

} // namespace
} // namespace kiln::backend
