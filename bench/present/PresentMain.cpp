// The present-only floor: what showing a frame costs on its own. A raw OpenGL program with no engine code
// keeps a frame of the phone's screen (414 x 896 points at --scale pixels a point) in a texture, changes one
// of its pixels every frame, copies it whole to the window's back buffer (scaled to the 414 x 896 window
// as the game's window does) and swaps, at --rate frames a second. After --warmup seconds it counts the
// CPU of the whole process, every thread, over --seconds of wall time.
//
//   bench_present_floor [--scale S] [--rate HZ] [--seconds N] [--warmup N] [--box [--in-back]]
//
// --box: a box of 382 x 96 points (the main screen's bars) changes every frame instead of one pixel; it is
// cleared in the kept frame, copied to the back buffer in that box alone and shown in it with
// glXCopySubBufferMESA, without a swap (the first frame is shown whole). Exit status 1 where X11 offers no
// such copy. --in-back: the box is cleared straight into the window's back buffer instead, with no kept
// frame and no blit (a frame of the window's own size drawn where it is shown), then shown alone.
//
// Prints one line: "present-floor scale=S frames=N fps=F cores_at_rest=C" ("present-box ..." with --box).
// Exit status 1 without a window.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/ProcessClock.h"
#include "bench/support/RunOptions.h"

namespace
{

constexpr int kWidth = 414;
constexpr int kHeight = 896;
// The box of --box, in points from the top left.
constexpr int kBoxX = 16;
constexpr int kBoxY = 180;
constexpr int kBoxWidth = 382;
constexpr int kBoxHeight = 96;

using CopySubBuffer = void (*)(Display*, Window, int, int, int, int);

} // namespace

