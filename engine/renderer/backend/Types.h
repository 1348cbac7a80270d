#pragma once

// The backend vocabulary: numbered enumerations and plain descriptor records shared by the renderer and
// the graphics backend. The numbers are stored in files, settings and translation tables: never renumber.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Data.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace kiln::backend
{

class ProgramState;

// ---- Textures and samplers ------------------------------------------------------------------------------

enum class TextureType : std::uint32_t
{
    TEXTURE_2D = 0,
    TEXTURE_CUBE = 1,
};

enum class TextureUsage : std::uint32_t
{
    READ = 0,
    WRITE = 1,
    RENDER_TARGET = 2,
};

enum class SamplerFilter : std::uint32_t
{
    NEAREST = 0,
    NEAREST_MIPMAP_NEAREST = 1,
    NEAREST_MIPMAP_LINEAR = 2,
    LINEAR = 3,
    LINEAR_MIPMAP_LINEAR = 4,
    LINEAR_MIPMAP_NEAREST = 5,
    DONT_CARE = 6,
};

enum class SamplerAddressMode : std::uint32_t
{
    REPEAT = 0,
    MIRROR_REPEAT = 1,
    CLAMP_TO_EDGE = 2,
    DONT_CARE = 3,
};

enum class TextureCubeFace : std::uint32_t
{
    POSITIVE_X = 0,
    NEGATIVE_X = 1,
    POSITIVE_Y = 2,
    NEGATIVE_Y = 3,
    POSITIVE_Z = 4,
    NEGATIVE_Z = 5,
};

// ---- Blending -------------------------------------------------------------------------------------------

enum class BlendFactor : std::uint32_t
{
    ZERO = 0,
    ONE = 1,
    SRC_COLOR = 2,
    ONE_MINUS_SRC_COLOR = 3,
    SRC_ALPHA = 4,
    ONE_MINUS_SRC_ALPHA = 5,
    DST_COLOR = 6,
    ONE_MINUS_DST_COLOR = 7,
    DST_ALPHA = 8,
    ONE_MINUS_DST_ALPHA = 9,
    CONSTANT_ALPHA = 10,
    SRC_ALPHA_SATURATE = 11,
    ONE_MINUS_CONSTANT_ALPHA = 12,
    BLEND_COLOR = 13,
};

enum class BlendOperation : std::uint32_t
{
    ADD = 0,
    SUBTRACT = 1,
    REVERSE_SUBTRACT = 2, // destination minus source
};

// A bit set; 0 writes nothing.
enum class ColorWriteMask : std::uint32_t
{
    NONE = 0,
    RED = 1,
    GREEN = 2,
    BLUE = 4,
    ALPHA = 8,
    ALL = 15,
};

// ---- Depth and stencil ----------------------------------------------------------------------------------

enum class CompareFunction : std::uint32_t
{
    NEVER = 0,
    LESS = 1,
    LESS_EQUAL = 2,
    GREATER = 3,
    GREATER_EQUAL = 4,
    EQUAL = 5,
    NOT_EQUAL = 6,
    ALWAYS = 7,
};

enum class StencilOperation : std::uint32_t
{
    KEEP = 0,
    ZERO = 1,
    REPLACE = 2,
    INVERT = 3,
    INCREMENT_WRAP = 4,
    DECREMENT_WRAP = 5,
};

// A bit set of one byte.
enum class DepthStencilFlags : std::uint8_t
{
    NONE = 0,
    DEPTH_TEST = 1,
    DEPTH_WRITE = 2,
    STENCIL_TEST = 4,
    ALL = 7,
};

// A bit set of one byte: colour attachments 0 to 3, depth, stencil.
enum class TargetBufferFlags : std::uint8_t
{
    NONE = 0,
    COLOR0 = 0x1,
    COLOR1 = 0x2,
    COLOR2 = 0x4,
    COLOR3 = 0x8,
    COLOR_ALL = 0xF,
    DEPTH = 0x10,
    STENCIL = 0x20,
    DEPTH_AND_STENCIL = 0x30,
    ALL = 0x3F,
};

// ---- Geometry and draws ---------------------------------------------------------------------------------

enum class CullMode : std::uint32_t
{
    NONE = 0,
    BACK = 1,
    FRONT = 2,
};

enum class Winding : std::uint32_t
{
    CLOCK_WISE = 0,
    COUNTER_CLOCK_WISE = 1,
};

// Values above TRIANGLE_STRIP, and LINE_LOOP, draw as a triangle list.
enum class PrimitiveType : std::uint32_t
{
    POINT = 0,
    LINE = 1,
    LINE_LOOP = 2,
    LINE_STRIP = 3,
    TRIANGLE = 4,
    TRIANGLE_STRIP = 5,
};

// U_SHORT is 16-bit indices; every other value means 32-bit indices.
enum class IndexFormat : std::uint32_t
{
    U_SHORT = 1,
    U_INT = 2,
};

enum class BufferType : std::uint32_t
{
    VERTEX = 0,
    INDEX = 1,
};

enum class BufferUsage : std::uint32_t
{
    STATIC = 0,
    DYNAMIC = 1, // rewritten every frame
};

enum class VertexFormat : std::uint32_t
{
    FLOAT4 = 0,
    FLOAT3 = 1,
    FLOAT2 = 2,
    FLOAT = 3,
    INT4 = 4,
    INT3 = 5,
    INT2 = 6,
    INT = 7,
    USHORT4 = 8,
    USHORT2 = 9,
    UBYTE4 = 10, // normalised or not, by the attribute's flag
};

enum class VertexStepMode : std::uint32_t
{
    VERTEX = 0,
    INSTANCE = 1,
};

// ---- Shaders --------------------------------------------------------------------------------------------

enum class ShaderStage : std::uint32_t
{
    VERTEX = 0,
    FRAGMENT = 1,
    VERTEX_AND_FRAGMENT = 2,
};

// Built-in uniforms; their shader names are in Program (3 and 4 have none).
enum class Uniform : std::uint32_t
{
    MVP_MATRIX = 0,
    TEXTURE = 1,
    TEXTURE1 = 2,
    TEXTURE2 = 3,
    TEXTURE3 = 4,
    TEXT_COLOR = 5,
    EFFECT_TYPE = 6,
    EFFECT_COLOR = 7,
    UNIFORM_MAX = 8,
};

// Built-in attributes; their shader names are in Program (3 to 5 and 7 have none).
enum class Attribute : std::uint32_t
{
    POSITION = 0,
    COLOR = 1,
    TEXCOORD = 2,
    TEXCOORD1 = 3,
    TEXCOORD2 = 4,
    TEXCOORD3 = 5,
    NORMAL = 6,
    INSTANCE = 7,
    ATTRIBUTE_MAX = 8,
};

// Uniform base types as reflection reports them.
enum class UniformBaseType : int
{
    FLOAT = 0,
    INT = 1,
    BOOL = 2,
};

enum class FeatureType : std::uint32_t
{
    ETC1 = 0,
    ETC2 = 1,
    S3TC = 2,
    ATITC = 3,
    PVRTC = 4,
    BGRA8888 = 5,
    DISCARD_FRAMEBUFFER = 6,
    PACKED_DEPTH_STENCIL = 7,
    VERTEX_ARRAY_OBJECT = 8,
    MAP_BUFFER = 9,
    DEPTH24 = 10,
    ASTC = 11,
};

// Bit operations of the flag enumerations.
template <typename E> constexpr bool isBitSetEnum = false;
template <> inline constexpr bool isBitSetEnum<ColorWriteMask> = true;
template <> inline constexpr bool isBitSetEnum<DepthStencilFlags> = true;
template <> inline constexpr bool isBitSetEnum<TargetBufferFlags> = true;

template <typename E, typename = std::enable_if_t<isBitSetEnum<E>>> constexpr E operator|(E a, E b)
{
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}
template <typename E, typename = std::enable_if_t<isBitSetEnum<E>>> constexpr E operator&(E a, E b)
{
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));
}
template <typename E, typename = std::enable_if_t<isBitSetEnum<E>>> constexpr E operator~(E a)
{
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(~static_cast<U>(a)));
}
template <typename E, typename = std::enable_if_t<isBitSetEnum<E>>> constexpr E& operator|=(E& a, E b)
{
    return a = a | b;
}
template <typename E, typename = std::enable_if_t<isBitSetEnum<E>>> constexpr E& operator&=(E& a, E b)
{
    return a = a & b;
}
// Whether any bit of `bits` is set in `flags`.
template <typename E, typename = std::enable_if_t<isBitSetEnum<E>>> constexpr bool hasFlag(E flags, E bits)
{
    return static_cast<std::underlying_type_t<E>>(flags & bits) != 0;
}

