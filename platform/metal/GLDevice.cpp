// The OpenGL device: OpenGL 4.5 (compatibility profile) on Mesa, headless through EGL's surfaceless
// platform or on a Window's context. One context per process, current on the main thread, which is the
// only thread that calls GL.
//
// Metal's conventions are kept with the clip control (upper-left origin, depth 0 to 1): memory row 0 of
// every attachment is the top of the picture, so viewport and scissor rectangles pass through, rendered
// textures sample the right way up and read-backs come top first. Commands run as they are encoded; a
// commit inserts a fence, and the command buffer is done once the fence has signalled. Buffers are
// persistently mapped (the CPU writes what the device reads, like shared storage). GL state is cached
// so that a draw only changes what differs from the one before it.

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/metal/LayerLog.h"
#include "platform/metal/Metal.h"
#include "platform/metal/Window.h"

namespace platform::metal
{

namespace
{

constexpr std::size_t kVertexTextureUnitBase = 16;

// ---- Formats --------------------------------------------------------------------------------------

struct GLFormat
{
    GLenum internalFormat = 0;
    GLenum format = 0; // upload and read format (0 for compressed formats)
    GLenum type = 0;
    bool alphaFromRed = false; // A8: sampled as (0, 0, 0, red)
};

GLFormat glFormat(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::A8Unorm:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, true};
    case PixelFormat::R8Unorm:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case PixelFormat::RG8Unorm:
        return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE};
    case PixelFormat::B5G6R5Unorm:
        return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case PixelFormat::A1BGR5Unorm:
        return {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case PixelFormat::ABGR4Unorm:
        return {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case PixelFormat::BGR5A1Unorm:
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case PixelFormat::RGBA8Unorm:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case PixelFormat::BGRA8Unorm:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case PixelFormat::RGBA32Float:
        return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case PixelFormat::Depth32Float:
        return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT};
    case PixelFormat::Depth24Unorm_Stencil8:
        return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
    case PixelFormat::Depth32Float_Stencil8:
        return {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV};
    case PixelFormat::ETC2_RGB8:
        return {GL_COMPRESSED_RGB8_ETC2};
    case PixelFormat::EAC_RGBA8:
        return {GL_COMPRESSED_RGBA8_ETC2_EAC};
    case PixelFormat::BC1_RGBA:
        return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT};
    case PixelFormat::BC2_RGBA:
        return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT};
    case PixelFormat::BC3_RGBA:
        return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT};
    case PixelFormat::ASTC_4x4_LDR:
        return {GL_COMPRESSED_RGBA_ASTC_4x4_KHR};
    case PixelFormat::ASTC_5x5_LDR:
        return {GL_COMPRESSED_RGBA_ASTC_5x5_KHR};
    case PixelFormat::ASTC_6x6_LDR:
        return {GL_COMPRESSED_RGBA_ASTC_6x6_KHR};
    case PixelFormat::ASTC_8x5_LDR:
        return {GL_COMPRESSED_RGBA_ASTC_8x5_KHR};
    case PixelFormat::ASTC_8x6_LDR:
        return {GL_COMPRESSED_RGBA_ASTC_8x6_KHR};
    case PixelFormat::ASTC_8x8_LDR:
        return {GL_COMPRESSED_RGBA_ASTC_8x8_KHR};
    case PixelFormat::ASTC_10x5_LDR:
        return {GL_COMPRESSED_RGBA_ASTC_10x5_KHR};
    default:
        return {};
    }
}

// ---- Enumerations ---------------------------------------------------------------------------------

GLenum glCompare(CompareFunction function)
{
    static constexpr GLenum table[] = {GL_NEVER,  GL_LESS,  GL_LEQUAL,   GL_GREATER,
                                       GL_GEQUAL, GL_EQUAL, GL_NOTEQUAL, GL_ALWAYS};
    return table[static_cast<std::size_t>(function)];
}

GLenum glStencilOperation(StencilOperation operation)
{
    static constexpr GLenum table[] = {GL_KEEP, GL_ZERO, GL_REPLACE,   GL_INVERT,
                                       GL_INCR, GL_DECR, GL_INCR_WRAP, GL_DECR_WRAP};
    return table[static_cast<std::size_t>(operation)];
}

GLenum glBlendFactor(BlendFactor factor)
{
    static constexpr GLenum table[] = {GL_ZERO,
                                       GL_ONE,
                                       GL_SRC_COLOR,
                                       GL_ONE_MINUS_SRC_COLOR,
                                       GL_SRC_ALPHA,
                                       GL_ONE_MINUS_SRC_ALPHA,
                                       GL_DST_COLOR,
                                       GL_ONE_MINUS_DST_COLOR,
                                       GL_DST_ALPHA,
                                       GL_ONE_MINUS_DST_ALPHA,
                                       GL_SRC_ALPHA_SATURATE,
                                       GL_CONSTANT_COLOR,
                                       GL_ONE_MINUS_CONSTANT_COLOR,
                                       GL_CONSTANT_ALPHA,
                                       GL_ONE_MINUS_CONSTANT_ALPHA};
    return table[static_cast<std::size_t>(factor)];
}

GLenum glBlendOperation(BlendOperation operation)
{
    static constexpr GLenum table[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN,
                                       GL_MAX};
    return table[static_cast<std::size_t>(operation)];
}

GLenum glPrimitive(PrimitiveType type)
{
    static constexpr GLenum table[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP};
    return table[static_cast<std::size_t>(type)];
}

GLenum glAddressMode(SamplerAddressMode mode)
{
    static constexpr GLenum table[] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE,
                                       GL_MIRROR_CLAMP_TO_EDGE};
    return table[static_cast<std::size_t>(mode)];
}

struct GLVertexFormat
{
    GLint size;
    GLenum type;
    GLboolean normalized;
};

GLVertexFormat glVertexFormat(VertexFormat format)
{
    switch (format)
    {
    case VertexFormat::Float:
        return {1, GL_FLOAT, GL_FALSE};
    case VertexFormat::Float2:
        return {2, GL_FLOAT, GL_FALSE};
    case VertexFormat::Float3:
        return {3, GL_FLOAT, GL_FALSE};
    case VertexFormat::Float4:
        return {4, GL_FLOAT, GL_FALSE};
    case VertexFormat::Int:
        return {1, GL_INT, GL_FALSE};
    case VertexFormat::Int2:
        return {2, GL_INT, GL_FALSE};
    case VertexFormat::Int3:
        return {3, GL_INT, GL_FALSE};
    case VertexFormat::Int4:
        return {4, GL_INT, GL_FALSE};
    case VertexFormat::UShort2:
        return {2, GL_UNSIGNED_SHORT, GL_FALSE};
    case VertexFormat::UShort4:
        return {4, GL_UNSIGNED_SHORT, GL_FALSE};
    case VertexFormat::UChar4:
        return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case VertexFormat::UChar4Normalized:
        return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case VertexFormat::Invalid:
        break;
    }
    return {0, GL_FLOAT, GL_FALSE};
}

// ---- The context and its state cache ----------------------------------------------------------------

// What the last draw left set, so that the next one changes only what differs.
struct BlendState
{
    bool enabled = false;
    GLenum equations[2] = {GL_FUNC_ADD, GL_FUNC_ADD};
    GLenum factors[4] = {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
    unsigned int writeMask = ColorWriteMaskAll;
};

struct FaceStencil
{
    GLenum function = GL_ALWAYS;
    GLint reference = 0;
    GLuint readMask = 0xFFFFFFFF;
    GLenum ops[3] = {GL_KEEP, GL_KEEP, GL_KEEP};
    GLuint writeMask = 0xFFFFFFFF;
};

struct StateCache
{
    GLuint framebuffer = 0;
    GLuint program = 0;
    GLuint vertexArray = 0;
    std::array<GLuint, 32> textures{};
    std::array<GLuint, 32> samplers{};
    std::array<BlendState, kMaxColorAttachments> blend{};
    bool depthTest = false;
    GLenum depthFunction = GL_LESS;
    bool depthWrite = true;
    bool stencilTest = false;
    FaceStencil front;
    FaceStencil back;
    CullMode cullMode = CullMode::None;
    GLenum frontFace = GL_CCW;
    Viewport viewport{-1, -1, -1, -1, 0, 1};
    ScissorRect scissor{0, 0, 0, 0};
    bool lowerLeft = false; // the clip origin: lower left for the window's back buffer, upper left else
    bool valid = false;     // false: everything is set again on the next draw
};

// The window's own depth and stencil planes stand for a window pass's: their clears wait for their first
// use, as a depth-stencil texture's (GLTexture::clearLater).
struct WindowPlanes
{
    bool depthPending = false;
    bool stencilPending = false;
    GLfloat depth = 1;
    GLint stencil = 0;
};

// Framebuffers by their attachments (texture name and level of colour 0 to 3, depth, stencil).
using FramebufferKey = std::array<GLuint, 12>;

class GLContext
{
public:
    static GLContext* instance() { return s_instance.get(); }
    // Makes the process context: on the window's, or headless. Null (logged) when it cannot be made.
    static GLContext* create(const std::shared_ptr<Window>& window);

