/*
 * Holds a recipe for each registered program type and turns it into a compiled program when that
 * type is first asked for. Creating the manager fills in the built-in recipes, which only store
 * shader texts and a layout function; getBuiltinProgram later runs a recipe, stamps the type on
 * the result and caches it. Layout functions run after compilation, because they ask the finished
 * program for its attribute locations. The manager also tells the program state registry which
 * programs have separate-alpha variants, and has it clear its programs before the manager itself
 * is released.
 */
#include "engine/renderer/backend/ProgramManager.h"

#include <cstdio>

#include "engine/base/Configuration.h"
#include "engine/renderer/backend/BuiltinShaders.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/ProgramStateRegistry.h"

namespace kiln::backend
{

namespace
{

// ---- Vertex layouts of the built-in programs ---------------------------------------------------------

void setAttribute(Program* program, VertexLayout& layout, Attribute attribute, const char* name,
                  VertexFormat format, std::size_t offset, bool normalized)
{
    // The location is looked up by attribute id while the entry is filed under `name`, so the two
    // must mean the same shader input. `offset` counts bytes from the start of a vertex.
    layout.setAttribute(name, program->getAttributeLocation(attribute), format, offset, normalized);
}

// Three position floats, four colour bytes and two texture floats: 12 + 4 + 8 = 24 bytes. In this
// and the following layouts, offsets and stride must match the vertex data byte for byte, or the
// shader reads shifted values.
void layoutP3C4BT2(Program* program)
{
    VertexLayout& layout = *program->getVertexLayout();
    setAttribute(program, layout, Attribute::POSITION, "a_position", VertexFormat::FLOAT3, 0, false);
    // Normalized, so a colour byte of 0 to 255 reaches the shader as 0.0 to 1.0. Float attributes
    // are passed as they are.
    setAttribute(program, layout, Attribute::COLOR, "a_color", VertexFormat::UBYTE4, 12, true);
    setAttribute(program, layout, Attribute::TEXCOORD, "a_texCoord", VertexFormat::FLOAT2, 16, false);
    layout.setStride(24);
}

// Two position floats and two texture floats: 8 + 8 = 16 bytes.
void layoutP2T2(Program* program)
{
    VertexLayout& layout = *program->getVertexLayout();
    setAttribute(program, layout, Attribute::POSITION, "a_position", VertexFormat::FLOAT2, 0, false);
    setAttribute(program, layout, Attribute::TEXCOORD, "a_texCoord", VertexFormat::FLOAT2, 8, false);
    layout.setStride(16);
}

// Like layoutP3C4BT2 but with a two-float position, which moves the later offsets down by 4: 8 + 4
// + 8 = 20 bytes.
void layoutP2C4BT2(Program* program)
{
    VertexLayout& layout = *program->getVertexLayout();
    setAttribute(program, layout, Attribute::POSITION, "a_position", VertexFormat::FLOAT2, 0, false);
    setAttribute(program, layout, Attribute::COLOR, "a_color", VertexFormat::UBYTE4, 8, true);
    setAttribute(program, layout, Attribute::TEXCOORD, "a_texCoord", VertexFormat::FLOAT2, 12, false);
    layout.setStride(20);
}

// Colour is packed in four bytes here, giving 12 + 4 = 16 bytes; layoutP3C4F is the variant with a
// float colour.
void layoutP3C4B(Program* program)
{
    VertexLayout& layout = *program->getVertexLayout();
    setAttribute(program, layout, Attribute::POSITION, "a_position", VertexFormat::FLOAT3, 0, false);
    setAttribute(program, layout, Attribute::COLOR, "a_color", VertexFormat::UBYTE4, 12, true);
    layout.setStride(16);
}

// Colour takes four floats, so the stride is 12 + 16 = 28 bytes and nothing is normalized.
void layoutP3C4F(Program* program)
{
    VertexLayout& layout = *program->getVertexLayout();
    setAttribute(program, layout, Attribute::POSITION, "a_position", VertexFormat::FLOAT3, 0, false);
    setAttribute(program, layout, Attribute::COLOR, "a_color", VertexFormat::FLOAT4, 12, false);
    layout.setStride(28);
}

// Position only, for programs whose vertices carry no colour or texture coordinates.
void layoutP2(Program* program)
{
    VertexLayout& layout = *program->getVertexLayout();
    setAttribute(program, layout, Attribute::POSITION, "a_position", VertexFormat::FLOAT2, 0, false);
    layout.setStride(8);
}

// The sky box asks for its position by name.
void layoutP3Named(Program* program)
{
    VertexLayout& layout = *program->getVertexLayout();
    layout.setAttribute("a_position", program->getAttributeLocation("a_position"), VertexFormat::FLOAT3, 0,
                        false);
    layout.setStride(12);
}

// The texture coordinates come before the colour, unlike in layoutP3C4BT2: 12 + 8 + 16 = 36 bytes.
void layoutP3T2C4F(Program* program)
{
    VertexLayout& layout = *program->getVertexLayout();
    setAttribute(program, layout, Attribute::POSITION, "a_position", VertexFormat::FLOAT3, 0, false);
    setAttribute(program, layout, Attribute::TEXCOORD, "a_texCoord", VertexFormat::FLOAT2, 12, false);
    setAttribute(program, layout, Attribute::COLOR, "a_color", VertexFormat::FLOAT4, 20, false);
    layout.setStride(36);
}

// Position, texture coordinates and normal: 12 + 8 + 12 = 32 bytes.
void layoutP3T2N3(Program* program)
{
    VertexLayout& layout = *program->getVertexLayout();
    setAttribute(program, layout, Attribute::POSITION, "a_position", VertexFormat::FLOAT3, 0, false);
    setAttribute(program, layout, Attribute::TEXCOORD, "a_texCoord", VertexFormat::FLOAT2, 12, false);
    setAttribute(program, layout, Attribute::NORMAL, "a_normal", VertexFormat::FLOAT3, 20, false);
    layout.setStride(32);
}

// Meshes, particles and quads give their program states layouts of their own.
void layoutNone(Program*) {}

} // namespace

// ---- The manager ---------------------------------------------------------------------------------------

ProgramManager* ProgramManager::getInstance()
{
    if (s_instance == nullptr)
    {
        // The pointer is set before the built-in programs are registered, so a nested getInstance
        // call during registration would find this object instead of making a second one.
        s_instance = new ProgramManager();
        s_instance->registerBuiltinPrograms();
    }
    return s_instance;
}

void ProgramManager::destroyInstance()
{
    ProgramManager* instance = s_instance;
    // Cleared first, so getInstance no longer hands out the manager that is going away.
    s_instance = nullptr;
    // The registry drops its programs while the manager still holds its cache. If there was no
    // manager, the registry is left alone.
    if (instance != nullptr)
        ProgramStateRegistry::getInstance()->clearPrograms();
    safeRelease(instance);
}

// Compiles nothing; it stores a closure that owns both shader texts and the layout function.
// Registering a type again replaces its recipe, but a program already cached for that type is
// still the one getBuiltinProgram returns.
void ProgramManager::registerProgramFactory(std::uint32_t type, std::string vertexShader,
                                            std::string fragmentShader, VertexLayoutFunction layoutFunction)
{
    Factory factory = [vertex = std::move(vertexShader), fragment = std::move(fragmentShader),
                       layout = std::move(layoutFunction)]() -> Program*
    {
        // The device is fetched when the recipe runs, not when it is registered, so registration
        // works without one.
        Device* device = Device::getInstance();
        Program* program = device != nullptr ? device->newProgram(vertex, fragment) : nullptr;
        // An empty layout function is allowed and leaves the program's own layout as it was
        // created.
        if (program != nullptr && layout)
            layout(program);
        return program;
    };
    // Built-in ids index a fixed table directly; every id from BUILTIN_COUNT upwards goes into the
    // map of custom recipes.
    if (type < ProgramType::BUILTIN_COUNT)
        _builtinFactories[type] = std::move(factory);
    else
        _customFactories[type] = std::move(factory);
}

// Returns a borrowed pointer whose reference stays with the cache, so a caller that wants to keep
// the program beyond the manager must retain it.
Program* ProgramManager::getBuiltinProgram(std::uint32_t type)
{
    auto cached = _cachedPrograms.find(type);
    if (cached != _cachedPrograms.end())
        return cached->second.get();

    // Stays null for an id nobody registered, and the function then returns null without touching
    // the device.
    const Factory* factory = nullptr;
    if (type < ProgramType::BUILTIN_COUNT)
    {
        if (_builtinFactories[type])
            factory = &_builtinFactories[type];
    }
    else if (auto custom = _customFactories.find(type); custom != _customFactories.end())
    {
        factory = &custom->second;
    }
    if (factory == nullptr)
        return nullptr;
    // The recipe's result carries one reference, which the RefPtr takes over and later passes to
    // the cache. A failed build is not cached, so the next request runs the recipe again.
    auto program = RefPtr<Program>::adopt((*factory)());
    if (!program)
        return nullptr;
    program->setProgramType(type);
    // Read before the move, because `program` is empty once the cache has taken it.
    Program* result = program.get();
    _cachedPrograms.emplace(type, std::move(program));
    return result;
}

// Builds a program outside the recipes and the cache: each call compiles anew, the type stays
// UNREGISTERED and the caller owns the returned reference. The result is null when there is no
// device or the device cannot make the program.
Program* ProgramManager::createProgram(const std::string& vertexShader, const std::string& fragmentShader,
                                       const VertexLayoutFunction& layoutFunction)
{
    Device* device = Device::getInstance();
    Program* program = device != nullptr ? device->newProgram(vertexShader, fragmentShader) : nullptr;
    if (program != nullptr && layoutFunction)
        layoutFunction(program);
    return program;
}

void ProgramManager::registerBuiltinPrograms()
{
    using namespace shaders;

    // The three definitions take about 100 characters plus the numbers, so they fit; snprintf
    // would cut off a longer text and still end it with a zero.
    char lightBlock[255];
    const Configuration* configuration = Configuration::getInstance();
    std::snprintf(lightBlock, sizeof(lightBlock),
                  "\n#define MAX_DIRECTIONAL_LIGHT_NUM %d \n\n#define MAX_POINT_LIGHT_NUM %d \n\n#define "
                  "MAX_SPOT_LIGHT_NUM %d \n",
                  configuration->getMaxSupportDirLightInShader(),
                  configuration->getMaxSupportPointLightInShader(),
                  configuration->getMaxSupportSpotLightInShader());
    // The light limits are read from the configuration once, here. Changing them later does not
    // alter the recipes already stored.
    _lightBlock = lightBlock;
    // Starts with the light limits because the bumped programs use the same lit shaders and need
    // those definitions as well.
    const std::string bumpBlock = _lightBlock + "\n#define USE_NORMAL_MAPPING 1 \n";

    // One row for each built-in type. `prefix` is put in front of both shader texts, so the
    // definitions come before any code that uses them.
    struct Builtin
    {
        std::uint32_t type;
        const char* vertex;
        const char* fragment;
        const std::string* prefix;
        void (*layout)(Program*);
    };
    // An empty prefix for shaders without definitions; it lets the loop below dereference `prefix`
    // without a test.
    const std::string none;
    const Builtin builtins[] = {
        {ProgramType::POSITION_COLOR_DISC, colorDiscVert, colorDiscFrag, &none, layoutP2C4BT2},
        {ProgramType::POSITION_COLOR_POINT_SIZE, colorPointVert, vertexColorFrag, &none, layoutP2C4BT2},
        {ProgramType::POSITION_COLOR, positionColorVert, vertexColorFrag, &none, layoutP3C4F},
        {ProgramType::POSITION_UNIFORM_COLOR, uniformColorVert, vertexColorFrag, &none, layoutP2},
        {ProgramType::POSITION_TEXTURE, positionTextureVert, textureFrag, &none, layoutP2T2},
        {ProgramType::POSITION_TEXTURE_COLOR, positionTextureColorVert, textureColorFrag, &none,
         layoutP3C4BT2},
        {ProgramType::POSITION_TEXTURE_COLOR_ALPHA_TEST, positionTextureColorVert, alphaTestFrag, &none,
         layoutP3C4BT2},
        {ProgramType::LABEL_NORMAL, positionTextureColorVert, labelNormalFrag, &none, layoutP3C4BT2},
        {ProgramType::LABEL_DISTANCE_FIELD, positionTextureColorVert, labelDistanceFieldFrag, &none,
         layoutP3C4BT2},
        {ProgramType::LABEL_OUTLINE, positionTextureColorVert, labelOutlineFrag, &none, layoutP3C4BT2},
        {ProgramType::LABEL_DISTANCE_FIELD_GLOW, positionTextureColorVert, labelDistanceFieldGlowFrag, &none,
         layoutP3C4BT2},
        {ProgramType::LAYER_RADIAL_GRADIENT, positionOnlyVert, radialGradientFrag, &none, layoutP2},
        {ProgramType::POSITION_TEXTURE_COLOR_SEPARATE_ALPHA, positionTextureColorVert, separateAlphaFrag,
         &none, layoutP3C4BT2},
        {ProgramType::GRAY_SCALE_SEPARATE_ALPHA, positionTextureColorVert, grayScaleSeparateAlphaFrag, &none,
         layoutP3C4BT2},
        {ProgramType::GRAY_SCALE, positionTextureColorVert, grayScaleFrag, &none, layoutP3C4BT2},
        {ProgramType::DEPTH_CLEAR, depthClearVert, depthClearFrag, &none, layoutP3C4BT2},
        {ProgramType::TERRAIN_3D, terrainVert, terrainFrag, &none, layoutP3T2N3},
        {ProgramType::LINE_COLOR_3D, lineColor3DVert, vertexColorFrag, &none, layoutP3C4B},
        {ProgramType::SKYBOX_3D, skyboxVert, skyboxFrag, &none, layoutP3Named},
        {ProgramType::SKINNED_TEXTURE_3D, skinned3DVert, textureUniformColor3DFrag, &none, layoutNone},
        {ProgramType::SKINNED_LIT_TEXTURE_3D, skinnedLit3DVert, litTexture3DFrag, &_lightBlock, layoutNone},
        {ProgramType::LIT_TEXTURE_3D, lit3DVert, litTexture3DFrag, &_lightBlock, layoutNone},
        {ProgramType::LIT_COLOR_3D, lit3DVert, litColor3DFrag, &_lightBlock, layoutNone},
        {ProgramType::TEXTURE_3D, texture3DVert, textureUniformColor3DFrag, &none, layoutNone},
        {ProgramType::UNIFORM_COLOR_3D, texture3DVert, uniformColor3DFrag, &none, layoutP3C4BT2},
        {ProgramType::LIT_BUMPED_TEXTURE_3D, lit3DVert, litTexture3DFrag, &bumpBlock, layoutNone},
        {ProgramType::SKINNED_LIT_BUMPED_TEXTURE_3D, skinnedLit3DVert, litTexture3DFrag, &bumpBlock,
         layoutNone},
        {ProgramType::PARTICLE_TEXTURE_3D, particle3DVert, particleTexture3DFrag, &none, layoutP3T2C4F},
        {ProgramType::PARTICLE_COLOR_3D, particle3DVert, particleColor3DFrag, &none, layoutP3T2C4F},
        {ProgramType::QUAD_COLOR_2D, quadColorVert, particleColor3DFrag, &none, layoutNone},
        {ProgramType::QUAD_TEXTURE_2D, quadTextureVert, particleTexture3DFrag, &none, layoutNone},
        {ProgramType::HSV, positionTextureColorVert, hsvFrag, &none, layoutP3C4BT2},
        {ProgramType::HSV_SEPARATE_ALPHA, positionTextureColorVert, hsvSeparateAlphaFrag, &none,
         layoutP3C4BT2},
        {ProgramType::VIDEO_YUV_DUAL_SAMPLER, positionTextureColorVert, videoYuvDualSamplerFrag, &none,
         layoutP3C4BT2},
        {ProgramType::VIDEO_YUV_LUMA_CHROMA, positionTextureColorVert, videoYuvLumaChromaFrag, &none,
         layoutP3C4BT2},
        {ProgramType::VIDEO_BGRA, positionTextureColorVert, videoBgraFrag, &none, layoutP3C4BT2},
    };
    // The rows point at local strings, which is fine because the concatenation makes new strings
    // for each recipe before this function ends. No shader is compiled here; a program costs that
    // only on its first request.
    for (const Builtin& builtin : builtins)
    {
        registerProgramFactory(builtin.type, *builtin.prefix + builtin.vertex,
                               *builtin.prefix + builtin.fragment, builtin.layout);
    }

    // Textures that carry their alpha in a second texture draw with the separate-alpha variants, compiled
    // when such a texture is first drawn.
    constexpr std::uint32_t separateAlpha = 2;
    // Only type ids are passed on, so the variants need not exist as programs yet. Each of the
    // three base types is paired with its own variant under the same key.
    ProgramStateRegistry* registry = ProgramStateRegistry::getInstance();
    registry->registerBuiltinProgram(ProgramType::POSITION_TEXTURE_COLOR, separateAlpha,
                                     ProgramType::POSITION_TEXTURE_COLOR_SEPARATE_ALPHA);
    registry->registerBuiltinProgram(ProgramType::GRAY_SCALE, separateAlpha,
                                     ProgramType::GRAY_SCALE_SEPARATE_ALPHA);
    registry->registerBuiltinProgram(ProgramType::HSV, separateAlpha, ProgramType::HSV_SEPARATE_ALPHA);
}

} // namespace kiln::backend
