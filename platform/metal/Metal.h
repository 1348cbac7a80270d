#pragma once

// A small graphics layer shaped like the Metal objects the engine's backend uses: a device with its
// command queue, command buffers with render and blit encoders, pipeline and depth-stencil states,
// buffers, textures, samplers, shader libraries and functions, and the drawing layer with its drawables.
//
// Two kinds of device sit behind the same objects:
//  - OPENGL: OpenGL 4.5 (compatibility profile) on Mesa, headless through EGL's surfaceless platform or
//    in an SDL2 window (see Window). Commands run on the calling thread as they are encoded; a commit
//    inserts a fence, and completion handlers run on the main thread once the fence has signalled
//    (pollCompletedCommandBuffers, Semaphore::wait, CommandBuffer::waitUntilCompleted).
//  - RECORDING: no pixels. Every call is appended to the device's Recording; textures and buffers keep
//    their bytes in memory (a clear fills the attachment); commits complete at once unless the recording
//    defers them.
//
// Metal's conventions hold toward the callers: viewport and scissor rectangles have their origin at the
// top left of the attachment, clip-space depth runs from 0 to 1, texture row 0 is sampled at v = 0 and is
// the top row of what is drawn into a texture, and read-back rows come top first.
//
// Ownership: objects are shared (std::shared_ptr), as Metal objects are reference counted; an encoder
// holds what is bound to it until it ends. Everything is main-thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::metal
{

class Device;
class Recording;
class Window;
enum class RecordKind : int;

// Failures of the layer that no result reports (a GL error, a refused read) go to this handler; by
// default they go to standard error.
using LogHandler = std::function<void(std::string_view line)>;
void setLogHandler(LogHandler handler);

// ---- Enumerations ----------------------------------------------------------------------------------

enum class PixelFormat : int
{
    Invalid = 0,
    A8Unorm,
    R8Unorm,
    RG8Unorm,
    B5G6R5Unorm, // 16-bit: red in the top 5 bits, blue in the low 5
    A1BGR5Unorm, // 16-bit: red in the top 5 bits, alpha in bit 0
    ABGR4Unorm,  // 16-bit: red in the top nibble, alpha in the low nibble
    BGR5A1Unorm, // 16-bit: alpha in the top bit, blue in the low 5
    RGBA8Unorm,
    BGRA8Unorm,
    RGBA32Float,
    Depth32Float,
    Depth24Unorm_Stencil8,
    Depth32Float_Stencil8,
    PVRTC_RGB_2BPP,
    PVRTC_RGB_4BPP,
    PVRTC_RGBA_2BPP,
    PVRTC_RGBA_4BPP,
    ETC2_RGB8,
    EAC_RGBA8,
    BC1_RGBA,
    BC2_RGBA,
    BC3_RGBA,
    ASTC_4x4_LDR,
    ASTC_5x5_LDR,
    ASTC_6x6_LDR,
    ASTC_8x5_LDR,
    ASTC_8x6_LDR,
    ASTC_8x8_LDR,
    ASTC_10x5_LDR,
};

// Size of a format's pixels or blocks. Block-compressed formats have blocks larger than 1 × 1.
struct PixelFormatLayout
{
    int blockWidth = 1;
    int blockHeight = 1;
    int bytesPerBlock = 0; // bytes of one pixel for uncompressed formats; 0 for Invalid
    bool hasDepth = false;
    bool hasStencil = false;
};
PixelFormatLayout pixelFormatLayout(PixelFormat format);
const char* pixelFormatName(PixelFormat format);
// Bytes of one row of pixels (or of blocks) of the given width.
std::size_t bytesPerRow(PixelFormat format, std::size_t width);
// Whether textures of the format can be made: the PVRTC family cannot.
bool isTextureFormatSupported(PixelFormat format);

enum class TextureType : int
{
    Type2D = 0,
    TypeCube = 1,
};

// A bit set.
enum TextureUsage : unsigned int
{
    TextureUsageUnknown = 0,
    TextureUsageShaderRead = 1,
    TextureUsageShaderWrite = 2,
    TextureUsageRenderTarget = 4,
};

// Storage of a resource: shared memory (the default) or private to the device (no CPU reads or writes).
enum ResourceOptions : unsigned int
{
    ResourceStorageModeShared = 0,
    ResourceStorageModePrivate = 32,
};

enum class SamplerMinMagFilter : int
{
    Nearest = 0,
    Linear = 1,
};

enum class SamplerMipFilter : int
{
    NotMipmapped = 0, // sampling reads level 0 only
    Nearest = 1,
    Linear = 2,
};

enum class SamplerAddressMode : int
{
    Repeat = 0,
    MirrorRepeat = 1,
    ClampToEdge = 2,
    MirrorClampToEdge = 3,
};

enum class LoadAction : int
{
    Load = 0,
    Clear = 1,
    DontCare = 2,
};

enum class StoreAction : int
{
    Store = 0,
    DontCare = 1,
};

enum class PrimitiveType : int
{
    Point = 0,
    Line = 1,
    LineStrip = 2,
    Triangle = 3,
    TriangleStrip = 4,
};

enum class IndexType : int
{
    UInt16 = 0,
    UInt32 = 1,
};

enum class CullMode : int
{
    None = 0,
    Back = 1,
    Front = 2,
};

// Which winding is front facing, seen in clip space with y up.
enum class Winding : int
{
    Clockwise = 0,
    CounterClockwise = 1,
};

enum class CompareFunction : int
{
    Never = 0,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Equal,
    NotEqual,
    Always,
};

enum class StencilOperation : int
{
    Keep = 0,
    Zero,
    Replace,
    Invert,
    IncrementClamp,
    DecrementClamp,
    IncrementWrap,
    DecrementWrap,
};

enum class BlendFactor : int
{
    Zero = 0,
    One,
    SourceColor,
    OneMinusSourceColor,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationColor,
    OneMinusDestinationColor,
    DestinationAlpha,
    OneMinusDestinationAlpha,
    SourceAlphaSaturated,
    BlendColor,
    OneMinusBlendColor,
    BlendAlpha,
    OneMinusBlendAlpha,
};

enum class BlendOperation : int
{
    Add = 0,
    Subtract,
    ReverseSubtract,
    Min,
    Max,
};

// A bit set.
enum ColorWriteMask : unsigned int
{
    ColorWriteMaskNone = 0,
    ColorWriteMaskRed = 1,
    ColorWriteMaskGreen = 2,
    ColorWriteMaskBlue = 4,
    ColorWriteMaskAlpha = 8,
    ColorWriteMaskAll = 15,
};

enum class VertexFormat : int
{
    Invalid = 0,
    Float,
    Float2,
    Float3,
    Float4,
    Int,
    Int2,
    Int3,
    Int4,
    UShort2,
    UShort4,
    UChar4,
    UChar4Normalized,
};

enum class VertexStepFunction : int
{
    PerVertex = 0,
    PerInstance = 1,
};

enum class ShaderStage : int
{
    Vertex = 0,
    Fragment = 1,
};

enum class CommandBufferStatus : int
{
    NotEnqueued = 0,
    Committed,
    Completed,
};

enum class DeviceKind : int
{
    OPENGL = 0,
    RECORDING = 1,
};

// ---- Plain records --------------------------------------------------------------------------------

struct Origin
{
    std::size_t x = 0;
    std::size_t y = 0;
};

struct Size
{
    std::size_t width = 0;
    std::size_t height = 0;
};

// A rectangle of texels, origin at the top left.
struct Region
{
    std::size_t x = 0;
    std::size_t y = 0;
    std::size_t width = 0;
    std::size_t height = 0;
};

// In attachment pixels, origin at the top left.
struct Viewport
{
    double originX = 0;
    double originY = 0;
    double width = 0;
    double height = 0;
    double znear = 0;
    double zfar = 1;

    friend bool operator==(const Viewport&, const Viewport&) = default;
};

struct ScissorRect
{
    std::size_t x = 0;
    std::size_t y = 0;
    std::size_t width = 0;
    std::size_t height = 0;

    friend bool operator==(const ScissorRect&, const ScissorRect&) = default;
};
// The pixels in both (an empty rectangle when none).
ScissorRect intersection(const ScissorRect& a, const ScissorRect& b);
// The smallest rectangle holding both; an empty one adds nothing.
ScissorRect boundingUnion(const ScissorRect& a, const ScissorRect& b);

struct ClearColor
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    friend bool operator==(const ClearColor&, const ClearColor&) = default;
};