    ~GLContext();

    StateCache& cache() { return _cache; }
    WindowPlanes& windowPlanes() { return _windowPlanes; }
    const std::shared_ptr<Window>& window() const { return _window; }
    // Sets the clip origin for the framebuffer drawn next; changing it has every state set again.
    void useClipOrigin(bool lowerLeft)
    {
        if (lowerLeft == _cache.lowerLeft)
            return;
        glClipControl(lowerLeft ? GL_LOWER_LEFT : GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        _cache.lowerLeft = lowerLeft;
        _cache.valid = false;
    }
    // After each draw. The driver holds what it was given until it has drawn it, a frame of many draws
    // growing its memory with every draw; so draws go to it in runs, and a run waits until the one before
    // it has been drawn: never more than two runs are queued, however many draws a frame has.
    void drawIssued()
    {
        if (++_drawsInRun < kDrawsPerRun)
            return;
        _drawsInRun = 0;
        if (_runFence != nullptr)
        {
            glClientWaitSync(_runFence, GL_SYNC_FLUSH_COMMANDS_BIT, kRunWaitNs);
            glDeleteSync(_runFence);
        }
        _runFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    GLuint framebuffer(const FramebufferKey& key, const std::array<bool, kMaxColorAttachments>& colors,
                       bool depthAndStencilTogether);
    // A texture is going away: its framebuffers go with it.
    void forgetTexture(GLuint texture);

private:
    GLContext() = default;
    void setUp();

    inline static std::unique_ptr<GLContext> s_instance;
    std::shared_ptr<Window> _window;
    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLContext _context = EGL_NO_CONTEXT;
    static constexpr int kDrawsPerRun = 256;
    static constexpr GLuint64 kRunWaitNs = 10'000'000'000; // a bound; a run is drawn long before

    StateCache _cache;
    WindowPlanes _windowPlanes;
    int _drawsInRun = 0;
    GLsync _runFence = nullptr;
    std::map<FramebufferKey, GLuint> _framebuffers;
};

GLContext* GLContext::create(const std::shared_ptr<Window>& window)
{
    // A window that only this context still holds is gone with its run: its context goes with it, and
    // a later run's window takes the process context over.
    if (s_instance && s_instance->_window && s_instance->_window.use_count() == 1 &&
        window != s_instance->_window)
    {
        // Its names are released on its own context.
        (void)s_instance->_window->makeCurrent();
        s_instance.reset();
    }
    if (s_instance)
    {
        if (window && window != s_instance->_window)
        {
            layerLog("METAL: the process already has an OpenGL context; a window cannot take another");
            return nullptr;
        }
        return s_instance.get();
    }
    std::unique_ptr<GLContext> context(new GLContext());
    if (window)
    {
        if (!window->makeCurrent())
        {
            layerLog("METAL: the window's OpenGL context cannot be made current");
            return nullptr;
        }
        context->_window = window;
    }
    else
    {
        context->_display =
            eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (context->_display == EGL_NO_DISPLAY || !eglInitialize(context->_display, nullptr, nullptr) ||
            !eglBindAPI(EGL_OPENGL_API))
        {
            layerLog("METAL: no headless EGL display");
            return nullptr;
        }
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     4,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     5,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                     EGL_NONE};
        context->_context =
            eglCreateContext(context->_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context->_context == EGL_NO_CONTEXT ||
            !eglMakeCurrent(context->_display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->_context))
        {
            layerLog("METAL: no OpenGL 4.5 compatibility context on the headless display");
            return nullptr;
        }
    }
    // Memory the driver frees every frame stays with the process instead of being handed back to the
    // kernel and faulted in again on the next frame. Blocks of a megabyte or more (textures, decoded
    // images, drawables, read-backs) get mappings of their own, which go back to the kernel when they are
    // freed instead of leaving holes in the heap.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    context->setUp();
    s_instance = std::move(context);
    return s_instance.get();
}

void GLContext::setUp()
{
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glEnable(GL_PRIMITIVE_RESTART_FIXED_INDEX);
    glEnable(GL_SCISSOR_TEST);
    // A flat varying takes the value of a primitive's first vertex, as Metal's does.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GLContext::~GLContext()
{
    if (_runFence != nullptr)
        glDeleteSync(_runFence);
    for (const auto& [key, name] : _framebuffers)
        glDeleteFramebuffers(1, &name);
    if (_context != EGL_NO_CONTEXT)
    {
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(_display, _context);
    }
}

GLuint GLContext::framebuffer(const FramebufferKey& key, const std::array<bool, kMaxColorAttachments>& colors,
                              bool depthAndStencilTogether)
{
    auto found = _framebuffers.find(key);
    if (found != _framebuffers.end())
        return found->second;
    GLuint name = 0;
    glCreateFramebuffers(1, &name);
    std::array<GLenum, kMaxColorAttachments> drawBuffers{};
    for (std::size_t i = 0; i < kMaxColorAttachments; ++i)
    {
        drawBuffers[i] = colors[i] ? static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i) : GL_NONE;
        if (colors[i])
            glNamedFramebufferTexture(name, static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i), key[i * 2],
                                      static_cast<GLint>(key[i * 2 + 1]));
    }
    glNamedFramebufferDrawBuffers(name, static_cast<GLsizei>(drawBuffers.size()), drawBuffers.data());
    if (depthAndStencilTogether)
    {
        glNamedFramebufferTexture(name, GL_DEPTH_STENCIL_ATTACHMENT, key[8], static_cast<GLint>(key[9]));
    }
    else
    {
        if (key[8] != 0)
            glNamedFramebufferTexture(name, GL_DEPTH_ATTACHMENT, key[8], static_cast<GLint>(key[9]));
        if (key[10] != 0)
            glNamedFramebufferTexture(name, GL_STENCIL_ATTACHMENT, key[10], static_cast<GLint>(key[11]));
    }
    const GLenum status = glCheckNamedFramebufferStatus(name, GL_DRAW_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        layerLog("METAL: render pass attachments are incomplete (" + std::to_string(status) + ")");
    _framebuffers.emplace(key, name);
    return name;
}

void GLContext::forgetTexture(GLuint texture)
{
    for (auto it = _framebuffers.begin(); it != _framebuffers.end();)
    {
        const FramebufferKey& key = it->first;
        bool uses = false;
        for (std::size_t i = 0; i < key.size(); i += 2)
            uses = uses || key[i] == texture;
        if (uses)
        {
            if (_cache.framebuffer == it->second)
            {
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
                _cache.framebuffer = 0;
            }
            glDeleteFramebuffers(1, &it->second);
            it = _framebuffers.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (GLuint& unit : _cache.textures)
    {
        if (unit == texture)
            unit = 0;
    }
}

// ---- Resources ------------------------------------------------------------------------------------

class GLBuffer final : public Buffer
{
public:
    // The storage is made, mapped and zeroed as far as the buffer is used, growing by powers of two up to
    // its length: the driver zeroes what it allocates, so a ring entry that no frame fills would cost its
    // whole length for nothing.
    explicit GLBuffer(std::size_t length) : Buffer(length) { glCreateBuffers(1, &_name); }
    ~GLBuffer() override { release(); }
    // Null when the storage could not be mapped.
    void* contents() override { return contents(length()); }
    void* contents(std::size_t reach) override
    {
        reach = std::min(reach, length());
        if (!_storageMade || reach > _storageLength)
            grow(reach);
        return _contents;
    }
    // The buffer's name for a draw, which reads no further than its encoder checked and reached.
    GLuint name()
    {
        if (!_storageMade)
            grow(0);
        return _name;
    }

private:
    static constexpr std::size_t kLeastStorage = 4096;

    void release()
    {
        if (_contents != nullptr)
            glUnmapNamedBuffer(_name);
        glDeleteBuffers(1, &_name);
        _contents = nullptr;
    }

    // Immutable storage cannot grow: a larger one is made under a new name, with what the old one held.
    // Draws already issued keep reading the old storage, which the driver frees after them.
    void grow(std::size_t reach)
    {
        const std::size_t grown = std::min(length(), std::bit_ceil(std::max(reach, kLeastStorage)));
        GLuint name = 0;
        glCreateBuffers(1, &name);
        const GLbitfield flags =
            GL_MAP_WRITE_BIT | GL_MAP_READ_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
        glNamedBufferStorage(name, static_cast<GLsizeiptr>(grown), nullptr, flags);
        auto* bytes = static_cast<unsigned char*>(
            glMapNamedBufferRange(name, 0, static_cast<GLsizeiptr>(grown), flags));
        if (bytes == nullptr)
        {
            layerLog("METAL: a buffer of " + std::to_string(grown) + " bytes cannot be mapped");
            glDeleteBuffers(1, &name);
            _storageMade = true; // draws name the buffer as it was
            return;
        }
        // Only pages that are not zero already are written: reading one costs no memory.
        constexpr std::size_t kPage = 4096;
        for (std::size_t at = _storageLength; at < grown; at += kPage)
        {
            const std::size_t size = std::min(kPage, grown - at);
            unsigned char* page = bytes + at;
            if (page[0] != 0 || std::memcmp(page, page + 1, size - 1) != 0)
                std::memset(page, 0, size);
        }
        if (_contents != nullptr)
            std::memcpy(bytes, _contents, _storageLength);
        release();
        _name = name;
        _contents = bytes;
        _storageLength = grown;
        _storageMade = true;
    }

    GLuint _name = 0;
    bool _storageMade = false;
    std::size_t _storageLength = 0;
    void* _contents = nullptr;
};

class GLTexture final : public Texture
{
public:
    GLTexture(const TextureDescriptor& descriptor, bool framebufferOnly)
        : Texture(descriptor, framebufferOnly), _format(glFormat(descriptor.pixelFormat))
    {
        const GLenum target =
            descriptor.textureType == TextureType::TypeCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        glCreateTextures(target, 1, &_name);
        // A 2D chain gets its levels past 0 when one is first used (useLevel): most textures are made
        // mipmapped and never have mipmaps, and the driver would keep a third more for each.
        _levelsLater = target == GL_TEXTURE_2D && descriptor.mipmapLevelCount > 1 && _format.format != 0;
        // A depth or stencil plane gets its storage when first used: a 2D frame whose draws test neither
        // never touches the screen's planes, which the driver would keep (and zero) in full.
        const PixelFormatLayout layout = pixelFormatLayout(descriptor.pixelFormat);
        _storageLater = target == GL_TEXTURE_2D && (layout.hasDepth || layout.hasStencil);
        if (_levelsLater)
        {
            allocateLevels(0, 0);
            glTextureParameteri(_name, GL_TEXTURE_MAX_LEVEL, 0);
        }
        else if (!_storageLater)
        {
            allocateStorage();
        }
        if (_format.alphaFromRed)
        {
            const GLint swizzle[] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
            glTextureParameteriv(_name, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        if (_levelsLater)
            setStorageBytes(levelBytes(0, 0));
    }
    // The window's back buffer: no texture of its own.
    struct WindowSurface
    {
    };
    GLTexture(const TextureDescriptor& descriptor, WindowSurface)
        : Texture(descriptor, true), _format(glFormat(descriptor.pixelFormat)), _windowSurface(true)
    {
    }
    ~GLTexture() override
    {
        if (_windowSurface)
            return;
        if (GLContext* context = GLContext::instance())
            context->forgetTexture(_name);
        glDeleteTextures(1, &_name);
    }
    GLuint name() const { return _name; }
    bool isWindowSurface() const { return _windowSurface; }

    // A pass that clears a depth or stencil plane only marks it; the clear is done before anything
    // reads or writes the plane (a draw that tests it, a read, a copy, a write or sampling), so a plane
    // that nothing uses is never cleared.
    void clearLater(bool depth, float depthValue, bool stencil, GLint stencilValue, std::size_t level)
    {
        // One clear is held per plane: one marked on another level is done first.
        if ((depth && _pendingDepth.pending && _pendingDepth.level != level) ||
            (stencil && _pendingStencil.pending && _pendingStencil.level != level))
            resolveClears();
        if (depth)
            _pendingDepth = PendingClear{true, depthValue, 0, level};
        if (stencil)
            _pendingStencil = PendingClear{true, 0, stencilValue, level};
    }
    bool hasPendingClear() const { return _pendingDepth.pending || _pendingStencil.pending; }
    bool hasPendingDepthClear() const { return _pendingDepth.pending; }
    bool hasPendingStencilClear() const { return _pendingStencil.pending; }
    // Does the marked clears now.
    void resolveClears();

    // Before the texture is attached to a framebuffer that is drawn into or cleared, sampled, written or
    // read: a plane made without storage gets it.
    void useStorage()
    {
        if (!_storageLater)
            return;
        _storageLater = false;
        allocateStorage();
    }

    // Before a level is written, read, copied, drawn into or made from the others: past level 0, the
    // whole chain is given its storage the first time.
    void useLevel(std::size_t level)
    {
        useStorage();
        if (!_levelsLater || level == 0)
            return;
        _levelsLater = false;
        allocateLevels(1, mipmapLevelCount() - 1);
        setStorageBytes(levelBytes(0, mipmapLevelCount() - 1));
        glTextureParameteri(_name, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(mipmapLevelCount() - 1));
    }

protected:
    void write(const Region& region, std::size_t level, std::size_t slice, const void* bytes,
               std::size_t rowBytes) override
    {
        if (_windowSurface)
        {
            layerLog("METAL: the window's drawable takes no texels");
            return;
        }
        resolveClears();
        useLevel(level);
        const PixelFormatLayout layout = pixelFormatLayout(pixelFormat());
        const std::size_t tightRow = bytesPerRow(pixelFormat(), region.width);
        const std::size_t rows = (region.height + layout.blockHeight - 1) / layout.blockHeight;
        const auto* source = static_cast<const std::uint8_t*>(bytes);
        std::vector<std::uint8_t> tight;
        if (rowBytes != tightRow)
        {
            tight.resize(tightRow * rows);
            for (std::size_t row = 0; row < rows; ++row)
                std::memcpy(tight.data() + row * tightRow, source + row * rowBytes, tightRow);
            source = tight.data();
        }
        const auto x = static_cast<GLint>(region.x);
        const auto y = static_cast<GLint>(region.y);
        const auto w = static_cast<GLsizei>(region.width);
        const auto h = static_cast<GLsizei>(region.height);
        const auto l = static_cast<GLint>(level);
        const bool cube = textureType() == TextureType::TypeCube;
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        if (_format.format == 0)
        {
            const auto size = static_cast<GLsizei>(tightRow * rows);
            if (cube)
                glCompressedTextureSubImage3D(_name, l, x, y, static_cast<GLint>(slice), w, h, 1,
                                              _format.internalFormat, size, source);
            else
                glCompressedTextureSubImage2D(_name, l, x, y, w, h, _format.internalFormat, size, source);
        }
        else if (cube)
        {
            glTextureSubImage3D(_name, l, x, y, static_cast<GLint>(slice), w, h, 1, _format.format,
                                _format.type, source);
        }
        else
        {
            glTextureSubImage2D(_name, l, x, y, w, h, _format.format, _format.type, source);
        }
    }

    void read(void* bytes, std::size_t rowBytes, const Region& region, std::size_t level) override
    {
        if (_windowSurface)
            return; // framebuffer-only: refused before it gets here
        resolveClears();
        useLevel(level);
        const std::size_t pixel = static_cast<std::size_t>(pixelFormatLayout(pixelFormat()).bytesPerBlock);
        glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(rowBytes % pixel == 0 ? rowBytes / pixel : 0));
        glGetTextureSubImage(_name, static_cast<GLint>(level), static_cast<GLint>(region.x),
                             static_cast<GLint>(region.y), 0, static_cast<GLsizei>(region.width),
                             static_cast<GLsizei>(region.height), 1, _format.format, _format.type,
                             static_cast<GLsizei>(rowBytes * region.height), bytes);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    }

private:
    struct PendingClear
    {
        bool pending = false;
        float depth = 1;
        GLint stencil = 0;
        std::size_t level = 0;
    };

    // Storage of the levels, contents undefined; the texture is bound for it on the active unit, whose
    // binding is then put back.
    void allocateLevels(std::size_t first, std::size_t last)
    {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, _name);
        for (std::size_t level = first; level <= last; ++level)
        {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(_format.internalFormat),
                         static_cast<GLsizei>(widthOfLevel(level)),
                         static_cast<GLsizei>(heightOfLevel(level)), 0, _format.format, _format.type,
                         nullptr);
        }
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }

    // The storage of every level, contents undefined.
    void allocateStorage()
    {
        glTextureStorage2D(_name, static_cast<GLsizei>(mipmapLevelCount()), _format.internalFormat,
                           static_cast<GLsizei>(width()), static_cast<GLsizei>(height()));
        glTextureParameteri(_name, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(mipmapLevelCount() - 1));
        setStorageBytes(levelBytes(0, mipmapLevelCount() - 1));
    }

    GLFormat _format;
    GLuint _name = 0;
    bool _levelsLater = false;
    bool _storageLater = false;
    bool _windowSurface = false;
    PendingClear _pendingDepth;
    PendingClear _pendingStencil;
};

bool isWindowSurface(const std::shared_ptr<Texture>& texture)
{
    return texture && static_cast<const GLTexture&>(*texture).isWindowSurface();
}

// Clears ignore the scissor and the write masks, which the cache must then set again.
void clearPlanes(GLuint framebuffer, bool depth, GLfloat depthValue, bool stencil, GLint stencilValue,
                 bool together)
{
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMaskSeparate(GL_FRONT_AND_BACK, 0xFFFFFFFF);
    if (depth && stencil && together)
    {
        glClearNamedFramebufferfi(framebuffer, GL_DEPTH_STENCIL, 0, depthValue, stencilValue);
    }
    else
    {
        if (depth)
            glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &depthValue);
        if (stencil)
            glClearNamedFramebufferiv(framebuffer, GL_STENCIL, 0, &stencilValue);
    }
    glEnable(GL_SCISSOR_TEST);
    if (GLContext* context = GLContext::instance())
        context->cache().valid = false;
}

void GLTexture::resolveClears()
{
    useStorage();
    GLContext* context = GLContext::instance();
    if (!hasPendingClear() || context == nullptr)
        return;
    const PendingClear depth = _pendingDepth;
    const PendingClear stencil = _pendingStencil;
    _pendingDepth = {};
    _pendingStencil = {};
    useLevel(depth.pending ? depth.level : 0);
    useLevel(stencil.pending ? stencil.level : 0);
    const std::array<bool, kMaxColorAttachments> noColour{};
    const bool together = depth.pending && stencil.pending && depth.level == stencil.level;
    if (together)
    {
        FramebufferKey key{};
        key[8] = key[10] = _name;
        key[9] = key[11] = static_cast<GLuint>(depth.level);
        clearPlanes(context->framebuffer(key, noColour, true), true, depth.depth, true, stencil.stencil,
                    true);
        return;
    }
    if (depth.pending)
    {
        FramebufferKey key{};
        key[8] = _name;
        key[9] = static_cast<GLuint>(depth.level);
        clearPlanes(context->framebuffer(key, noColour, false), true, depth.depth, false, 0, false);
    }
    if (stencil.pending)
    {
        FramebufferKey key{};
        key[10] = _name;
        key[11] = static_cast<GLuint>(stencil.level);
        clearPlanes(context->framebuffer(key, noColour, false), false, 0, true, stencil.stencil, false);
    }
}

class GLSamplerState final : public SamplerState
{
public:
    explicit GLSamplerState(const SamplerDescriptor& descriptor) : SamplerState(descriptor)
    {
        glCreateSamplers(1, &_name);
        const bool linear = descriptor.minFilter == SamplerMinMagFilter::Linear;
        GLenum minFilter = linear ? GL_LINEAR : GL_NEAREST;
        if (descriptor.mipFilter == SamplerMipFilter::Nearest)
            minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (descriptor.mipFilter == SamplerMipFilter::Linear)
            minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(_name, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
        glSamplerParameteri(_name, GL_TEXTURE_MAG_FILTER,
                            descriptor.magFilter == SamplerMinMagFilter::Linear ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(_name, GL_TEXTURE_WRAP_S,
                            static_cast<GLint>(glAddressMode(descriptor.sAddressMode)));
        glSamplerParameteri(_name, GL_TEXTURE_WRAP_T,
                            static_cast<GLint>(glAddressMode(descriptor.tAddressMode)));
        glSamplerParameteri(_name, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    }
    ~GLSamplerState() override { glDeleteSamplers(1, &_name); }
    GLuint name() const { return _name; }

private:
    GLuint _name = 0;
};

// ---- Shaders and pipelines ------------------------------------------------------------------------

// A compiled stage; the library and its function share it.
struct GLShader
{
    GLuint name = 0;
    // Compiled as desktop GLSL; `source` is then the stage as it was given, for a program whose other
    // stage only GLSL ES takes.
    bool desktop = false;
    std::string source;
    ~GLShader() { glDeleteShader(name); }
};

// The compiler's or linker's messages of a shader or program.
std::string infoLog(GLuint object, bool program)
{
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

// The compiled stage; 0 when it does not compile, with the compiler's messages in `log` when asked.
GLuint compileStage(ShaderStage stage, std::string_view text, std::string* log)
{
    const GLuint name = glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const GLchar* data = text.data();
    const auto length = static_cast<GLint>(text.size());
    glShaderSource(name, 1, &data, &length);
    glCompileShader(name);
    GLint compiled = GL_FALSE;
    glGetShaderiv(name, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return name;
    if (log != nullptr)
        *log = infoLog(name, false);
    glDeleteShader(name);
    return 0;
}

class GLFunction final : public Function
{
public:
    GLFunction(ShaderInterface interface, std::shared_ptr<GLShader> shader)
        : Function(std::move(interface)), _shader(std::move(shader))
    {
    }
    GLuint shader() const { return _shader->name; }
    const std::shared_ptr<GLShader>& glShader() const { return _shader; }

private:
    std::shared_ptr<GLShader> _shader;
};

class GLLibrary final : public Library
{
public:
    explicit GLLibrary(std::shared_ptr<Function> function) : Library(std::move(function)) {}
};

// How one reflected uniform reaches the program: from the stage's uniform bytes at its offset.
struct UniformUpload
{
    GLint location = -1;
    char type = 'f'; // 'f' float, 'i' int, 'b' bool
    int vectorSize = 1;
    int columns = 1;
    int count = 1;
    int offset = 0;
};

void uploadUniform(GLuint program, const UniformUpload& uniform, const std::vector<std::uint8_t>& block)
{
    const std::size_t offset = static_cast<std::size_t>(uniform.offset);
    if (offset >= block.size())
        return;
    const std::uint8_t* bytes = block.data() + offset;
    const std::size_t available = block.size() - offset;
    const int n = uniform.vectorSize;

    if (uniform.type == 'b')
    {
        const std::size_t stride = n == 1 ? 1 : n == 2 ? 2 : 4;
        const auto count = static_cast<GLsizei>(std::min<std::size_t>(uniform.count, available / stride));
        std::vector<GLint> values(static_cast<std::size_t>(count) * static_cast<std::size_t>(n));
        for (GLsizei e = 0; e < count; ++e)
            for (int c = 0; c < n; ++c)
                values[static_cast<std::size_t>(e * n + c)] =
                    bytes[static_cast<std::size_t>(e) * stride + c] != 0;
        static constexpr void (*set[])(GLuint, GLint, GLsizei, const GLint*) = {
            glProgramUniform1iv, glProgramUniform2iv, glProgramUniform3iv, glProgramUniform4iv};
        if (count > 0)
            set[n - 1](program, uniform.location, count, values.data());
        return;
    }

    // Columns (or vectors) of n components stored at 4, 8 or 16 bytes; vec3 and mat3 columns are padded.
    const std::size_t column = n == 1 ? 4 : n == 2 ? 8 : 16;
    const std::size_t element = column * static_cast<std::size_t>(uniform.columns);
    const auto count = static_cast<GLsizei>(std::min<std::size_t>(uniform.count, available / element));
    if (count == 0)
        return;
    const void* data = bytes;
    std::vector<std::uint32_t> packed;
    if (n == 3)
    {
        const std::size_t columns =
            static_cast<std::size_t>(count) * static_cast<std::size_t>(uniform.columns);
        packed.resize(columns * 3);
        for (std::size_t c = 0; c < columns; ++c)
            std::memcpy(packed.data() + c * 3, bytes + c * 16, 12);
        data = packed.data();
    }
    if (uniform.type == 'i')
    {
        static constexpr void (*set[])(GLuint, GLint, GLsizei, const GLint*) = {
            glProgramUniform1iv, glProgramUniform2iv, glProgramUniform3iv, glProgramUniform4iv};
        set[n - 1](program, uniform.location, count, static_cast<const GLint*>(data));
        return;
    }
    const auto* floats = static_cast<const GLfloat*>(data);
    if (uniform.columns == 1)
    {
        static constexpr void (*set[])(GLuint, GLint, GLsizei, const GLfloat*) = {
            glProgramUniform1fv, glProgramUniform2fv, glProgramUniform3fv, glProgramUniform4fv};
        set[n - 1](program, uniform.location, count, floats);
        return;
    }
    using SetMatrix = void (*)(GLuint, GLint, GLsizei, GLboolean, const GLfloat*);
    static constexpr SetMatrix matrices[3][3] = {
        {glProgramUniformMatrix2fv, glProgramUniformMatrix2x3fv, glProgramUniformMatrix2x4fv},
        {glProgramUniformMatrix3x2fv, glProgramUniformMatrix3fv, glProgramUniformMatrix3x4fv},
        {glProgramUniformMatrix4x2fv, glProgramUniformMatrix4x3fv, glProgramUniformMatrix4fv},
    };
    if (n >= 2)
        matrices[uniform.columns - 2][n - 2](program, uniform.location, count, GL_FALSE, floats);
}

class GLPipelineState final : public RenderPipelineState
{
public:
    GLPipelineState(RenderPipelineDescriptor descriptor, GLuint program)
        : RenderPipelineState(std::move(descriptor)), _program(program)
    {
        const RenderPipelineDescriptor& d = this->descriptor();
        collect(static_cast<const GLFunction&>(*d.vertexFunction), _vertexUniforms, kVertexTextureUnitBase,
                _vertexUnits);
        collect(static_cast<const GLFunction&>(*d.fragmentFunction), _fragmentUniforms, 0, _fragmentUnits);

        glCreateVertexArrays(1, &_vertexArray);
        if (d.vertexDescriptor)
        {
            for (std::size_t i = 0; i < kMaxVertexAttributes; ++i)
            {
                const VertexAttributeDescriptor& attribute = d.vertexDescriptor->attributes[i];
                if (attribute.format == VertexFormat::Invalid || attribute.bufferIndex >= kMaxVertexBuffers)
                    continue;
                const GLVertexFormat format = glVertexFormat(attribute.format);
                const auto index = static_cast<GLuint>(i);
                glEnableVertexArrayAttrib(_vertexArray, index);
                glVertexArrayAttribFormat(_vertexArray, index, format.size, format.type, format.normalized,
                                          static_cast<GLuint>(attribute.offset));
                glVertexArrayAttribBinding(_vertexArray, index, static_cast<GLuint>(attribute.bufferIndex));
            }
            for (std::size_t b = 0; b < kMaxVertexBuffers; ++b)
            {
                const bool instanced =
                    d.vertexDescriptor->layouts[b].stepFunction == VertexStepFunction::PerInstance;
                glVertexArrayBindingDivisor(_vertexArray, static_cast<GLuint>(b), instanced ? 1 : 0);
            }
        }
        for (std::size_t i = 0; i < kMaxColorAttachments; ++i)
        {
            const RenderPipelineColorAttachmentDescriptor& color = d.colorAttachments[i];
            BlendState& blend = _blend[i];
            blend.enabled = color.blendingEnabled;
            blend.equations[0] = glBlendOperation(color.rgbBlendOperation);
            blend.equations[1] = glBlendOperation(color.alphaBlendOperation);
            blend.factors[0] = glBlendFactor(color.sourceRGBBlendFactor);
            blend.factors[1] = glBlendFactor(color.destinationRGBBlendFactor);
            blend.factors[2] = glBlendFactor(color.sourceAlphaBlendFactor);
            blend.factors[3] = glBlendFactor(color.destinationAlphaBlendFactor);
            blend.writeMask = color.writeMask;
        }
    }
    ~GLPipelineState() override
    {
        if (GLContext* context = GLContext::instance())
        {
            if (context->cache().program == _program)
                context->cache().program = 0;
            if (context->cache().vertexArray == _vertexArray)
                context->cache().vertexArray = 0;
        }
        glDeleteVertexArrays(1, &_vertexArray);
        glDeleteProgram(_program);
    }

    GLuint program() const { return _program; }
    GLuint vertexArray() const { return _vertexArray; }
    const BlendState& blend(std::size_t attachment) const { return _blend[attachment]; }
    // (binding, unit) of every texture of a stage.
    const std::vector<std::pair<std::size_t, GLuint>>& vertexUnits() const { return _vertexUnits; }
    const std::vector<std::pair<std::size_t, GLuint>>& fragmentUnits() const { return _fragmentUnits; }

    // Uploads a stage's uniforms from its bytes, unless they are the bytes uploaded last.
    void upload(bool vertexStage, const std::vector<std::uint8_t>& block)
    {
        std::vector<std::uint8_t>& last = vertexStage ? _lastVertexBlock : _lastFragmentBlock;
        if (block == last && _uploadedOnce[vertexStage ? 0 : 1])
            return;
        for (const UniformUpload& uniform : vertexStage ? _vertexUniforms : _fragmentUniforms)
            uploadUniform(_program, uniform, block);
        last = block;
        _uploadedOnce[vertexStage ? 0 : 1] = true;
    }

private:
    void collect(const GLFunction& function, std::vector<UniformUpload>& uniforms, GLuint unitBase,
                 std::vector<std::pair<std::size_t, GLuint>>& units)
    {
        const ShaderInterface& interface = function.shaderInterface();
        for (const ShaderUniform& uniform : interface.uniforms)
        {
            const GLint location = glGetUniformLocation(_program, uniform.name.c_str());
            if (location < 0)
                continue; // not used by the stages
            uniforms.push_back({location, uniform.type[0], uniform.vectorSize, uniform.matrixColumns,
                                std::max(uniform.arraySize, 1), uniform.offset});
        }
        for (const ShaderTexture& texture : interface.textures)
        {
            const GLint location = glGetUniformLocation(_program, texture.name.c_str());
            const int count = std::max(texture.arraySize, 1);
            std::vector<GLint> unitsOfTexture;
            for (int i = 0; i < count; ++i)
            {
                const auto binding = static_cast<std::size_t>(texture.binding + i);
                const auto unit = static_cast<GLuint>(unitBase + binding);
                unitsOfTexture.push_back(static_cast<GLint>(unit));
                if (binding < kMaxTextureBindings)
                    units.emplace_back(binding, unit);
            }
            if (location >= 0)
                glProgramUniform1iv(_program, location, count, unitsOfTexture.data());
        }
    }

    GLuint _program;
    GLuint _vertexArray = 0;
    std::array<BlendState, kMaxColorAttachments> _blend{};
    std::vector<UniformUpload> _vertexUniforms;
    std::vector<UniformUpload> _fragmentUniforms;
    std::vector<std::pair<std::size_t, GLuint>> _vertexUnits;
    std::vector<std::pair<std::size_t, GLuint>> _fragmentUnits;
    std::vector<std::uint8_t> _lastVertexBlock;
    std::vector<std::uint8_t> _lastFragmentBlock;
    bool _uploadedOnce[2] = {false, false};
};

class GLDepthStencilState final : public DepthStencilState
{
public:
    explicit GLDepthStencilState(const DepthStencilDescriptor& descriptor) : DepthStencilState(descriptor) {}
};

// ---- Encoders --------------------------------------------------------------------------------------

GLuint nameOf(const std::shared_ptr<Texture>& texture)
{
    return texture ? static_cast<const GLTexture&>(*texture).name() : 0;
}

// The name of a texture attached at a level, which then has its storage.
GLuint attachedName(const std::shared_ptr<Texture>& texture, std::size_t level)
{
    if (texture && !static_cast<const GLTexture&>(*texture).isWindowSurface())
        static_cast<GLTexture&>(*texture).useLevel(level);
    return nameOf(texture);
}

void applyFace(GLenum face, const FaceStencil& wanted, FaceStencil& current, bool force)
{
    if (force || wanted.function != current.function || wanted.reference != current.reference ||
        wanted.readMask != current.readMask)
        glStencilFuncSeparate(face, wanted.function, wanted.reference, wanted.readMask);
    if (force || !std::equal(std::begin(wanted.ops), std::end(wanted.ops), std::begin(current.ops)))
        glStencilOpSeparate(face, wanted.ops[0], wanted.ops[1], wanted.ops[2]);
    if (force || wanted.writeMask != current.writeMask)
        glStencilMaskSeparate(face, wanted.writeMask);
    current = wanted;
}

FaceStencil faceOf(const std::optional<StencilDescriptor>& stencil, std::uint32_t reference)
{
    FaceStencil face;
    if (!stencil)
    {
        face.writeMask = 0;
        return face;
    }
    face.function = glCompare(stencil->stencilCompareFunction);
    face.reference = static_cast<GLint>(reference & 0xFF);
    face.readMask = stencil->readMask;
    face.ops[0] = glStencilOperation(stencil->stencilFailureOperation);
    face.ops[1] = glStencilOperation(stencil->depthFailureOperation);
    face.ops[2] = glStencilOperation(stencil->depthStencilPassOperation);
    face.writeMask = stencil->writeMask;
    return face;
}

class GLRenderEncoder final : public RenderCommandEncoder
{
public:
    GLRenderEncoder(const RenderPassDescriptor& pass, std::size_t width, std::size_t height,
                    GLContext& context)
        : RenderCommandEncoder(width, height), _context(context)
    {
        limitTo(pass.renderArea);
        // A pass into the window's back buffer draws into framebuffer 0, with the window's own depth and
        // stencil for the pass's, rows counted from the bottom.
        _window = isWindowSurface(pass.colorAttachments[0].texture);
        context.useClipOrigin(_window);
        if (_window)
        {
            beginWindowPass(pass);
            return;
        }
        FramebufferKey key{};
        std::array<bool, kMaxColorAttachments> colors{};
        for (std::size_t i = 0; i < kMaxColorAttachments; ++i)
        {
            const RenderPassColorAttachmentDescriptor& color = pass.colorAttachments[i];
            colors[i] = color.texture != nullptr;
            _hasColor[i] = colors[i];
            key[i * 2] = attachedName(color.texture, color.level);
            key[i * 2 + 1] = static_cast<GLuint>(color.level);
        }
        // The planes get their storage when a draw or a clear first uses them (planesFramebuffer).
        key[8] = nameOf(pass.depthAttachment.texture);
        key[9] = static_cast<GLuint>(pass.depthAttachment.level);
        key[10] = nameOf(pass.stencilAttachment.texture);
        key[11] = static_cast<GLuint>(pass.stencilAttachment.level);
        const bool together = key[8] != 0 && key[8] == key[10] && key[9] == key[11];
        if (pass.depthAttachment.texture &&
            !pixelFormatLayout(pass.depthAttachment.texture->pixelFormat()).hasDepth)
            key[8] = 0;
        if (pass.stencilAttachment.texture &&
            !pixelFormatLayout(pass.stencilAttachment.texture->pixelFormat()).hasStencil)
            key[10] = 0;
        _hasDepth = key[8] != 0;
        _hasStencil = key[10] != 0;
        if (_hasDepth)
            _depthTexture = pass.depthAttachment.texture;
        if (_hasStencil)
            _stencilTexture = pass.stencilAttachment.texture;
        _planesKey = key;
        _planesColors = colors;
        _planesTogether = together;
        // The planes join the pass at its first draw that uses them: a pass whose draws test neither
        // draws into its colours alone, which the driver draws cheaper and without touching the planes.
        const bool anyColor = std::find(colors.begin(), colors.end(), true) != colors.end();
        if (anyColor && (_hasDepth || _hasStencil))
        {
            FramebufferKey colorsOnly = key;
            std::fill(colorsOnly.begin() + 8, colorsOnly.end(), 0);
            _framebuffer = context.framebuffer(colorsOnly, colors, false);
        }
        else
        {
            _framebuffer = planesFramebuffer();
        }

        StateCache& cache = context.cache();
        if (cache.framebuffer != _framebuffer)
        {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
            cache.framebuffer = _framebuffer;
        }
        clear(pass);
    }

protected:
    void beginWindowPass(const RenderPassDescriptor& pass)
    {
        const auto hasPlane = [](const std::shared_ptr<Texture>& texture, bool depth)
        {
            if (!texture)
                return false;
            const PixelFormatLayout layout = pixelFormatLayout(texture->pixelFormat());
            return depth ? layout.hasDepth : layout.hasStencil;
        };
        _hasColor[0] = true;
        _hasDepth = hasPlane(pass.depthAttachment.texture, true);
        _hasStencil = hasPlane(pass.stencilAttachment.texture, false);
        _framebuffer = 0;
        StateCache& cache = _context.cache();
        if (cache.framebuffer != 0)
        {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            cache.framebuffer = 0;
        }
        clear(pass);
    }

    void draw(PrimitiveType type, std::size_t vertexStart, std::size_t vertexCount, std::size_t indexCount,
              IndexType indexType, const std::shared_ptr<Buffer>& indexBuffer,
              std::size_t indexBufferOffset) override
    {
        auto& pipeline = static_cast<GLPipelineState&>(*_state.pipeline);
        resolvePlanesThisDrawUses();
        if ((testsDepth() || testsStencil()) && _framebuffer != planesFramebuffer())
            _framebuffer = planesFramebuffer();
        StateCache& cache = _context.cache();
        if (cache.framebuffer != _framebuffer)
        {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
            cache.framebuffer = _framebuffer;
        }
        if (cache.program != pipeline.program())
        {
            glUseProgram(pipeline.program());
            cache.program = pipeline.program();
        }
        if (cache.vertexArray != pipeline.vertexArray())
        {
            glBindVertexArray(pipeline.vertexArray());
            cache.vertexArray = pipeline.vertexArray();
        }
        const std::optional<VertexDescriptor>& vertex = pipeline.descriptor().vertexDescriptor;
        for (std::size_t b = 0; vertex && b < kMaxVertexBuffers; ++b)
        {
            const std::size_t stride = vertex->layouts[b].stride;
            const EncoderState::BufferBinding& binding = _state.vertexBuffers[b];
            if (stride == 0 || !binding.buffer)
                continue;
            glVertexArrayVertexBuffer(pipeline.vertexArray(), static_cast<GLuint>(b),
                                      static_cast<GLBuffer&>(*binding.buffer).name(),
                                      static_cast<GLintptr>(binding.offset), static_cast<GLsizei>(stride));
        }
        pipeline.upload(true, _state.vertexBytes[1]);
        pipeline.upload(false, _state.fragmentBytes[1]);
        bindTextures(pipeline.vertexUnits(), _state.vertexTextures, _state.vertexSamplers);
        bindTextures(pipeline.fragmentUnits(), _state.fragmentTextures, _state.fragmentSamplers);
        applyBlend(pipeline);
        applyDepthStencil();
        applyRaster();

        if (indexBuffer)
        {
            glVertexArrayElementBuffer(pipeline.vertexArray(), static_cast<GLBuffer&>(*indexBuffer).name());
            glDrawElements(glPrimitive(type), static_cast<GLsizei>(indexCount),
                           indexType == IndexType::UInt16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(indexBufferOffset));
        }
        else
        {
            glDrawArrays(glPrimitive(type), static_cast<GLint>(vertexStart),
                         static_cast<GLsizei>(vertexCount));
        }
        _context.drawIssued();
    }

    void end() override {}

private:
    // Load actions: colour clears at once, ignoring the masks and the scissor (cut to the pass's render
    // area when it has one); depth and stencil clears are marked on their textures (GLTexture::clearLater),
    // whole: outside the area no draw reads them.
    void clear(const RenderPassDescriptor& pass)
    {
        StateCache& cache = _context.cache();
        bool cleared = false;
        for (std::size_t i = 0; i < kMaxColorAttachments; ++i)
        {
            const RenderPassColorAttachmentDescriptor& color = pass.colorAttachments[i];
            if (!color.texture || color.loadAction != LoadAction::Clear)
                continue;
            if (!cleared && _area)
            {
                const ScissorRect& a = *_area;
                const std::size_t y = _window ? _height - std::min(_height, a.y + a.height) : a.y;
                glScissorIndexed(0, static_cast<GLint>(a.x), static_cast<GLint>(y),
                                 static_cast<GLsizei>(a.width), static_cast<GLsizei>(a.height));
                cache.scissor = a;
            }
            else if (!cleared)
            {
                glDisable(GL_SCISSOR_TEST);
            }
            cleared = true;
            // The cache now holds what the clear set; a cache to be set again whole stays so.
            glColorMaski(static_cast<GLuint>(i), GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            cache.blend[i].writeMask = ColorWriteMaskAll;
            const GLfloat value[4] = {
                static_cast<GLfloat>(color.clearColor.red), static_cast<GLfloat>(color.clearColor.green),
                static_cast<GLfloat>(color.clearColor.blue), static_cast<GLfloat>(color.clearColor.alpha)};
            glClearNamedFramebufferfv(_framebuffer, GL_COLOR, static_cast<GLint>(i), value);
        }
        if (cleared)
            glEnable(GL_SCISSOR_TEST);
        const bool clearDepth = _hasDepth && pass.depthAttachment.loadAction == LoadAction::Clear;
        const bool clearStencil = _hasStencil && pass.stencilAttachment.loadAction == LoadAction::Clear;
        const auto depth = static_cast<GLfloat>(pass.depthAttachment.clearDepth);
        const auto stencil = static_cast<GLint>(pass.stencilAttachment.clearStencil);
        if (_window)
        {
            WindowPlanes& planes = _context.windowPlanes();
            if (clearDepth)
                planes = {true, planes.stencilPending, depth, planes.stencil};
            if (clearStencil)
                planes = {planes.depthPending, true, planes.depth, stencil};
            return;
        }
        if (clearDepth)
            static_cast<GLTexture&>(*_depthTexture)
                .clearLater(true, depth, false, 0, pass.depthAttachment.level);
        if (clearStencil)
            static_cast<GLTexture&>(*_stencilTexture)
                .clearLater(false, 0, true, stencil, pass.stencilAttachment.level);
    }

    // Whether the current depth-stencil state makes this pass's draws test (and may write) each plane.
    bool testsDepth() const
    {
        const DepthStencilDescriptor none;
        const DepthStencilDescriptor& wanted = _state.depthStencil ? _state.depthStencil->descriptor() : none;
        return _hasDepth &&
               (wanted.depthCompareFunction != CompareFunction::Always || wanted.depthWriteEnabled);
    }

    // A face whose test always passes and which changes nothing is the same as no stencil test.
    static bool stencilActs(const std::optional<StencilDescriptor>& face)
    {
        return face && (face->stencilCompareFunction != CompareFunction::Always || face->mayWrite());
    }

    bool testsStencil() const
    {
        if (!_hasStencil || !_state.depthStencil)
            return false;
        const DepthStencilDescriptor& wanted = _state.depthStencil->descriptor();
        return stencilActs(wanted.frontFaceStencil) || stencilActs(wanted.backFaceStencil);
    }

    // Marked clears of the planes the next draw uses, and of the textures it samples, are done first.
    void resolvePlanesThisDrawUses()
    {
        if (_window)
        {
            WindowPlanes& planes = _context.windowPlanes();
            const bool depth = planes.depthPending && testsDepth();
            const bool stencil = planes.stencilPending && testsStencil();
            if (depth || stencil)
            {
                clearPlanes(0, depth, planes.depth, stencil, planes.stencil, true);
                planes.depthPending = planes.depthPending && !depth;
                planes.stencilPending = planes.stencilPending && !stencil;
            }
        }
        if (_depthTexture && testsDepth())
            static_cast<GLTexture&>(*_depthTexture).resolveClears();
        if (_stencilTexture && testsStencil())
            static_cast<GLTexture&>(*_stencilTexture).resolveClears();
        for (const auto* textures : {&_state.vertexTextures, &_state.fragmentTextures})
        {
            for (const std::shared_ptr<Texture>& texture : *textures)
            {
                if (texture)
                    static_cast<GLTexture&>(*texture).resolveClears();
            }
        }
    }

    void bindTextures(const std::vector<std::pair<std::size_t, GLuint>>& units,
                      const std::array<std::shared_ptr<Texture>, kMaxTextureBindings>& textures,
                      const std::array<std::shared_ptr<SamplerState>, kMaxTextureBindings>& samplers)
    {
        StateCache& cache = _context.cache();
        for (const auto& [binding, unit] : units)
        {
            const GLuint texture = nameOf(textures[binding]);
            const GLuint sampler =
                samplers[binding] ? static_cast<const GLSamplerState&>(*samplers[binding]).name() : 0;
            if (unit >= cache.textures.size())
                continue;
            if (cache.textures[unit] != texture)
            {
                glBindTextureUnit(unit, texture);
                cache.textures[unit] = texture;
            }
            if (cache.samplers[unit] != sampler)
            {
                glBindSampler(unit, sampler);
                cache.samplers[unit] = sampler;
            }
        }
    }

    void applyBlend(const GLPipelineState& pipeline)
    {
        StateCache& cache = _context.cache();
        for (std::size_t i = 0; i < kMaxColorAttachments; ++i)
        {
            if (!_hasColor[i])
                continue;
            const BlendState& wanted = pipeline.blend(i);
            BlendState& current = cache.blend[i];
            const auto index = static_cast<GLuint>(i);
            if (!cache.valid || wanted.enabled != current.enabled)
                wanted.enabled ? glEnablei(GL_BLEND, index) : glDisablei(GL_BLEND, index);
            if (!cache.valid || !std::equal(std::begin(wanted.equations), std::end(wanted.equations),
                                            std::begin(current.equations)))
                glBlendEquationSeparatei(index, wanted.equations[0], wanted.equations[1]);
            if (!cache.valid || !std::equal(std::begin(wanted.factors), std::end(wanted.factors),
                                            std::begin(current.factors)))
                glBlendFuncSeparatei(index, wanted.factors[0], wanted.factors[1], wanted.factors[2],
                                     wanted.factors[3]);
            if (!cache.valid || wanted.writeMask != current.writeMask)
            {
                glColorMaski(index, (wanted.writeMask & ColorWriteMaskRed) != 0,
                             (wanted.writeMask & ColorWriteMaskGreen) != 0,
                             (wanted.writeMask & ColorWriteMaskBlue) != 0,
                             (wanted.writeMask & ColorWriteMaskAlpha) != 0);
            }
            current = wanted;
        }
    }

    void applyDepthStencil()
    {
        StateCache& cache = _context.cache();
        const DepthStencilDescriptor none;
        const DepthStencilDescriptor& wanted = _state.depthStencil ? _state.depthStencil->descriptor() : none;
        const bool force = !cache.valid;

        const bool depthTest = testsDepth();
        if (force || depthTest != cache.depthTest)
            depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        cache.depthTest = depthTest;
        if (depthTest)
        {
            const GLenum function = glCompare(wanted.depthCompareFunction);
            if (force || function != cache.depthFunction)
                glDepthFunc(function);
            if (force || wanted.depthWriteEnabled != cache.depthWrite)
                glDepthMask(wanted.depthWriteEnabled ? GL_TRUE : GL_FALSE);
            cache.depthFunction = function;
            cache.depthWrite = wanted.depthWriteEnabled;
        }

        const bool stencilTest = testsStencil();
        if (force || stencilTest != cache.stencilTest)
            stencilTest ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
        cache.stencilTest = stencilTest;
        if (stencilTest)
        {
            applyFace(GL_FRONT, faceOf(wanted.frontFaceStencil, _state.stencilFrontReference), cache.front,
                      force);
            applyFace(GL_BACK, faceOf(wanted.backFaceStencil, _state.stencilBackReference), cache.back,
                      force);
        }
    }

    void applyRaster()
    {
        StateCache& cache = _context.cache();
        const bool force = !cache.valid;
        if (force || _state.cullMode != cache.cullMode)
        {
            if (_state.cullMode == CullMode::None)
                glDisable(GL_CULL_FACE);
            else
            {
                glEnable(GL_CULL_FACE);
                glCullFace(_state.cullMode == CullMode::Back ? GL_BACK : GL_FRONT);
            }
            cache.cullMode = _state.cullMode;
        }
        const GLenum frontFace = _state.winding == Winding::Clockwise ? GL_CW : GL_CCW;
        if (force || frontFace != cache.frontFace)
        {
            glFrontFace(frontFace);
            cache.frontFace = frontFace;
        }
        // The window's rows count from the bottom: its rectangles are turned over.
        const auto height = static_cast<double>(_height);
        if (force || !(_state.viewport == cache.viewport))
        {
            const Viewport& v = _state.viewport;
            const double y = _window ? height - v.originY - v.height : v.originY;
            glViewportIndexedf(0, static_cast<GLfloat>(v.originX), static_cast<GLfloat>(y),
                               static_cast<GLfloat>(v.width), static_cast<GLfloat>(v.height));
            glDepthRangeIndexed(0, v.znear, v.zfar);
            cache.viewport = v;
        }
        if (force || !(_state.scissor == cache.scissor))
        {
            const ScissorRect& s = _state.scissor;
            const std::size_t y = _window ? _height - std::min(_height, s.y + s.height) : s.y;
            glScissorIndexed(0, static_cast<GLint>(s.x), static_cast<GLint>(y), static_cast<GLsizei>(s.width),
                             static_cast<GLsizei>(s.height));
            cache.scissor = s;
        }
        cache.valid = true;
    }

    // The framebuffer with the pass's depth and stencil, made (and the planes given their storage) when
    // first asked for; the window's own (0) for a pass into the window.
    GLuint planesFramebuffer()
    {
        if (_window || _planesFramebuffer != 0)
            return _planesFramebuffer;
        if (_depthTexture)
            static_cast<GLTexture&>(*_depthTexture).useLevel(_planesKey[9]);
        if (_stencilTexture)
            static_cast<GLTexture&>(*_stencilTexture).useLevel(_planesKey[11]);
        _planesFramebuffer = _context.framebuffer(_planesKey, _planesColors, _planesTogether);
        return _planesFramebuffer;
    }

    GLContext& _context;
    GLuint _framebuffer = 0;       // drawn into
    GLuint _planesFramebuffer = 0; // with the pass's depth and stencil, once asked for
    FramebufferKey _planesKey{};
    std::array<bool, kMaxColorAttachments> _planesColors{};
    bool _planesTogether = false;
    bool _window = false;
    std::array<bool, kMaxColorAttachments> _hasColor{};
    bool _hasDepth = false;
    bool _hasStencil = false;
    std::shared_ptr<Texture> _depthTexture; // the pass's planes, held while it is open
    std::shared_ptr<Texture> _stencilTexture;
};

class GLBlitEncoder final : public BlitCommandEncoder
{
protected:
    void copy(Texture& source, std::size_t sourceSlice, std::size_t sourceLevel, Origin sourceOrigin,
              Size size, Texture& destination, std::size_t destinationSlice, std::size_t destinationLevel,
              Origin destinationOrigin) override
    {
        if (static_cast<GLTexture&>(destination).isWindowSurface())
        {
            layerLog("METAL: copyFromTexture refused: the window's drawable is drawn only by passes");
            return;
        }
        static_cast<GLTexture&>(source).resolveClears();
        static_cast<GLTexture&>(destination).resolveClears();
        static_cast<GLTexture&>(source).useLevel(sourceLevel);
        static_cast<GLTexture&>(destination).useLevel(destinationLevel);
        const auto target = [](const Texture& texture)
        { return texture.textureType() == TextureType::TypeCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D; };
        glCopyImageSubData(static_cast<GLTexture&>(source).name(), target(source),
                           static_cast<GLint>(sourceLevel), static_cast<GLint>(sourceOrigin.x),
                           static_cast<GLint>(sourceOrigin.y), static_cast<GLint>(sourceSlice),
                           static_cast<GLTexture&>(destination).name(), target(destination),
                           static_cast<GLint>(destinationLevel), static_cast<GLint>(destinationOrigin.x),
                           static_cast<GLint>(destinationOrigin.y), static_cast<GLint>(destinationSlice),
                           static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height), 1);
    }

    void mipmaps(Texture& texture) override
    {
        if (static_cast<GLTexture&>(texture).isWindowSurface())
            return;
        static_cast<GLTexture&>(texture).resolveClears();
        static_cast<GLTexture&>(texture).useLevel(1);
        glGenerateTextureMipmap(static_cast<GLTexture&>(texture).name());
    }

    void end() override {}
};

// ---- Command buffers and the device ---------------------------------------------------------------

class GLCommandBuffer final : public CommandBuffer
{
public:
    GLCommandBuffer(std::shared_ptr<Device> device, GLContext& context)
        : CommandBuffer(std::move(device)), _context(context)
    {
    }
    ~GLCommandBuffer() override
    {
        if (_fence != nullptr)
            glDeleteSync(_fence);
    }

    bool isDone(bool wait) override
    {
        if (_fence == nullptr)
            return true;
        if (!wait)
        {
            const GLenum status = glClientWaitSync(_fence, GL_SYNC_FLUSH_COMMANDS_BIT, 0);
            return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
        }
        // Bounded: a device that never finishes is reported and treated as done. One wait for the
        // time left: waking every millisecond to look costs the waiting thread a switch each time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (auto now = std::chrono::steady_clock::now(); now < deadline;
             now = std::chrono::steady_clock::now())
        {
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now).count();
            const GLenum status =
                glClientWaitSync(_fence, GL_SYNC_FLUSH_COMMANDS_BIT, static_cast<GLuint64>(left));
            if (status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED)
                return true;
            if (status == GL_WAIT_FAILED)
                break;
        }
        layerLog("METAL: a command buffer did not complete in 10 s");
        return true;
    }

protected:
    std::shared_ptr<RenderCommandEncoder> makeRenderEncoder(const RenderPassDescriptor& descriptor,
                                                            std::size_t width, std::size_t height) override
    {
        return std::make_shared<GLRenderEncoder>(descriptor, width, height, _context);
    }

    std::shared_ptr<BlitCommandEncoder> makeBlitEncoder() override
    {
        return std::make_shared<GLBlitEncoder>();
    }

    // A present flushed the work already (the swap or the part's copy): the fence needs no flush of its
    // own, and a look at it flushes if it is still waiting.
    bool committed(bool presented) override
    {
        _fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (!presented)
            glFlush();
        return false;
    }

private:
    GLContext& _context;
    GLsync _fence = nullptr;
};

class GLDevice final : public Device
{
public:
    explicit GLDevice(GLContext& context) : Device(DeviceKind::OPENGL), _context(context)
    {
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
        _maxFragmentTextures =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(units, 0)), kMaxTextureBindings);
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string_view name = renderer != nullptr ? renderer : "";
        _shadesPrimitivesApart = name.starts_with("llvmpipe") || name.starts_with("softpipe");
        // A desktop context's version reads "<major>.<minor>..."; an ES context's begins with "OpenGL ES".
        const auto* language = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
        int major = 0;
        int minor = 0;
        const int version = language != nullptr && std::sscanf(language, "%d.%d", &major, &minor) == 2
                                ? major * 100 + minor
                                : 0;
        // 4.00 indexes sampler arrays by any dynamically uniform expression, as ES 1.00 does here.
        if (version >= 400)
            _desktopVersion = "#version 400 compatibility";
        else if (version >= 130)
            _desktopVersion = "#version 130";
    }

    std::size_t maxFragmentTextures() const override { return _maxFragmentTextures; }
    bool shadesPrimitivesApart() const override { return _shadesPrimitivesApart; }

protected:
    std::shared_ptr<CommandBuffer> makeCommandBuffer() override
    {
        return std::make_shared<GLCommandBuffer>(shared_from_this(), _context);
    }

    std::shared_ptr<Buffer> makeBuffer(std::size_t length) override
    {
        return std::make_shared<GLBuffer>(length);
    }

    std::shared_ptr<Texture> makeTexture(const TextureDescriptor& descriptor, bool framebufferOnly) override
    {
        return std::make_shared<GLTexture>(descriptor, framebufferOnly);
    }

    std::shared_ptr<SamplerState> makeSamplerState(const SamplerDescriptor& descriptor) override
    {
        return std::make_shared<GLSamplerState>(descriptor);
    }

    std::shared_ptr<Library> makeLibrary(ShaderInterface interface, std::string_view source,
                                         std::string* error) override
    {
        auto shader = std::make_shared<GLShader>();
        // Mesa runs a stage compiled as desktop GLSL faster than as GLSL ES, whose precisions it lowers, and
        // desktop GLSL has flat varyings. A stage it does not take is compiled as written.
        if (!_desktopVersion.empty())
        {
            const std::optional<std::string> desktop =
                asDesktopStage(source, interface.stage, interface.flats, _desktopVersion);
            std::string log;
            shader->name = desktop ? compileStage(interface.stage, *desktop, &log) : 0;
            if (shader->name != 0)
            {
                shader->desktop = true;
                shader->source = source;
            }
            else if (desktop)
                layerLog("METAL: a stage compiles only as GLSL ES: " + log);
            else if (!interface.flats.empty())
                layerLog("METAL: a stage's flat varyings have no declarations of their own: interpolated");
        }
        if (shader->name == 0)
            shader->name = compileStage(interface.stage, source, error);
        if (shader->name == 0)
            return nullptr;
        return std::make_shared<GLLibrary>(
            std::make_shared<GLFunction>(std::move(interface), std::move(shader)));
    }

    std::shared_ptr<RenderPipelineState> makeRenderPipelineState(const RenderPipelineDescriptor& descriptor,
                                                                 std::string* error) override
    {
        const auto& vertex = static_cast<const GLFunction&>(*descriptor.vertexFunction);
        const auto& fragment = static_cast<const GLFunction&>(*descriptor.fragmentFunction);
        std::shared_ptr<GLShader> stages[2] = {vertex.glShader(), fragment.glShader()};
        // GLSL ES and desktop stages do not link together: the desktop one is compiled as written too.
        if (stages[0]->desktop != stages[1]->desktop)
        {
            const std::size_t desktop = stages[0]->desktop ? 0 : 1;
            auto written = std::make_shared<GLShader>();
            written->name = compileStage(desktop == 0 ? ShaderStage::Vertex : ShaderStage::Fragment,
                                         stages[desktop]->source, error);
            if (written->name == 0)
                return nullptr;
            stages[desktop] = std::move(written);
        }
        const GLuint program = glCreateProgram();
        glAttachShader(program, stages[0]->name);
        glAttachShader(program, stages[1]->name);
        for (const ShaderInput& input : vertex.shaderInterface().inputs)
            glBindAttribLocation(program, static_cast<GLuint>(input.location), input.name.c_str());
        glLinkProgram(program);
        glDetachShader(program, stages[0]->name);
        glDetachShader(program, stages[1]->name);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE)
        {
            if (error != nullptr)
                *error = infoLog(program, true);
            glDeleteProgram(program);
            return nullptr;
        }
        return std::make_shared<GLPipelineState>(descriptor, program);
    }