// ---- Descriptor records ---------------------------------------------------------------------------------

struct SamplerDescriptor
{
    SamplerFilter magFilter = SamplerFilter::LINEAR;
    SamplerFilter minFilter = SamplerFilter::LINEAR;
    SamplerAddressMode sAddressMode = SamplerAddressMode::CLAMP_TO_EDGE;
    SamplerAddressMode tAddressMode = SamplerAddressMode::CLAMP_TO_EDGE;

    friend bool operator==(const SamplerDescriptor&, const SamplerDescriptor&) = default;
};

struct TextureDescriptor
{
    TextureType textureType = TextureType::TEXTURE_2D;
    PixelFormat textureFormat = PixelFormat::RGBA8;
    TextureUsage textureUsage = TextureUsage::READ;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0; // always 0; never read
    SamplerDescriptor samplerDescriptor;
};

struct StencilDescriptor
{
    StencilOperation stencilFailureOperation = StencilOperation::KEEP;
    StencilOperation depthFailureOperation = StencilOperation::KEEP;
    StencilOperation depthStencilPassOperation = StencilOperation::KEEP;
    CompareFunction stencilCompareFunction = CompareFunction::ALWAYS;
    std::uint32_t readMask = 0;
    std::uint32_t writeMask = 0;

    friend bool operator==(const StencilDescriptor&, const StencilDescriptor&) = default;
};