// ---- Resources ---------------------------------------------------------------------------------------

class MetalLayer;

// Vertex or index memory the CPU writes through contents().
class Buffer
{
public:
    virtual ~Buffer() = default;
    std::uint64_t id() const { return _id; }
    std::size_t length() const { return _length; }
    // The bytes the device reads; valid for the buffer's life.
    virtual void* contents() = 0;
    // The same bytes, of which the caller reaches the first `reach` (at most the length): a buffer whose
    // memory grows as far as it is used may move them, so the pointer is valid until a call that reaches
    // further. A buffer of fixed memory gives contents().
    virtual void* contents(std::size_t reach)
    {
        (void)reach;
        return contents();
    }

protected:
    explicit Buffer(std::size_t length);

private:
    std::uint64_t _id;
    std::size_t _length;
};

struct TextureDescriptor
{
    TextureType textureType = TextureType::Type2D;
    PixelFormat pixelFormat = PixelFormat::RGBA8Unorm;
    std::size_t width = 1;
    std::size_t height = 1;
    std::size_t mipmapLevelCount = 1;
    unsigned int usage = TextureUsageShaderRead;
    unsigned int resourceOptions = ResourceStorageModeShared;

    // A full mip chain when mipmapped.
    static TextureDescriptor texture2DDescriptor(PixelFormat format, std::size_t width, std::size_t height,
                                                 bool mipmapped);
    static TextureDescriptor textureCubeDescriptor(PixelFormat format, std::size_t size, bool mipmapped);
};

class Texture
{
public:
    virtual ~Texture();
    std::uint64_t id() const { return _id; }
    TextureType textureType() const { return _descriptor.textureType; }
    PixelFormat pixelFormat() const { return _descriptor.pixelFormat; }
    std::size_t width() const { return _descriptor.width; }
    std::size_t height() const { return _descriptor.height; }
    std::size_t mipmapLevelCount() const { return _descriptor.mipmapLevelCount; }
    unsigned int usage() const { return _descriptor.usage; }
    bool isPrivate() const { return (_descriptor.resourceOptions & ResourceStorageModePrivate) != 0; }
    // Drawable textures of a framebuffer-only layer can be drawn into but not read or copied.
    bool isFramebufferOnly() const { return _framebufferOnly; }
    // The size of a mip level (at least 1 × 1).
    std::size_t widthOfLevel(std::size_t level) const;
    std::size_t heightOfLevel(std::size_t level) const;