    std::shared_ptr<DepthStencilState>
    makeDepthStencilState(const DepthStencilDescriptor& descriptor) override
    {
        return std::make_shared<GLDepthStencilState>(descriptor);
    }

    std::shared_ptr<Texture> makeWindowSurface(const TextureDescriptor& descriptor, Window& window) override
    {
        if (&window != _context.window().get())
            return nullptr;
        return std::make_shared<GLTexture>(descriptor, GLTexture::WindowSurface{});
    }

    bool drawsPartInWindow(const Texture& texture, Window& window) override
    {
        const auto& drawn = static_cast<const GLTexture&>(texture);
        return &window == _context.window().get() && !drawn.isWindowSurface() &&
               window.drawsPartsInBack(drawn.name(), texture.width(), texture.height());
    }

    void present(const Texture& texture, Window* window, const std::optional<ScissorRect>& changed) override
    {
        if (window == nullptr)
            return;
        // The window's own drawable was drawn where the window shows it: 0 names no texture to copy.
        const auto& drawn = static_cast<const GLTexture&>(texture);
        window->present(drawn.isWindowSurface() ? 0 : drawn.name(), texture.width(), texture.height(),
                        changed);
        // Showing the back buffer as drawn leaves every state as it was; a blit into it does not.
        if (drawn.isWindowSurface())
            return;
        StateCache& cache = _context.cache();
        cache.valid = false;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, cache.framebuffer);
    }

private:
    GLContext& _context;
    std::size_t _maxFragmentTextures = 0;
    bool _shadesPrimitivesApart = false;
    // The version line of desktop GLSL stages are compiled under; empty when the context has none.
    std::string _desktopVersion;
};

} // namespace

std::shared_ptr<Device> createOpenGLDevice(const std::shared_ptr<Window>& window)
{
    GLContext* context = GLContext::create(window);
    if (context == nullptr)
        return nullptr;
    return std::make_shared<GLDevice>(*context);
}

} // namespace platform::metal
