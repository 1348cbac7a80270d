// The floor of the frame benchmarks: the benchmark scene (bench/support/SpriteField.h) drawn by a raw
// OpenGL program with no engine code, as cheaply as OpenGL on Mesa allows. Every frame the CPU writes
// four vertices per sprite into one persistently mapped buffer (three frames of it in turn, each guarded
// by a fence) and draws them with one call, the textures bound to units and picked by a per-vertex slot.
// Headless (EGL surfaceless, into a framebuffer object) or in an SDL2 window (its default framebuffer,
// no depth or stencil). With --startup it only opens the window, clears it once, presents and exits: the
// start-up floor. With --startup-draw it draws the scene's first frame in the window (program, textures,
// buffers and the driver's compiled shader: what any first picture costs) and exits.
//
//   bench_floor [--size WxH] [--sprites N] [--textures K] [--frames F] [--warmup W] [--window]
//               [--select index|branch] [--draw-each] [--png FILE] [--startup] [--startup-draw]
//
// --draw-each draws one sprite per call, binding its texture before it: the driver's side of a frame of
// 10,000 draws.
//
// Prints one line of figures (bench/support/FrameMeter.h). Exit status 1 when no context can be made.

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <SDL.h>
#include <malloc.h>
#include <png.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/FrameMeter.h"
#include "bench/support/RunOptions.h"
#include "bench/support/SpriteField.h"

namespace
{

using velmora::bench::FrameMeter;
using velmora::bench::SpriteField;

// Frame f writes region f % 3 of the vertex buffer, so frame 3 comes back to region 0 and first
// waits for the fence that frame 0 left there.
constexpr int kFramesInFlight = 3;
// Handed to parseRunOption along with the options. Each texture takes a unit of its own in the
// fragment stage, where OpenGL guarantees at least 16.
constexpr int kMaxTextures = 16;

// The shared run options (field, window, frames, warmup, png) plus the switches that this program
// alone reads.
struct Options : velmora::bench::RunOptions
{
    // Tested first in main, so with both start-up switches given only the clear is measured.
    bool startup = false;
    bool startupDraw = false; // the start-up floor that draws the scene once instead of clearing
    bool branch = false;      // pick the texture with a chain of tests instead of an index
    bool drawEach = false;    // one draw per sprite, its texture bound before it
};

// Returns false at the first argument that neither this loop nor parseRunOption takes; main then
// prints the usage and exits with 2.
bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        // The second start-up switch also sets window, because runFrames picks its kind of context
        // from that flag. The first need not, as runStartup opens a window in any case.
        if (arg == "--startup")
            options.startup = true;
        else if (arg == "--startup-draw")
            options.startupDraw = options.window = true;
        else if (arg == "--draw-each")
            options.drawEach = true;
        else if (arg == "--select" && i + 1 < argc)
        {
            // The increment consumes the value, so the loop does not read it as an option. A
            // --select that ends the command line fails the test above and goes on to
            // parseRunOption instead.
            const std::string_view how = argv[++i];
            if (how != "index" && how != "branch")
                return false;
            options.branch = how == "branch";
        }
        else if (velmora::bench::parseRunOption(argc, argv, i, options, kMaxTextures) !=
                 velmora::bench::Parsed::Taken)
            return false;
    }
    return true;
}

// ---- Contexts -------------------------------------------------------------------------------------------

struct Context
{
    // Only one pair is filled in a run: display and context by makeHeadless, window and glContext
    // by makeWindow. The empty defaults tell the destructor what there is to release, also after a
    // function that stopped halfway.
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;