    // Writes a region of a level (of a cube face: slice 0 to 5 in +X, -X, +Y, -Y, +Z, -Z order). For
    // block-compressed formats the region is in pixels and bytesPerRow covers one row of blocks. False,
    // writing nothing, when the region leaves the level, the slice does not exist, the row pitch is too
    // short or the texture is private.
    bool replaceRegion(const Region& region, std::size_t level, const void* bytes, std::size_t bytesPerRow);
    bool replaceRegion(const Region& region, std::size_t level, std::size_t slice, const void* bytes,
                       std::size_t bytesPerRow, std::size_t bytesPerImage);
    // Reads a region of a level of slice 0, rows top first. BGRA8Unorm textures read as B, G, R, A bytes.
    // False when the region leaves the level, the texture is private or framebuffer-only, or the format
    // is compressed.
    bool getBytes(void* bytes, std::size_t bytesPerRow, const Region& region, std::size_t level);
    // Whether the region lies inside that level and slice; logs the refusal of `operation` when not.
    bool checkRegion(const Region& region, std::size_t level, std::size_t slice, const char* operation) const;

    // Counts the writes of the contents: uploads, passes that draw into the texture, copies into it and
    // its mipmaps, from the moment they are encoded.
    std::uint64_t contentVersion() const { return _contentVersion; }
    void contentsChanged() { ++_contentVersion; }
    // The layer this texture is a drawable of; null for every other texture.
    const MetalLayer* drawableLayer() const { return _drawableLayer; }
    // The bytes of the levels the device gave storage, this texture's and those of every texture alive.
    std::size_t storageBytes() const { return _storageBytes; }
    static std::size_t liveStorageBytes();
    // The bytes of levels first to last (of every slice) at this texture's size and format.
    std::size_t levelBytes(std::size_t first, std::size_t last) const;

protected:
    Texture(const TextureDescriptor& descriptor, bool framebufferOnly);
    // Destroyed textures take their storage off the live total.
    void setStorageBytes(std::size_t bytes);
    virtual void write(const Region& region, std::size_t level, std::size_t slice, const void* bytes,
                       std::size_t bytesPerRow) = 0;
    virtual void read(void* bytes, std::size_t bytesPerRow, const Region& region, std::size_t level) = 0;

    TextureDescriptor _descriptor;

private:
    friend class MetalLayer;
    std::uint64_t _id;
    bool _framebufferOnly;
    std::uint64_t _contentVersion = 0;
    const MetalLayer* _drawableLayer = nullptr;
    std::size_t _storageBytes = 0;
};

struct SamplerDescriptor
{
    SamplerMinMagFilter minFilter = SamplerMinMagFilter::Nearest;
    SamplerMinMagFilter magFilter = SamplerMinMagFilter::Nearest;
    SamplerMipFilter mipFilter = SamplerMipFilter::NotMipmapped;
    SamplerAddressMode sAddressMode = SamplerAddressMode::ClampToEdge;
    SamplerAddressMode tAddressMode = SamplerAddressMode::ClampToEdge;

    friend bool operator==(const SamplerDescriptor&, const SamplerDescriptor&) = default;
};

class SamplerState
{
public:
    virtual ~SamplerState() = default;
    std::uint64_t id() const { return _id; }
    const SamplerDescriptor& descriptor() const { return _descriptor; }

protected:
    explicit SamplerState(const SamplerDescriptor& descriptor);

private:
    std::uint64_t _id;
    SamplerDescriptor _descriptor;
};

// ---- Shaders -----------------------------------------------------------------------------------------

// The interface a compiled stage declares in its binding lines (see platform/glsl-optimizer).
struct ShaderInput
{
    std::string name;
    int location = 0;
};

struct ShaderUniform
{
    std::string name;
    std::string type; // "float", "int" or "bool"
    int vectorSize = 1;
    int matrixColumns = 1;
    int arraySize = 0;
    int offset = 0; // bytes into the stage's uniform block (bytes bound at buffer index 1)
};

struct ShaderTexture
{
    std::string name;
    TextureType type = TextureType::Type2D;
    int arraySize = 0;
    int binding = 0;
};

struct ShaderInterface
{
    ShaderStage stage = ShaderStage::Vertex;
    std::string entryName;
    std::vector<ShaderInput> inputs;
    std::vector<ShaderUniform> uniforms;
    std::vector<ShaderTexture> textures;
    // Varyings to and from the other stage that are not interpolated.
    std::vector<std::string> flats;
    int uniformBlockSize = 0;
};

// Reads the binding lines at the top of a stage's source; false when they are malformed or the entry line
// is missing.
bool parseShaderInterface(std::string_view source, ShaderInterface& interface, std::string& error);

// A "#version 100" stage under the version line of desktop GLSL (1.30 or later, the compatibility profile
// from 1.50), which compiles the same text and can say what ES 1.00 cannot: each varying of `flats` is
// declared flat ("flat out" in the vertex stage, "flat in" in the fragment stage). Null when the source is
// not a "#version 100" stage or a varying of `flats` has no declaration line of its own.
std::optional<std::string> asDesktopStage(std::string_view source, ShaderStage stage,
                                          const std::vector<std::string>& flats, std::string_view version);

// One entry function of a library: a compiled shader stage.
class Function
{
public:
    virtual ~Function() = default;
    std::uint64_t id() const { return _id; }
    const std::string& name() const { return _interface.entryName; }
    ShaderStage stage() const { return _interface.stage; }
    const ShaderInterface& shaderInterface() const { return _interface; }

protected:
    explicit Function(ShaderInterface interface);

private:
    std::uint64_t _id;
    ShaderInterface _interface;
};

class Library
{
public:
    virtual ~Library() = default;
    std::uint64_t id() const { return _id; }
    // The entry function of that name; null for any other name.
    std::shared_ptr<Function> newFunction(std::string_view name) const;

protected:
    explicit Library(std::shared_ptr<Function> function);

private:
    std::uint64_t _id;
    std::shared_ptr<Function> _function;
};

// ---- Pipeline states ---------------------------------------------------------------------------------