int main(int argc, char** argv)
{
    double scale = 1;
    double rate = 60;
    double measured = 30;
    double warmup = 3;
    bool box = false;
    bool inBack = false;
    for (int i = 1; i < argc; i += 2)
    {
        const std::string arg = argv[i];
        if (arg == "--box" || arg == "--in-back")
        {
            (arg == "--box" ? box : inBack) = true;
            --i;
            continue;
        }
        const bool known =
            i + 1 < argc && (arg == "--scale" || arg == "--rate" || arg == "--seconds" || arg == "--warmup");
        double* target = arg == "--scale"     ? &scale
                         : arg == "--rate"    ? &rate
                         : arg == "--seconds" ? &measured
                                              : &warmup;
        if (!known || !velmora::bench::parseNumber(argv[i + 1], arg == "--warmup" ? 0 : 0.1, 1000, *target))
        {
            std::fputs("usage: bench_present_floor [--scale S] [--rate HZ] [--seconds N] [--warmup N] [--box "
                       "[--in-back]]\n",
                       stderr);
            return 2;
        }
    }
    if (inBack && !box)
    {
        std::fputs("bench_present_floor: --in-back goes with --box\n", stderr);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "bench_present_floor: no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("present floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr)
    {
        std::fprintf(stderr, "bench_present_floor: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    int shownWidth = 0;
    int shownHeight = 0;
    SDL_GL_GetDrawableSize(window, &shownWidth, &shownHeight);

    // The frame kept between frames, at the surface's pixels.
    const int width = static_cast<int>(kWidth * scale);
    const int height = static_cast<int>(kHeight * scale);
    GLuint frame = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &frame);
    glTextureStorage2D(frame, 1, GL_RGBA8, width, height);
    GLuint framebuffer = 0;
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, frame, 0);
    const GLfloat black[4] = {0, 0, 0, 1};
    glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, black);
    const GLenum filter = shownWidth == width && shownHeight == height ? GL_NEAREST : GL_LINEAR;

    CopySubBuffer copySubBuffer = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (box)
    {
        if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
            copySubBuffer = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
        if (copySubBuffer == nullptr)
        {
            std::fputs("bench_present_floor: no glXCopySubBufferMESA\n", stderr);
            return 1;
        }
    }
    // The box in the frame's pixels (its rows go down the window, the blit turning them over) and in the
    // window's (bottom up), with a pixel around it for the filter.
    const auto frameX = static_cast<GLint>(kBoxX * scale);
    const auto frameY = static_cast<GLint>(kBoxY * scale);
    const auto frameW = static_cast<GLsizei>(kBoxWidth * scale);
    const auto frameH = static_cast<GLsizei>(kBoxHeight * scale);
    const double toShown = static_cast<double>(shownWidth) / width;
    const GLint shownX = static_cast<GLint>(frameX * toShown) - 1;
    const GLint shownY = shownHeight - static_cast<GLint>((frameY + frameH) * toShown) - 1;
    const GLsizei shownW = static_cast<GLsizei>(frameW * toShown) + 2;
    const GLsizei shownH = static_cast<GLsizei>(frameH * toShown) + 2;

    const double period = 1.0 / rate;
    double next = velmora::bench::clockSeconds(CLOCK_MONOTONIC);
    const double start = next + warmup;
    double cpuAtStart = 0;
    double wallAtStart = 0;
    double wallAtEnd = 0;
    long frames = 0;
    bool counting = false;
    for (long n = 0;; ++n)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
        {
        }
        const GLfloat colour[4] = {static_cast<GLfloat>(n % 256) / 255.0f, 0.5f, 0.25f, 1};
        glEnable(GL_SCISSOR_TEST);
        if (box && inBack && n > 0)
        {
            // The box changes where the window shows it, and is shown alone.
            glScissor(shownX + 1, shownY + 1, shownW - 2, shownH - 2);
            glClearNamedFramebufferfv(0, GL_COLOR, 0, colour);
            glDisable(GL_SCISSOR_TEST);
            copySubBuffer(info.info.x11.display, info.info.x11.window, shownX + 1, shownY + 1, shownW - 2,
                          shownH - 2);
        }
        else if (box && n > 0)
        {
            // The box changes, and is copied and shown alone.
            glScissor(frameX, frameY, frameW, frameH);
            glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, colour);
            glScissor(shownX, shownY, shownW, shownH);
            glBlitNamedFramebuffer(framebuffer, 0, 0, 0, width, height, 0, shownHeight, shownWidth, 0,
                                   GL_COLOR_BUFFER_BIT, filter);
            glDisable(GL_SCISSOR_TEST);
            copySubBuffer(info.info.x11.display, info.info.x11.window, shownX, shownY, shownW, shownH);
        }
        else
        {
            // One pixel changes: the frame's own, walking along the top row.
            glScissor(static_cast<GLint>(n % width), height - 1, 1, 1);
            glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, colour);
            glDisable(GL_SCISSOR_TEST);
            glBlitNamedFramebuffer(framebuffer, 0, 0, 0, width, height, 0, shownHeight, shownWidth, 0,
                                   GL_COLOR_BUFFER_BIT, filter);
            SDL_GL_SwapWindow(window);
        }
        const double now = velmora::bench::clockSeconds(CLOCK_MONOTONIC);
        if (!counting && now >= start)
        {
            counting = true;
            cpuAtStart = velmora::bench::processCpuSeconds();
            wallAtStart = now;
        }
        else if (counting)
        {
            ++frames;
        }
        if (counting && now >= wallAtStart + measured)
        {
            wallAtEnd = now;
            break;
        }
        next += period;
        if (next < now)
            next = now;
        velmora::bench::sleepUntil(next);
    }
    const double wall = wallAtEnd - wallAtStart;
    const double cores = (velmora::bench::processCpuSeconds() - cpuAtStart) / wall;
    std::printf("%s scale=%g frames=%ld fps=%.1f cores_at_rest=%.3f\n",
                box ? (inBack ? "present-box-in-back" : "present-box") : "present-floor", scale, frames,
                static_cast<double>(frames) / wall, cores);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &frame);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