    ~Context()
    {
        // The context goes before the window it draws into, and SDL itself is shut down after
        // both.
        if (glContext != nullptr)
            SDL_GL_DeleteContext(glContext);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        if (window != nullptr || glContext != nullptr)
            SDL_Quit();
        if (context != EGL_NO_CONTEXT)
        {
            // A context that is still current is only marked for destruction, so it is unbound
            // first and then really goes.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
        if (display != EGL_NO_DISPLAY)
            eglTerminate(display);
    }
};

// Makes an OpenGL context with no display server and no surface. On false, what was already made
// stays in the argument for its destructor.
bool makeHeadless(Context& context)
{
    context.display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // EGL creates OpenGL ES contexts unless told otherwise, and the choice must be made before
    // eglCreateContext. The display has to be initialised before either.
    if (context.display == EGL_NO_DISPLAY || !eglInitialize(context.display, nullptr, nullptr) ||
        !eglBindAPI(EGL_OPENGL_API))
        return false;
    // Version 4.5 is what brings the glCreate... and glNamed... calls used below into the core,
    // along with the shaders' #version 450.
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 4,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 5,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    // No config is named because no surface will ever have to match one.
    context.context = eglCreateContext(context.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    // With no surface there is no default framebuffer to draw into, which is why runFrames makes
    // its own in this case.
    return context.context != EGL_NO_CONTEXT &&
           eglMakeCurrent(context.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context.context);
}

bool makeWindow(Context& context, int width, int height)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    // SDL reads these attributes while it creates the window and the context, so they must be set
    // before both calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    context.window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                      height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (context.window == nullptr)
        return false;
    context.glContext = SDL_GL_CreateContext(context.window);
    if (context.glContext == nullptr)
        return false;
    // No waiting for the display's refresh at a swap; otherwise the figures would show the
    // monitor's rate instead of the cost of a frame.
    SDL_GL_SetSwapInterval(0);
    return true;
}

// Empties SDL's event queue so that the window system sees a live program. The events are dropped,
// so closing the window does not end a run. Headless there is no queue to empty.
void pumpEvents(const Context& context)
{
    if (context.window == nullptr)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
    }
}

// Spaces become underscores so that the renderer and version strings each stay one word in the
// report line, whose fields are parted by spaces. A null string from the driver is printed as "?".
std::string glText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    std::string value = text != nullptr ? text : "?";
    for (char& c : value)
        c = c == ' ' ? '_' : c;
    return value;
}

// ---- The program ----------------------------------------------------------------------------------------

GLuint compile(GLenum stage, const std::string& source)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        // Zero-filled, so the text printed below is terminated even if the driver writes nothing;
        // a longer log is cut to fit.
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        std::fprintf(stderr, "bench_floor: shader: %s\n", log.data());
    }
    return shader;
}