struct VertexAttributeDescriptor
{
    VertexFormat format = VertexFormat::Invalid; // Invalid: no attribute at this index
    std::size_t offset = 0;
    std::size_t bufferIndex = 0;

    friend bool operator==(const VertexAttributeDescriptor&, const VertexAttributeDescriptor&) = default;
};

struct VertexBufferLayoutDescriptor
{
    std::size_t stride = 0;
    VertexStepFunction stepFunction = VertexStepFunction::PerVertex;

    friend bool operator==(const VertexBufferLayoutDescriptor&,
                           const VertexBufferLayoutDescriptor&) = default;
};

inline constexpr std::size_t kMaxVertexAttributes = 31;
inline constexpr std::size_t kMaxVertexBuffers = 4;

struct VertexDescriptor
{
    std::array<VertexAttributeDescriptor, kMaxVertexAttributes> attributes{};
    std::array<VertexBufferLayoutDescriptor, kMaxVertexBuffers> layouts{};
};

struct RenderPipelineColorAttachmentDescriptor
{
    PixelFormat pixelFormat = PixelFormat::Invalid;
    bool blendingEnabled = false;
    unsigned int writeMask = ColorWriteMaskAll;
    BlendOperation rgbBlendOperation = BlendOperation::Add;
    BlendOperation alphaBlendOperation = BlendOperation::Add;
    BlendFactor sourceRGBBlendFactor = BlendFactor::One;
    BlendFactor destinationRGBBlendFactor = BlendFactor::Zero;
    BlendFactor sourceAlphaBlendFactor = BlendFactor::One;
    BlendFactor destinationAlphaBlendFactor = BlendFactor::Zero;
};

inline constexpr std::size_t kMaxColorAttachments = 4;

struct RenderPipelineDescriptor
{
    std::shared_ptr<Function> vertexFunction;
    std::shared_ptr<Function> fragmentFunction;
    std::optional<VertexDescriptor> vertexDescriptor;
    std::array<RenderPipelineColorAttachmentDescriptor, kMaxColorAttachments> colorAttachments{};
    PixelFormat depthAttachmentPixelFormat = PixelFormat::Invalid;
    PixelFormat stencilAttachmentPixelFormat = PixelFormat::Invalid;
};

class RenderPipelineState
{
public:
    virtual ~RenderPipelineState() = default;
    std::uint64_t id() const { return _id; }
    const RenderPipelineDescriptor& descriptor() const { return _descriptor; }

protected:
    explicit RenderPipelineState(RenderPipelineDescriptor descriptor);

private:
    std::uint64_t _id;
    RenderPipelineDescriptor _descriptor;
};

struct StencilDescriptor
{
    StencilOperation stencilFailureOperation = StencilOperation::Keep;
    StencilOperation depthFailureOperation = StencilOperation::Keep;
    StencilOperation depthStencilPassOperation = StencilOperation::Keep;
    CompareFunction stencilCompareFunction = CompareFunction::Always;
    std::uint32_t readMask = 0xFFFFFFFF;
    std::uint32_t writeMask = 0xFFFFFFFF;

    // Whether a draw under this face can change the stencil: an operation other than keeping it, through
    // a mask over some of its eight bits.
    bool mayWrite() const
    {
        const bool keeps = stencilFailureOperation == StencilOperation::Keep &&
                           depthFailureOperation == StencilOperation::Keep &&
                           depthStencilPassOperation == StencilOperation::Keep;
        return !keeps && (writeMask & 0xFF) != 0;
    }

    friend bool operator==(const StencilDescriptor&, const StencilDescriptor&) = default;
};

// Without a stencil descriptor for a face, stencil testing is off for that face.
struct DepthStencilDescriptor
{
    CompareFunction depthCompareFunction = CompareFunction::Always;
    bool depthWriteEnabled = false;
    std::optional<StencilDescriptor> frontFaceStencil;
    std::optional<StencilDescriptor> backFaceStencil;

    friend bool operator==(const DepthStencilDescriptor&, const DepthStencilDescriptor&) = default;
};

class DepthStencilState
{
public:
    virtual ~DepthStencilState() = default;
    std::uint64_t id() const { return _id; }
    const DepthStencilDescriptor& descriptor() const { return _descriptor; }

protected:
    explicit DepthStencilState(const DepthStencilDescriptor& descriptor);

private:
    std::uint64_t _id;
    DepthStencilDescriptor _descriptor;
};

// ---- Passes and encoders -----------------------------------------------------------------------------

struct RenderPassColorAttachmentDescriptor
{
    std::shared_ptr<Texture> texture; // null: no attachment
    std::size_t level = 0;
    LoadAction loadAction = LoadAction::DontCare;
    StoreAction storeAction = StoreAction::Store;
    ClearColor clearColor{0, 0, 0, 1};
};

struct RenderPassDepthAttachmentDescriptor
{
    std::shared_ptr<Texture> texture;
    std::size_t level = 0;
    LoadAction loadAction = LoadAction::DontCare;
    StoreAction storeAction = StoreAction::DontCare;
    double clearDepth = 1.0;
};

struct RenderPassStencilAttachmentDescriptor
{
    std::shared_ptr<Texture> texture;
    std::size_t level = 0;
    LoadAction loadAction = LoadAction::DontCare;
    StoreAction storeAction = StoreAction::DontCare;
    std::uint32_t clearStencil = 0;
};

struct RenderPassDescriptor
{
    std::array<RenderPassColorAttachmentDescriptor, kMaxColorAttachments> colorAttachments{};
    RenderPassDepthAttachmentDescriptor depthAttachment;
    RenderPassStencilAttachmentDescriptor stencilAttachment;
    // The pixels the pass may change: its colour clears and its draws are cut to them (the scissor of
    // every draw is met with it). Unset: the whole attachment.
    std::optional<ScissorRect> renderArea;
};