// Depth compares with depthCompareFunction only under DEPTH_TEST (else ALWAYS); writes follow DEPTH_WRITE;
// the stencil sides apply only under STENCIL_TEST.
struct DepthStencilDescriptor
{
    CompareFunction depthCompareFunction = CompareFunction::LESS;
    StencilDescriptor backFaceStencil;
    StencilDescriptor frontFaceStencil;
    DepthStencilFlags flags = DepthStencilFlags::ALL;

    friend bool operator==(const DepthStencilDescriptor&, const DepthStencilDescriptor&) = default;
};

struct BlendDescriptor
{
    ColorWriteMask writeMask = ColorWriteMask::ALL;
    bool blendEnabled = false;
    BlendOperation rgbBlendOperation = BlendOperation::ADD;
    BlendOperation alphaBlendOperation = BlendOperation::ADD;
    BlendFactor sourceRGBBlendFactor = BlendFactor::ONE;
    BlendFactor destinationRGBBlendFactor = BlendFactor::ZERO;
    BlendFactor sourceAlphaBlendFactor = BlendFactor::ONE;
    BlendFactor destinationAlphaBlendFactor = BlendFactor::ZERO;

    friend bool operator==(const BlendDescriptor&, const BlendDescriptor&) = default;
};

struct PipelineDescriptor
{
    ProgramState* programState = nullptr; // not retained
    BlendDescriptor blendDescriptor;
};

// Per attachment bit: load = clear when in flags.clear, else don't-care when in flags.discardStart, else
// load; store = don't-care when in flags.discardEnd, else store.
struct RenderPassDescriptor
{
    float clearDepthValue = 0.0f;
    float clearStencilValue = 0.0f; // converted to an unsigned integer when used
    float clearColorValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    struct Flags
    {
        TargetBufferFlags clear = TargetBufferFlags::NONE;
        TargetBufferFlags discardStart = TargetBufferFlags::NONE;
        TargetBufferFlags discardEnd = TargetBufferFlags::NONE;
    } flags;

    // All six floats and the three bytes equal (a NaN clear value never equals itself).
    friend bool operator==(const RenderPassDescriptor& a, const RenderPassDescriptor& b)
    {
        return a.clearDepthValue == b.clearDepthValue && a.clearStencilValue == b.clearStencilValue &&
               a.clearColorValue[0] == b.clearColorValue[0] && a.clearColorValue[1] == b.clearColorValue[1] &&
               a.clearColorValue[2] == b.clearColorValue[2] && a.clearColorValue[3] == b.clearColorValue[3] &&
               a.flags.clear == b.flags.clear && a.flags.discardStart == b.flags.discardStart &&
               a.flags.discardEnd == b.flags.discardEnd;
    }
};

// Where a uniform lives in each stage (-1 where absent). Also its own hash for maps keyed by locations.
struct UniformLocation
{
    int location[2] = {-1, -1}; // vertex stage, fragment stage
    ShaderStage shaderStage = ShaderStage::VERTEX;

    UniformLocation() = default;
    UniformLocation(int vertexLocation, int fragmentLocation, ShaderStage stage)
        : location{vertexLocation, fragmentLocation}, shaderStage(stage)
    {
    }

    bool isValid() const
    {
        switch (shaderStage)
        {
        case ShaderStage::VERTEX_AND_FRAGMENT:
            return location[0] >= 0 && location[1] >= 0;
        case ShaderStage::VERTEX:
            return location[0] >= 0;
        case ShaderStage::FRAGMENT:
            return location[1] >= 0;
        }
        return false;
    }
    explicit operator bool() const { return isValid(); }

    friend bool operator==(const UniformLocation&, const UniformLocation&) = default;

    std::size_t operator()(const UniformLocation& key) const
    {
        const auto v = static_cast<std::uint32_t>(key.location[0]);
        const auto f = static_cast<std::uint32_t>(key.location[1]);
        return std::hash<std::uint64_t>{}((std::uint64_t{v} << 32) ^ (std::uint64_t{f} << 2) ^
                                          static_cast<std::uint64_t>(key.shaderStage));
    }
};

struct UniformInfo
{
    int count = 0;     // array length, at least 1 once reflected
    int location = -1; // byte offset in the stage's uniform buffer
    int type = 0;      // UniformBaseType
    bool isArray = false;
    std::uint32_t size = 0;         // bytes up to the next uniform's offset (the buffer's end for the last)
    std::uint32_t bufferOffset = 0; // equal to location
    bool isMatrix = false;          // more than one matrix column
    bool needConvert = false;       // vec3 or mat3 stored on 16-byte boundaries
};

struct AttributeBindInfo
{
    std::string attributeName;
    int location = -1;
    int size = 0;
    int type = 0;
};

// Pixels read back from a render target: RGBA8, rows top first.
struct PixelBuffer
{
    Data data;
    int width = 0;
    int height = 0;
};

using CaptureCallback = std::function<void(const PixelBuffer&)>;

} // namespace kiln::backend