// Builds both shader sources for the given number of textures. With one texture the slot attribute
// and the sampler array are left out altogether, and the branch argument has no effect.
GLuint makeProgram(int textures, bool branch)
{
    const bool slots = textures > 1;
    std::string vertex = "#version 450 core\n"
                         "layout(location = 0) in vec2 a_position;\n"
                         "layout(location = 1) in vec2 a_texCoord;\n"
                         "layout(location = 2) in vec4 a_color;\n"
                         "uniform mat4 u_MVPMatrix;\n"
                         "out vec2 v_texCoord;\n"
                         "out vec4 v_color;\n";
    // An integer passed to the fragment shader must be flat. Nothing is lost by that, since the
    // four vertices of a sprite carry the same slot.
    if (slots)
        vertex += "layout(location = 3) in float a_slot;\nflat out int v_slot;\n";
    vertex += "void main()\n{\n"
              "    gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0);\n"
              "    v_texCoord = a_texCoord;\n"
              "    v_color = a_color;\n";
    // The slot arrives as a float because the vertex array describes it as one; small whole
    // numbers survive the conversion exactly.
    if (slots)
        vertex += "    v_slot = int(a_slot);\n";
    vertex += "}\n";

    std::string fragment = "#version 450 core\n"
                           "in vec2 v_texCoord;\n"
                           "in vec4 v_color;\n"
                           "out vec4 o_color;\n";
    if (!slots)
    {
        fragment += "uniform sampler2D u_tex;\n"
                    "void main()\n{\n    o_color = v_color * texture(u_tex, v_texCoord);\n}\n";
    }
    else
    {
        fragment += "flat in int v_slot;\nuniform sampler2D u_tex[" + std::to_string(textures) + "];\n";
        fragment += "void main()\n{\n    vec4 texel;\n";
        if (branch)
        {
            // Each arm indexes the array with a constant. Three textures give "if (v_slot == 0)",
            // "else if (v_slot == 1)" and "else if (v_slot == 2)".
            for (int k = 0; k < textures; ++k)
            {
                fragment += std::string(k == 0 ? "    if" : "    else if") +
                            " (v_slot == " + std::to_string(k) + ")\n        texel = texture(u_tex[" +
                            std::to_string(k) + "], v_texCoord);\n";
            }
        }
        else
        {
            fragment += "    texel = texture(u_tex[v_slot], v_texCoord);\n";
        }
        fragment += "    o_color = v_color * texel;\n}\n";
    }

    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it, so both stay until the program itself goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// Vertex layout: position, texture coordinate, colour, and the texture slot when there are several.
struct Vertex
{
    float x, y, u, v;
    // Four bytes that the vertex array normalises, so 255 reaches the shader as 1.0.
    std::uint8_t color[4];
    // Kept last so that a shorter stride can drop it: a vertex takes 24 bytes with the slot and 20
    // without. A field added after it would be dropped as well.
    float slot;
};

// Writes 8-bit RGBA rows as glReadPixels delivers them, the bottom row first. Returns false when
// the file cannot be opened or libpng reports an error.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& bottomUp)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    // libpng reports an error by jumping back to this call with a non-zero value. The block is
    // then skipped, ok stays false, and the clean-up below still runs.
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_bytep> rows(static_cast<std::size_t>(height));
        // PNG stores the top row first, so the row pointers run backwards through the pixels: with
        // a height of 3, row 0 points at row 2 of the input. The pixels themselves are not copied.
        for (int y = 0; y < height; ++y)
            rows[static_cast<std::size_t>(y)] =
                const_cast<png_bytep>(bottomUp.data() + static_cast<std::size_t>(height - 1 - y) *
                                                            static_cast<std::size_t>(width) * 4);
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

// Once the first frame is on screen.
void reportStartup()
{
    // Swapping only queues the work; the clock is read after the GPU has finished it.
    glFinish();
    // A reading of the monotonic clock, not a duration. It becomes a start-up time only when a
    // start reading from the same clock is subtracted.
    const long long presented = velmora::bench::monotonicNs();
    std::printf("floor-startup first_frame_ns=%lld peak_rss_mb=%.1f\n", presented,
                velmora::bench::peakRssMb());
    std::fflush(stdout);
}

// The least a window can cost: no program, texture or buffer is made, and one clear is presented.
int runStartup(const Options& options)
{
    Context context;
    if (!makeWindow(context, options.field.width, options.field.height))
    {
        std::fprintf(stderr, "bench_floor: no window: %s\n", SDL_GetError());
        return 1;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(context.window);
    reportStartup();
    return 0;
}

// Sets up the target, program, textures and buffers once, then draws everything through the frame
// lambda. That lambda serves the start-up picture, the warm-up, the measured frames and the PNG
// alike, so a change to it reaches all four.
int runFrames(const Options& options)
{
    const SpriteField& field = options.field;
    Context context;
    const bool made = options.window ? makeWindow(context, field.width, field.height) : makeHeadless(context);
    if (!made)
    {
        std::fprintf(stderr, "bench_floor: no OpenGL 4.5 context\n");
        return 1;
    }

    GLuint framebuffer = 0;
    GLuint colour = 0;
    if (!options.window)
    {
        // A renderbuffer is enough, as the picture is only drawn to and read back, never sampled.
        glCreateRenderbuffers(1, &colour);
        glNamedRenderbufferStorage(colour, GL_RGBA8, field.width, field.height);
        glCreateFramebuffers(1, &framebuffer);
        glNamedFramebufferRenderbuffer(framebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    glViewport(0, 0, field.width, field.height);

    // Drawn one sprite at a time, each draw samples one texture.
    const bool slots = field.textures > 1 && !options.drawEach;
    // With --draw-each the program is the single-texture one whatever the field's texture count,
    // and --select makes no difference.
    const GLuint program = makeProgram(slots ? field.textures : 1, options.branch);
    glUseProgram(program);
    // Column by column, as OpenGL stores matrices: pixels with the origin at the bottom left
    // become clip coordinates. At a width of 1242, x = 0 gives -1, x = 621 gives 0 and x = 1242
    // gives 1.
    const std::array<float, 16> mvp = {2.0f / static_cast<float>(field.width),
                                       0,
                                       0,
                                       0,
                                       0,
                                       2.0f / static_cast<float>(field.height),
                                       0,
                                       0,
                                       0,
                                       0,
                                       1,
                                       0,
                                       -1,
                                       -1,
                                       0,
                                       1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_MVPMatrix"), 1, GL_FALSE, mvp.data());

    std::vector<GLuint> textures(static_cast<std::size_t>(field.textures));
    glCreateTextures(GL_TEXTURE_2D, field.textures, textures.data());
    // A bound sampler object overrides the filter and wrap state of the textures, so one object
    // serves all units.
    GLuint sampler = 0;
    glCreateSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    std::vector<GLint> units;
    for (int k = 0; k < field.textures; ++k)
    {
        const GLuint texture = textures[static_cast<std::size_t>(k)];
        glTextureStorage2D(texture, 1, GL_RGBA8, SpriteField::kSide, SpriteField::kSide);
        const std::vector<std::uint8_t> texels = SpriteField::texels(k);
        glTextureSubImage2D(texture, 0, 0, 0, SpriteField::kSide, SpriteField::kSide, GL_RGBA,
                            GL_UNSIGNED_BYTE, texels.data());
        // Texture k stays on unit k for the whole run, so the single-call path binds no texture
        // per frame. With --draw-each and several textures, unit 0 is bound anew in the loop.
        glBindTextureUnit(static_cast<GLuint>(k), texture);
        glBindSampler(static_cast<GLuint>(k), sampler);
        units.push_back(k);
    }
    // The count must fit the declaration: u_tex is an array when there are slots, otherwise a
    // single sampler that reads unit 0.
    glUniform1iv(glGetUniformLocation(program, "u_tex"), slots ? field.textures : 1, units.data());

    // Also the number of bytes copied per vertex below; the two must agree, or the GPU would read
    // vertices at the wrong offsets.
    const std::size_t stride = slots ? sizeof(Vertex) : offsetof(Vertex, slot);
    // One region of the buffer. 10,000 sprites without slots take 10,000 * 4 * 20 = 800,000 bytes,
    // and the three regions 2,400,000.
    const std::size_t frameBytes = static_cast<std::size_t>(field.count) * 4 * stride;
    GLuint vertexBuffer = 0;
    // Persistent lets the buffer stay mapped while the GPU draws from it, and coherent makes the
    // writes visible to later draws without a flush. Neither protects a region still being read;
    // the fences do that. The storage and the mapping both need these bits.
    const GLbitfield mapping = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    glCreateBuffers(1, &vertexBuffer);
    glNamedBufferStorage(vertexBuffer, static_cast<GLsizeiptr>(frameBytes * kFramesInFlight), nullptr,
                         mapping);
    auto* mapped = static_cast<std::uint8_t*>(glMapNamedBufferRange(
        vertexBuffer, 0, static_cast<GLsizeiptr>(frameBytes * kFramesInFlight), mapping));

    // The largest 16-bit index is 65,535. 16,383 sprites have 65,532 vertices and use 16 bits;
    // 16,384 have 65,536 and use 32.
    const bool wide = field.count * 4 > 65535;
    std::vector<std::uint32_t> indices32;
    std::vector<std::uint16_t> indices16;
    for (int i = 0; i < field.count; ++i)
    {
        const std::uint32_t base = static_cast<std::uint32_t>(i) * 4;
        // Two triangles that share the diagonal and wind the same way, over corners in the order
        // the frame writes them. Sprite 2 has base 8 and gets 8, 9, 10, 11, 10, 9.
        for (const std::uint32_t corner : {0u, 1u, 2u, 3u, 2u, 1u})
        {
            if (wide)
                indices32.push_back(base + corner);
            else
                indices16.push_back(static_cast<std::uint16_t>(base + corner));
        }
    }
    GLuint indexBuffer = 0;
    glCreateBuffers(1, &indexBuffer);
    // Flags of 0 allow no mapping or later update: the indices are the same for each frame,
    // because only the start of the vertex region moves.
    if (wide)
        glNamedBufferStorage(indexBuffer, static_cast<GLsizeiptr>(indices32.size() * 4), indices32.data(), 0);
    else
        glNamedBufferStorage(indexBuffer, static_cast<GLsizeiptr>(indices16.size() * 2), indices16.data(), 0);

    GLuint vertexArray = 0;
    glCreateVertexArrays(1, &vertexArray);
    // The index buffer is part of the vertex array's state, so binding the array is enough for the
    // draws to find it.
    glVertexArrayElementBuffer(vertexArray, indexBuffer);
    const auto attribute =
        [&](GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset)
    {
        glEnableVertexArrayAttrib(vertexArray, index);
        glVertexArrayAttribFormat(vertexArray, index, size, type, normalized, static_cast<GLuint>(offset));
        // All attributes read from binding 0. Its buffer and offset are left open here and set by
        // each frame to the region it has written.
        glVertexArrayAttribBinding(vertexArray, index, 0);
    };
    attribute(0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, x));
    attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, u));
    attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
    if (slots)
        attribute(3, 1, GL_FLOAT, GL_FALSE, offsetof(Vertex, slot));
    glBindVertexArray(vertexArray);

    // Sprites are blended in index order, so a later sprite lies over an earlier one where they
    // overlap.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);

    // Null until a region has been used, so the first three frames do not wait.
    std::array<GLsync, kFramesInFlight> fences{};
    const float half = SpriteField::kSide / 2.0f;
    // f chooses both the buffer region and the sprites' placement. Callers raise it by one per
    // frame, which is what makes the regions take turns.
    const auto frame = [&](long long f)
    {
        pumpEvents(context);
        const int region = static_cast<int>(f % kFramesInFlight);
        if (fences[static_cast<std::size_t>(region)] != nullptr)
        {
            // The CPU must not overwrite vertices that the GPU may still be reading. The flush bit
            // sends the fence on its way if it is still queued, as waiting for an unsent one could
            // not end. The limit is 10 seconds, in nanoseconds.
            glClientWaitSync(fences[static_cast<std::size_t>(region)], GL_SYNC_FLUSH_COMMANDS_BIT,
                             10'000'000'000ULL);
            glDeleteSync(fences[static_cast<std::size_t>(region)]);
        }
        std::uint8_t* out = mapped + frameBytes * static_cast<std::size_t>(region);
        for (int i = 0; i < field.count; ++i)
        {
            const SpriteField::Placement p = field.at(i, f);
            const float radians = p.angle * 3.14159265358979f / 180.0f;
            const float c = std::cos(radians);
            const float s = std::sin(radians);
            const float slot = static_cast<float>(field.textureOf(i));
            // Top left, bottom left, top right, bottom right; turned clockwise about the centre.
            static constexpr float corners[4][4] = {
                {-1, 1, 0, 0}, {-1, -1, 0, 1}, {1, 1, 1, 0}, {1, -1, 1, 1}};
            for (const auto& corner : corners)
            {
                // The offset from the centre before turning. At 90 degrees c is 0 and s is 1, so
                // the top left corner (-half, half) lands at (+half, +half), the top right:
                // clockwise with y pointing up.
                const float dx = corner[0] * half;
                const float dy = corner[1] * half;
                Vertex vertex{p.x + dx * c + dy * s,
                              p.y - dx * s + dy * c,
                              corner[2],
                              corner[3],
                              {255, 255, 255, SpriteField::kOpacity},
                              slot};
                // Copies only stride bytes, so the slot is left out when the program has none. The
                // mapping is for writing only, so the vertex is built on the stack and never read
                // back from it.
                std::memcpy(out, &vertex, stride);
                out += stride;
            }
        }
        // Moving the start of the binding lets the same indices, counted from 0, address whichever
        // region was just written.
        glVertexArrayVertexBuffer(vertexArray, 0, vertexBuffer,
                                  static_cast<GLintptr>(frameBytes * static_cast<std::size_t>(region)),
                                  static_cast<GLsizei>(stride));
        glClear(GL_COLOR_BUFFER_BIT);
        const GLenum indexType = wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        if (!options.drawEach)
        {
            glDrawElements(GL_TRIANGLES, field.count * 6, indexType, nullptr);
        }
        else
        {
            const std::size_t indexBytes = wide ? 4 : 2;
            for (int i = 0; i < field.count; ++i)
            {
                // With a single texture, the binding made during set-up still holds and is not
                // repeated.
                if (field.textures > 1)
                    glBindTextureUnit(0, textures[static_cast<std::size_t>(field.textureOf(i))]);
                // With an index buffer bound, the pointer argument is a byte offset into it:
                // sprite 5 with 16-bit indices starts at 5 * 6 * 2 = 60.
                glDrawElements(
                    GL_TRIANGLES, 6, indexType,
                    reinterpret_cast<const void*>(static_cast<std::uintptr_t>(i) * 6 * indexBytes));
            }
        }
        // Placed after the draws that read the region, so that its signal means they are done.
        fences[static_cast<std::size_t>(region)] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Headless there is no swap to push the commands to the driver, so a flush does it.
        if (options.window)
            SDL_GL_SwapWindow(context.window);
        else
            glFlush();
    };

    // No warm-up and no meter: the cost of the first frame is the very thing measured.
    if (options.startupDraw)
    {
        frame(0);
        reportStartup();
        return 0;
    }

    // Runs on from the warm-up into the measured frames, so the motion and the turn of the regions
    // continue without a jump.
    long long f = 0;
    for (; f < options.warmup; ++f)
        frame(f);
    // Waits for the warm-up's GPU work, which would otherwise be counted in the measured time.
    glFinish();
    FrameMeter meter;
    meter.start();
    for (int n = 0; n < options.frames; ++n, ++f)
        frame(f);
    // The frames only queue their work. Without this wait, the meter would stop before the last of
    // them had been drawn.
    glFinish();
    meter.stop(options.frames);

    // Done after the meter has stopped, so the extra frame, the reading back and the compression
    // are not in the figures.
    if (!options.png.empty())
    {
        // The last frame again, read back before it is presented.
        frame(f - 1);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(field.width) * field.height * 4);
        if (options.window)
            glReadBuffer(GL_FRONT);
        // Rows of four-byte pixels already meet OpenGL's default pack alignment of 4, so no
        // padding comes between them at any width.
        glReadPixels(0, 0, field.width, field.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // A picture that cannot be written is only reported; the figures are still printed and the
        // exit status stays 0.
        if (!writePng(options.png, field.width, field.height, pixels))
            std::fprintf(stderr, "bench_floor: %s not written\n", options.png.c_str());
    }

    meter.report(options.window ? "floor-window" : "floor",
                 "draws=" + std::to_string(options.drawEach ? field.count : 1) + " textures=" +
                     std::to_string(field.textures) + " sprites=" + std::to_string(field.count) +
                     " size=" + std::to_string(field.width) + "x" + std::to_string(field.height) +
                     " renderer=" + glText(GL_RENDERER) + " version=" + glText(GL_VERSION));
    // A run of fewer than three frames leaves some entries null.
    for (GLsync fence : fences)
        if (fence != nullptr)
            glDeleteSync(fence);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
    {
        std::fprintf(stderr, "usage: bench_floor [--size WxH] [--sprites N] [--textures K] [--frames F] "
                             "[--warmup W] [--window] [--select index|branch] [--draw-each] [--png FILE] "
                             "[--startup] [--startup-draw]\n");
        return 2;
    }
    // Leaves before the allocator settings below, so they apply to the drawing runs only.
    if (options.startup)
        return runStartup(options);
    // As the engine does: memory the driver frees every frame stays with the process.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    return runFrames(options);
}