inline constexpr std::size_t kMaxTextureBindings = 16;
inline constexpr std::size_t kMaxBufferBindings = 8;

// What a draw uses: the encoder's state at the moment of the draw.
struct EncoderState
{
    std::shared_ptr<RenderPipelineState> pipeline;
    std::shared_ptr<DepthStencilState> depthStencil; // null: depth always passes, no writes, no stencil
    Viewport viewport;
    ScissorRect scissor;
    CullMode cullMode = CullMode::None;
    Winding winding = Winding::Clockwise;
    std::uint32_t stencilFrontReference = 0;
    std::uint32_t stencilBackReference = 0;
    struct BufferBinding
    {
        std::shared_ptr<Buffer> buffer;
        std::size_t offset = 0;
    };
    std::array<BufferBinding, kMaxBufferBindings> vertexBuffers{};
    std::array<std::vector<std::uint8_t>, kMaxBufferBindings> vertexBytes{};
    std::array<std::vector<std::uint8_t>, kMaxBufferBindings> fragmentBytes{};
    std::array<std::shared_ptr<Texture>, kMaxTextureBindings> vertexTextures{};
    std::array<std::shared_ptr<Texture>, kMaxTextureBindings> fragmentTextures{};
    std::array<std::shared_ptr<SamplerState>, kMaxTextureBindings> vertexSamplers{};
    std::array<std::shared_ptr<SamplerState>, kMaxTextureBindings> fragmentSamplers{};
};

class CommandEncoder
{
public:
    virtual ~CommandEncoder() = default;
    // Ends the encoder; later calls on it are refused.
    virtual void endEncoding() = 0;
    bool hasEnded() const { return _ended; }

protected:
    bool _ended = false;
};

class RenderCommandEncoder : public CommandEncoder
{
public:
    void setRenderPipelineState(const std::shared_ptr<RenderPipelineState>& state);
    void setViewport(const Viewport& viewport);
    // Must lie inside the attachment; a rectangle that leaves it is clipped to it.
    void setScissorRect(const ScissorRect& rect);
    void setCullMode(CullMode mode);
    void setFrontFacingWinding(Winding winding);
    void setVertexBuffer(const std::shared_ptr<Buffer>& buffer, std::size_t offset, std::size_t index);
    // Copies the bytes (a stage's uniform block at index 1).
    void setVertexBytes(const void* bytes, std::size_t length, std::size_t index);
    void setFragmentBytes(const void* bytes, std::size_t length, std::size_t index);
    void setVertexTexture(const std::shared_ptr<Texture>& texture, std::size_t index);
    void setFragmentTexture(const std::shared_ptr<Texture>& texture, std::size_t index);
    void setVertexSamplerState(const std::shared_ptr<SamplerState>& sampler, std::size_t index);
    void setFragmentSamplerState(const std::shared_ptr<SamplerState>& sampler, std::size_t index);
    void setDepthStencilState(const std::shared_ptr<DepthStencilState>& state);
    void setStencilReferenceValues(std::uint32_t front, std::uint32_t back);
    // Refused (logged) without a pipeline state.
    void drawPrimitives(PrimitiveType type, std::size_t vertexStart, std::size_t vertexCount);
    // Refused (logged) without a pipeline state or an index buffer, or when the indices leave the buffer.
    void drawIndexedPrimitives(PrimitiveType type, std::size_t indexCount, IndexType indexType,
                               const std::shared_ptr<Buffer>& indexBuffer, std::size_t indexBufferOffset);
    void endEncoding() override;
    // What the next draw puts on the attachment, one piece at a time: the box of a piece's vertices in
    // clip space after the divide (left, bottom, right, top; infinite where a vertex lies behind the eye)
    // and a digest of the piece's vertices and indices. A layer that draws only what changed compares the
    // pieces with the last frame's; a draw told of none counts whole, over its scissor.
    void addDrawnPiece(const std::array<float, 4>& box, std::uint64_t digest);
    // The box (as a piece's) the next draw's vertices lie in, for a draw told of no pieces: it still counts
    // whole, by its bytes, but over that box's pixels rather than its scissor.
    void addDrawnBox(const std::array<float, 4>& box);
    // The next draw writes every pixel of this box (as a piece's) whatever lay under it.
    void addCoveredBox(const std::array<float, 4>& box);

    const EncoderState& state() const { return _state; }
    std::size_t attachmentWidth() const { return _width; }
    std::size_t attachmentHeight() const { return _height; }

protected:
    RenderCommandEncoder(std::size_t width, std::size_t height);
    // Told of every state call after the state changed (a recording encoder logs it).
    virtual void recordCall(RecordKind kind, std::size_t index) { (void)kind, (void)index; }
    virtual void draw(PrimitiveType type, std::size_t vertexStart, std::size_t vertexCount,
                      std::size_t indexCount, IndexType indexType, const std::shared_ptr<Buffer>& indexBuffer,
                      std::size_t indexBufferOffset) = 0;
    virtual void end() = 0;
    virtual void piece(const std::array<float, 4>& box, std::uint64_t digest) { (void)box, (void)digest; }
    virtual void bound(const std::array<float, 4>& box) { (void)box; }
    virtual void covers(const std::array<float, 4>& box) { (void)box; }
    // Cuts the scissor of every later draw to the pass's render area (set before the first draw).
    void limitTo(const std::optional<ScissorRect>& area);
    bool usable(const char* call) const;
    bool checkDraw(const char* call, std::size_t vertexCount) const;

    EncoderState _state;
    std::size_t _width;
    std::size_t _height;
    std::optional<ScissorRect> _area;
};

class BlitCommandEncoder : public CommandEncoder
{
public:
    // Copies a region of one texture level and slice into another texture of the same format. Refused
    // (logged) when either region leaves its texture or the source is framebuffer-only.
    void copyFromTexture(const std::shared_ptr<Texture>& source, std::size_t sourceSlice,
                         std::size_t sourceLevel, Origin sourceOrigin, Size sourceSize,
                         const std::shared_ptr<Texture>& destination, std::size_t destinationSlice,
                         std::size_t destinationLevel, Origin destinationOrigin);
    // Fills levels 1 and up from level 0.
    void generateMipmaps(const std::shared_ptr<Texture>& texture);
    void endEncoding() override;

protected:
    BlitCommandEncoder() = default;
    // Told of every texture a call uses before the call (an encoder that runs later holds them).
    virtual void uses(const std::shared_ptr<Texture>& texture) { (void)texture; }
    virtual void copy(Texture& source, std::size_t sourceSlice, std::size_t sourceLevel, Origin sourceOrigin,
                      Size sourceSize, Texture& destination, std::size_t destinationSlice,
                      std::size_t destinationLevel, Origin destinationOrigin) = 0;
    virtual void mipmaps(Texture& texture) = 0;
    virtual void end() = 0;
};

// ---- Drawing layer -------------------------------------------------------------------------------------

// One thing a frame drew into a drawable, for the comparison with the last frame: a key of what decides
// its pixels (with the state it was drawn in) and the pixels it may touch.
struct DrawnItem
{
    std::uint64_t key = 0;
    ScissorRect pixels;

    friend bool operator==(const DrawnItem&, const DrawnItem&) = default;
};

// What a frame draws, as a 128-bit hash.
struct FrameDigest
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    friend bool operator==(const FrameDigest&, const FrameDigest&) = default;
};

class MetalLayer;

class Drawable
{
public:
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    MetalLayer* layer() const { return _layer; }

private:
    friend class MetalLayer;
    Drawable(MetalLayer* layer, std::shared_ptr<Texture> texture)
        : _layer(layer), _texture(std::move(texture))
    {
    }

    MetalLayer* _layer;
    std::shared_ptr<Texture> _texture;
};

// The surface a view draws into: hands out drawables of its drawable size (BGRA8Unorm, up to three in
// turn) and presents them to its window when it has one.
class MetalLayer
{
public:
    static std::shared_ptr<MetalLayer> create();
    ~MetalLayer();

    void setDevice(std::shared_ptr<Device> device);
    const std::shared_ptr<Device>& device() const { return _device; }
    PixelFormat pixelFormat() const { return PixelFormat::BGRA8Unorm; }
    void setPixelFormat(PixelFormat format); // only BGRA8Unorm is accepted
    void setFramebufferOnly(bool framebufferOnly)
    {
        _framebufferOnly = framebufferOnly;
        _windowSurface.reset();
    }
    bool framebufferOnly() const { return _framebufferOnly; }
    // In pixels; 0 × 0 until set. A new size makes new drawable textures.
    void setDrawableSize(Size size);
    Size drawableSize() const { return _drawableSize; }
    // Presenting blits the drawable into this window (null: headless). A framebuffer-only layer whose
    // drawable size is the window's draws straight into the window's back buffer instead (the device's
    // window surface), so presenting copies nothing.
    void setWindow(std::shared_ptr<Window> window)
    {
        _window = std::move(window);
        _windowSurface.reset();
        _keptInWindow.reset();
    }
    const std::shared_ptr<Window>& window() const { return _window; }

    // The next drawable; null without a device or with a zero drawable size.
    std::shared_ptr<Drawable> nextDrawable();
    // Called by the command buffer that presents it: `changed` holds every pixel that differs from the
    // frame this drawable showed when last presented (unset: any may).
    void present(const Drawable& drawable, const std::optional<ScissorRect>& changed);

    // Unchanged frames are skipped: a frame whose passes, states, draws, the bytes those draws read and
    // the contents of the textures they use all equal the last frame presented is neither drawn nor
    // presented, and the window goes on showing that frame. Off by default. While on, the device's
    // command buffers hold their work until commit (CommandBuffer::defersWork).
    void setSkipsUnchangedFrames(bool skips);
    bool skipsUnchangedFrames() const { return _skipsUnchangedFrames; }
    // The next frame is drawn and presented even when unchanged (the window lost what it showed). A new
    // drawable size does the same.
    void setNeedsDisplay()
    {
        _lastFrame.reset();
        _lastItems.reset();
    }
    // Frames presented and frames skipped since the layer was made.
    std::uint64_t presentedFrames() const { return _presentedFrames; }
    std::uint64_t skippedFrames() const { return _skippedFrames; }

    // Only what changed is drawn: the frame's draws are compared with the last frame's, and only the box
    // of those that changed, appeared or went (where they were and where they are) is drawn again, under a
    // scissor, into one drawable kept from frame to frame; presenting copies that box to the screen where
    // the window can show a part (Window::showsParts), the whole drawable elsewhere. Everything is
    // drawn after a new size, setNeedsDisplay, a frame that cannot be compared, or when the box covers
    // more than half of the pixels; the picture equals a whole redraw's. Where the window's back buffer
    // holds the frame shown at the drawable's own size (Window::drawsPartsInBack), the box is drawn
    // straight into it and the kept drawable falls behind; the next frame that needs the kept drawable
    // (one the window cannot take in part, or read back) is drawn whole. Off by default. While on, the
    // device's command buffers hold their work until commit.
    void setDrawsDamageOnly(bool damageOnly);
    bool drawsDamageOnly() const { return _drawsDamageOnly; }
    // The pixels the last frame drew: all of them, a box of them, or none.
    std::optional<ScissorRect> lastDamage() const { return _lastDamage; }
    // Frames drawn in part from a draw that wrote their whole box, with the clear and the draws under it
    // left out, since the layer was made.
    std::uint64_t partsDrawnFromCover() const { return _partsDrawnFromCover; }

    // Internal to the layer: the box a frame of these items must draw (unset: everything), and the
    // frame's outcome (null items: it could not be compared, and the next frame draws everything).
    std::optional<ScissorRect> damageFor(const std::vector<DrawnItem>* items) const;
    // Where a frame drawn over that box goes: the window's back buffer, where it holds the frame shown
    // and has the drawable's size, and null for the kept drawable. Where the kept drawable lacks parts
    // drawn into the window and the window cannot take this one, the box is made the whole frame.
    // A frame whose drawable is read back (`read`) goes to the kept drawable.
    std::shared_ptr<Texture> windowForPart(std::optional<ScissorRect>& damage, bool read);
    void frameDrawn(const std::vector<DrawnItem>* items, const std::optional<ScissorRect>& damage,
                    bool inWindow = false, bool fromCover = false);

    // Internal to the layer: whether a frame of this digest is the one presented last; the outcome of a
    // frame (a frame drawn without a digest is never equal to a later one).
    bool showsFrame(const FrameDigest& digest) const { return _lastFrame && *_lastFrame == digest; }
    void framePresented(const std::optional<FrameDigest>& digest);
    void frameSkipped() { ++_skippedFrames; }

private:
    MetalLayer() = default;

    std::shared_ptr<Device> _device;
    std::shared_ptr<Window> _window;
    bool _framebufferOnly = true;
    Size _drawableSize;
    std::array<std::shared_ptr<Texture>, 3> _textures{};
    std::array<bool, 3> _texturesFramebufferOnly{};
    std::size_t _next = 0;
    std::shared_ptr<Texture> _windowSurface;
    bool _skipsUnchangedFrames = false;
    std::optional<FrameDigest> _lastFrame;
    bool _drawsDamageOnly = false;
    std::shared_ptr<Texture> _kept;         // the drawable kept between frames while drawing damage only
    std::shared_ptr<Texture> _keptInWindow; // the window's back buffer, for parts drawn straight into it
    bool _keptBehind = false;               // parts were drawn into the window and not into _kept
    bool _drewInWindow = false;             // the last frame's part went to the window
    std::optional<std::vector<DrawnItem>> _lastItems;
    std::optional<ScissorRect> _lastDamage;
    std::uint64_t _presentedFrames = 0;
    std::uint64_t _skippedFrames = 0;
    std::uint64_t _partsDrawnFromCover = 0;
};

// ---- Command buffers and the queue ---------------------------------------------------------------------

class DeferredWork;

class CommandBuffer : public std::enable_shared_from_this<CommandBuffer>
{
public:
    using Handler = std::function<void(CommandBuffer&)>;
    virtual ~CommandBuffer();

    std::uint64_t id() const { return _id; }
    CommandBufferStatus status() const { return _status; }
    const std::shared_ptr<Device>& device() const { return _device; }
    // Null (logged) while another encoder of this buffer is open, after the commit, or when the pass has
    // no attachment or attachments of different sizes.
    std::shared_ptr<RenderCommandEncoder> renderCommandEncoder(const RenderPassDescriptor& descriptor);
    std::shared_ptr<BlitCommandEncoder> blitCommandEncoder();
    void presentDrawable(const std::shared_ptr<Drawable>& drawable);
    // Runs on the main thread once the buffer's work is done.
    void addCompletedHandler(Handler handler);
    void commit();
    // Completes this buffer and every buffer committed before it, running their handlers.
    void waitUntilCompleted();

    // Whether the encoders' work is held until commit: on a device with a layer that skips unchanged
    // frames (decided when the buffer is made). At commit such a buffer that presents only to skipping
    // layers, each of which shows a frame equal to this one, does nothing and presents nothing.
    bool defersWork() const { return _deferred != nullptr; }
    // A buffer whose results are read back (a capture of its drawable) must run even when unchanged, and
    // draws into its drawable itself, never straight into the window.
    void setSkippable(bool skippable) { _skippable = skippable; }
    // Whether the commit skipped the buffer's work.
    bool wasSkipped() const { return _skipped; }

    // Internal to the layer: whether the buffer's work is done (waiting for it when asked).
    virtual bool isDone(bool wait) = 0;
    // Internal to the layer: whether the buffer is done, as isDone, or was skipped.
    bool isFinished(bool wait) { return _skipped || isDone(wait); }
    // Internal to the layer: marks the buffer completed and runs its handlers.
    void complete();

protected:
    explicit CommandBuffer(std::shared_ptr<Device> device);
    virtual std::shared_ptr<RenderCommandEncoder>
    makeRenderEncoder(const RenderPassDescriptor& descriptor, std::size_t width, std::size_t height) = 0;
    virtual std::shared_ptr<BlitCommandEncoder> makeBlitEncoder() = 0;
    // After the drawables are presented (`presented`: one went to a window, which sent the work on):
    // whether the commit completes at once.
    virtual bool committed(bool presented) = 0;
    // After the buffer completed, before its handlers run.
    virtual void completed() {}

    std::shared_ptr<Device> _device;

private:
    // Runs the held work through this device's own encoders; whether the buffer was skipped instead.
    bool runDeferredWork();

    std::uint64_t _id;
    CommandBufferStatus _status = CommandBufferStatus::NotEnqueued;
    std::weak_ptr<CommandEncoder> _openEncoder;
    std::vector<std::shared_ptr<Drawable>> _drawables;
    std::vector<Handler> _handlers;
    std::unique_ptr<DeferredWork> _deferred;
    bool _skippable = true;
    bool _skipped = false;
};

class CommandQueue
{
public:
    std::shared_ptr<CommandBuffer> commandBuffer();
    const std::shared_ptr<Device>& device() const { return _device; }

private:
    friend class Device;
    explicit CommandQueue(std::shared_ptr<Device> device) : _device(std::move(device)) {}
    std::shared_ptr<Device> _device;
};

// Runs the completion handlers of every committed command buffer whose work is done (in commit order).
void pollCompletedCommandBuffers();

// A counting semaphore for frames in flight. wait() takes one unit; while none is left it waits for the
// oldest command buffer in flight to complete (its handlers may signal). False, taking nothing, when none
// is left and no command buffer is in flight (the wait could never end).
class Semaphore
{
public:
    explicit Semaphore(int value) : _value(value) {}
    [[nodiscard]] bool wait();
    void signal() { ++_value; }
    int value() const { return _value; }

private:
    int _value;
};

// ---- The device ---------------------------------------------------------------------------------------

// Creating calls validate their arguments here, then the kind of device makes the object.
class Device : public std::enable_shared_from_this<Device>
{
public:
    virtual ~Device() = default;

    DeviceKind kind() const { return _kind; }
    // The answers' renderer name.
    std::string name() const;
    // True for the answers' feature set and every set numbered below it.
    bool supportsFeatureSet(int featureSet) const;

    std::shared_ptr<CommandQueue> newCommandQueue();
    // Null for a length of 0.
    std::shared_ptr<Buffer> newBuffer(std::size_t length, unsigned int options);
    // Null (logged) for a zero size, an unsupported format, a side beyond 16384, a mip count the size does
    // not have, or a cube texture that is not square.
    std::shared_ptr<Texture> newTexture(const TextureDescriptor& descriptor);
    std::shared_ptr<SamplerState> newSamplerState(const SamplerDescriptor& descriptor);
    // Compiles one stage; null with the reason in `error` when its binding lines are malformed or the
    // stage does not compile.
    std::shared_ptr<Library> newLibrary(std::string_view source, std::string* error);
    // Null with the reason in `error` when a function is missing or of the wrong stage, or the two do not
    // link.
    std::shared_ptr<RenderPipelineState> newRenderPipelineState(const RenderPipelineDescriptor& descriptor,
                                                                std::string* error);
    std::shared_ptr<DepthStencilState> newDepthStencilState(const DepthStencilDescriptor& descriptor);

    // The log of a RECORDING device; null for an OPENGL device.
    virtual Recording* recording() { return nullptr; }

    // Textures one fragment stage samples at most (the driver's limit, capped at kMaxTextureBindings).
    virtual std::size_t maxFragmentTextures() const { return kMaxTextureBindings; }
    // Whether every fragment invocation belongs to one primitive, so that an index into a texture array
    // that is constant over each primitive may pick the texture: true for the software rasterizers, whose
    // invocations never span two triangles; false for GPUs, which group fragments of several primitives.
    virtual bool shadesPrimitivesApart() const { return true; }

protected:
    explicit Device(DeviceKind kind) : _kind(kind) {}

    friend class CommandQueue;
    friend class MetalLayer;
    virtual std::shared_ptr<CommandBuffer> makeCommandBuffer() = 0;
    virtual std::shared_ptr<Buffer> makeBuffer(std::size_t length) = 0;
    virtual std::shared_ptr<Texture> makeTexture(const TextureDescriptor& descriptor,
                                                 bool framebufferOnly) = 0;
    virtual std::shared_ptr<SamplerState> makeSamplerState(const SamplerDescriptor& descriptor) = 0;
    virtual std::shared_ptr<Library> makeLibrary(ShaderInterface interface, std::string_view source,
                                                 std::string* error) = 0;
    virtual std::shared_ptr<RenderPipelineState>
    makeRenderPipelineState(const RenderPipelineDescriptor& descriptor, std::string* error) = 0;
    virtual std::shared_ptr<DepthStencilState>
    makeDepthStencilState(const DepthStencilDescriptor& descriptor) = 0;
    // Shows a drawable's texture in a window (nothing headless); `changed` as MetalLayer::present.
    virtual void present(const Texture& texture, Window* window,
                         const std::optional<ScissorRect>& changed) = 0;
    // A drawable that is the window's own back buffer, of the window's drawable size: passes draw straight
    // into what the window shows and presenting only shows it. Null where the device has no such thing.
    virtual std::shared_ptr<Texture> makeWindowSurface(const TextureDescriptor& descriptor, Window& window)
    {
        (void)descriptor, (void)window;
        return nullptr;
    }
    // Whether a frame of this drawable texture, changed in part, may be drawn straight into the window's
    // back buffer (a window surface) over the frame of it the window shows (Window::drawsPartsInBack).
    virtual bool drawsPartInWindow(const Texture& texture, Window& window)
    {
        (void)texture, (void)window;
        return false;
    }

private:
    friend class CommandBuffer;
    DeviceKind _kind;
    int _layersSkippingFrames = 0; // MetalLayer keeps it: layers that skip frames or draw damage only
};

// A device that records instead of drawing.
std::shared_ptr<Device> createRecordingDevice();
// An OpenGL device: on the window's context, or headless (EGL surfaceless) without a window. Null
// (logged) when no context can be made. The process has one GL context: a later device uses the
// context the first one made.
std::shared_ptr<Device> createOpenGLDevice(const std::shared_ptr<Window>& window = nullptr);
// The device of the kind chosen by setDefaultDeviceKind (OPENGL, headless, unless chosen otherwise).
std::shared_ptr<Device> createSystemDefaultDevice();
void setDefaultDeviceKind(DeviceKind kind);
DeviceKind defaultDeviceKind();

} // namespace platform::metal
